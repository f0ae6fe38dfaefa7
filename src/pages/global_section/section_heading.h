#pragma once

#include "core/section_rules.h"
#include "pages/global_section/text_block.h"

#include <QWidget>

#include <array>

// Sizes by width step: narrow, medium, wide.
using StepSizes = std::array<int, 3>;

inline int pick(const StepSizes &sizes, LayoutStep step)
{
    return byStep(step, sizes[0], sizes[1], sizes[2]);
}

// How a section sets its centred title and subtitle; the defaults are the
// section typography (32 / 44 / 48 and 15 / 16 / 18 px).
struct SectionHeadingStyle {
    StepSizes titleSizes{32, 44, 48};
    StepSizes subtitleSizes{15, 16, 18};
    int titleWeight = 700;
    QColor titleColor = QColor(0x1B, 0x1B, 0x1B);
    QColor subtitleColor = QColor(0x6E, 0x6E, 0x6E);
    qreal subtitleLineHeight = 1.5;
    StepSizes subtitleMaxWidths{0, 920, 920}; // 0: no cap
    int gap = 14;                             // between title and subtitle
    QList<TextHighlight> titleHighlights;
};

// A centred section title with its subtitle, re-sized by step.
class SectionHeading : public QWidget
{
    Q_OBJECT
public:
    SectionHeading(const QString &title, const QString &subtitle, SectionHeadingStyle style = {},
                   QWidget *parent = nullptr);

    TextView *title() const { return m_title; }
    TextView *subtitle() const { return m_subtitle; }
    void setStep(LayoutStep step);

private:
    SectionHeadingStyle m_style;
    TextView *m_title;
    TextView *m_subtitle = nullptr;
};
