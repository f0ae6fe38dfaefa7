/*
 * Stacks a centred title over an optional subtitle and restyles both by width step. The
 * constructor builds the text views without real sizes and ends with a narrow setStep, so the
 * heading can be measured before its section picks a step.
 */
#include "pages/global_section/section_heading.h"

#include <QVBoxLayout>

SectionHeading::SectionHeading(const QString &title, const QString &subtitle, SectionHeadingStyle style,
                               QWidget *parent)
    : QWidget(parent), m_style(std::move(style))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_style.gap);
    m_title = new TextView(title, {}, this, m_style.titleHighlights);
    m_title->setObjectName(QStringLiteral("sectionTitle"));
    column->addWidget(m_title);
    // An empty subtitle creates no view: subtitle() then returns null and setStep must skip it.
    if (!subtitle.isEmpty()) {
        m_subtitle = new TextView(subtitle, {}, this);
        m_subtitle->setObjectName(QStringLiteral("sectionSubtitle"));
        column->addWidget(m_subtitle);
    }
    setStep(LayoutStep::narrow);
}

// At medium the default style gives a 44 px title and a 16 px subtitle capped at 920 px.
void SectionHeading::setStep(LayoutStep step)
{
    m_title->setStyle(
        TextStyle{pick(m_style.titleSizes, step), m_style.titleWeight, m_style.titleColor, 1.2, Qt::AlignHCenter});
    if (m_subtitle)
        m_subtitle->setStyle(TextStyle{pick(m_style.subtitleSizes, step), 400, m_style.subtitleColor,
                                       m_style.subtitleLineHeight, Qt::AlignHCenter, 0,
                                       pick(m_style.subtitleMaxWidths, step)});
}
