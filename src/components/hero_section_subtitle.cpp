/*
 * Sets up a wrapped, centred rich-text label in one go; the text is HTML-escaped first, so a
 * character like < shows as typed.
 */
#include "components/hero_section_subtitle.h"

#include "util/ui_style.h"

HeroSectionSubtitle::HeroSectionSubtitle(const QString &text, QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("heroSubtitle"));
    setTextFormat(Qt::RichText);
    setText(QStringLiteral("<div style='line-height:140%'>%1</div>").arg(text.toHtmlEscaped()));
    setFont(UiStyle::font(15));
    setStyleSheet(QStringLiteral("color: #6E6E6E;"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
}
