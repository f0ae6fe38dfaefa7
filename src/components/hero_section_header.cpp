/*
 * Builds the whole icon-and-title row in the constructor, where the compact flag picks the smaller
 * icon, gap and font together.
 */
#include "components/hero_section_header.h"

#include "util/ui_style.h"

#include <QHBoxLayout>

HeroSectionHeader::HeroSectionHeader(bool compact, const QString &title, const QString &iconAsset, QWidget *parent)
    : QWidget(parent), m_compact(compact)
{
    const int iconSize = compact ? 40 : 48;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(compact ? 10 : 14);
    // This stretch and its twin after the title share the spare width equally, which keeps the
    // pair in the middle.
    row->addStretch();
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("heroIcon"));
    icon->setFixedSize(iconSize, iconSize);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(UiStyle::assetOrPlaceholder(iconAsset, QSize(iconSize, iconSize), devicePixelRatioF()));
    row->addWidget(icon);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("heroTitle"));
    m_title->setTextFormat(Qt::RichText);
    // The label reads rich text, so the title is escaped before it enters the markup; "A < B"
    // would otherwise be parsed as a tag.
    m_title->setText(QStringLiteral("<div style='line-height:120%'>%1</div>").arg(title.toHtmlEscaped()));
    m_title->setFont(UiStyle::font(compact ? 20 : 24, 700));
    m_title->setStyleSheet(QStringLiteral("color: #000000;"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    row->addWidget(m_title, 0);
    row->addStretch();
}
