#include "pages/global_section/benefits_convert_section.h"

#include "data/content.h"
#include "data/marketing_content.h"
#include "pages/global_section/feature_grid.h"
#include "pages/global_section/section_heading.h"

#include <QVBoxLayout>

namespace {
SectionHeadingStyle headingStyle()
{
    SectionHeadingStyle style;
    style.titleSizes = {32, 44, 50};
    style.titleWeight = 600;
    return style;
}
} // namespace

BenefitsConvertSection::BenefitsConvertSection(const QString &title, const QString &subtitle, QWidget *parent)
    : MarketingSection(parent)
{
    setObjectName(QStringLiteral("benefitsConvertSection"));
    setBackgroundColor(QColor(0xFF, 0xFB, 0xFB));
    setBackgroundPicture(QStringLiteral("assets/images/choose_our_pdf_bg.png"));
    setVerticalPaddings(36, 48, 56);
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_heading = new SectionHeading(title, subtitle, headingStyle(), body());
    column->addWidget(m_heading);
    column->addSpacing(20);
    m_grid = new FeatureGrid(MarketingContent::benefitFeatures(), body());
    column->addWidget(m_grid);
}

BenefitsConvertSection *BenefitsConvertSection::fromToolId(const QString &id, QWidget *parent)
{
    const BannerText text = Content::benefitsBanner(id);
    return new BenefitsConvertSection(text.title, text.subtitle, parent);
}

void BenefitsConvertSection::applyStep(LayoutStep step)
{
    m_heading->setStep(step);
    m_grid->setMetrics(FeatureCardMetrics{byStep(step, 240, 252, 268), byStep(step, 64, 72, 80),
                                          byStep(step, 18, 20, 22), byStep(step, 14, 15, 16)});
}

void BenefitsConvertSection::applyWidth(int width)
{
    m_grid->setSectionWidth(width);
}
