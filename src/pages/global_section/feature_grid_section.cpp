/*
 * Stacks a heading over a grid of feature cards and passes the section's layout step and width on
 * to them.
 */
#include "pages/global_section/feature_grid_section.h"

#include "pages/global_section/feature_grid.h"

#include <QVBoxLayout>

FeatureGridSection::FeatureGridSection(const QString &title, const QString &subtitle,
                                       const QList<FeatureInfo> &features, SectionHeadingStyle headingStyle,
                                       QWidget *parent)
    : MarketingSection(parent)
{
    setBackgroundColor(QColor(0xFF, 0xFB, 0xFB));
    setBackgroundPicture(QStringLiteral("assets/images/choose_our_pdf_bg.png"));
    setVerticalPaddings(36, 48, 56);
    QVBoxLayout *column = bodyColumn();
    m_heading = new SectionHeading(title, subtitle, std::move(headingStyle), body());
    column->addWidget(m_heading);
    column->addSpacing(20);
    m_grid = new FeatureGrid(features, body());
    column->addWidget(m_grid);
}

void FeatureGridSection::applyStep(LayoutStep step)
{
    m_heading->setStep(step);
    // The values follow the field order of FeatureCardMetrics: card height, icon, title and
    // description size.
    m_grid->setMetrics(FeatureCardMetrics{byStep(step, 240, 252, 268), byStep(step, 64, 72, 80),
                                          byStep(step, 18, 20, 22), byStep(step, 14, 15, 16)});
}

void FeatureGridSection::applyWidth(int width)
{
    // The grid picks its columns from the section's width, not from its own narrower one.
    m_grid->setSectionWidth(width);
}
