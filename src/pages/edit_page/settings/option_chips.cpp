/*
 * Sizes and paints the toolbar's pill chips. The base class draws the pill and the label, and
 * keeps room on the left for the width leadingWidth() reports, which paintLeading() then fills;
 * the icon and page-size chips override that pair. The owner sets the selected state, while the
 * chip follows the pointer itself. Both flags change colours only, so a change asks for a repaint
 * and not for a new layout.
 */
#include "pages/edit_page/settings/option_chips.h"

#include "core/app_colors.h"
#include "pages/edit_page/settings/brand_tint.h"
#include "util/ui_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal horizontalPadding = 14;
constexpr qreal verticalPadding = 8;
constexpr qreal leadingGap = 6;
constexpr int fontSize = 13;
const QColor lightGrey = QColor::fromRgb(0xF2, 0xF2, 0xF2);

} // namespace

OptionChip::OptionChip(const QString &label, bool selected, QWidget *parent)
    : QAbstractButton(parent), m_selected(selected)
{
    setText(label);
    setFont(UiStyle::font(fontSize, 600));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OptionChip::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void OptionChip::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    update();
}

QColor OptionChip::contentColor() const
{
    return m_selected || m_hovered ? QColor::fromRgba(AppColors::brandRed) : QColor::fromRgba(AppColors::greyText);
}

// Reserves the gap only when there is leading content. An 18 px icon with a 50 px label gives 18 +
// 6 + 50 + 28 = 102 px. Leading content of any kind reserves the 24 px sheet height, so icon chips
// and size chips come out equally tall: 24 + 16 = 40 px.
QSize OptionChip::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const qreal leading = leadingWidth();
    const qreal contentWidth = (leading > 0 ? leading + leadingGap : 0) + metrics.horizontalAdvance(text());
    const qreal contentHeight = std::max<qreal>(metrics.height(), leading > 0 ? SizeOptionChip::shapeHeight : 0);
    return QSize(int(std::ceil(contentWidth + 2 * horizontalPadding)),
                 int(std::ceil(contentHeight + 2 * verticalPadding)));
}

void OptionChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect());
    QColor background = lightGrey;
    if (m_selected)
        background = brandRedTint(0.10);
    else if (m_hovered)
        background = brandRedTint(0.08);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    const qreal radius = pill.height() / 2;
    painter.drawRoundedRect(pill, radius, radius);

    const QRectF content = pill.adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    QRectF labelBox = content;
    // This offset has to match the width summed in sizeHint(); otherwise the label no longer fits
    // the space reserved for it.
    if (const qreal leading = leadingWidth(); leading > 0) {
        paintLeading(painter, QRectF(content.left(), content.top(), leading, content.height()));
        labelBox.setLeft(content.left() + leading + leadingGap);
    }
    // Set again here because the pill was drawn without a pen and paintLeading() may have left its
    // own.
    painter.setPen(contentColor());
    painter.setFont(font());
    painter.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter, text());
}

void OptionChip::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void OptionChip::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

FilterScopeIconChip::FilterScopeIconChip(const QString &icon, const QString &label, bool selected, QWidget *parent)
    : OptionChip(label, selected, parent), m_icon(icon)
{}

qreal FilterScopeIconChip::leadingWidth() const
{
    return iconSize;
}

void FilterScopeIconChip::paintLeading(QPainter &painter, const QRectF &box) const
{
    // Made at paint time, so the symbol takes the label's current colour when the hover or
    // selected state changes.
    const QPixmap symbol = UiStyle::symbolPixmap(m_icon, iconSize, contentColor(), devicePixelRatioF());
    const QPointF topLeft(box.left(), box.center().y() - iconSize / 2.0);
    painter.drawPixmap(topLeft, symbol);
}

SizeOptionChip::SizeOptionChip(const QString &label, std::optional<double> aspectRatio, bool selected, QWidget *parent)
    : OptionChip(label, selected, parent), m_aspectRatio(aspectRatio)
{}

QSizeF SizeOptionChip::shapeSize() const
{
    // A ratio of 1.5 gives a sheet 36 × 24 px, and 0.75 gives 18 × 24, the same as having no
    // ratio.
    return QSizeF(m_aspectRatio ? shapeHeight * *m_aspectRatio : shapeWidthWithoutRatio, shapeHeight);
}

qreal SizeOptionChip::leadingWidth() const
{
    return shapeSize().width();
}

void SizeOptionChip::paintLeading(QPainter &painter, const QRectF &box) const
{
    const QSizeF shape = shapeSize();
    const QRectF sheet(box.left(), box.center().y() - shape.height() / 2, shape.width(), shape.height());
    const bool tinted = isSelected() || isHovered();
    QColor fill = tinted ? brandRedTint(0.12) : QColor::fromRgb(0xE4, 0xE4, 0xE4);
    painter.setBrush(fill);
    painter.setPen(QPen(contentColor(), 1.2));
    // The inset is half the 1.2 px pen, which keeps the outline inside the width that
    // leadingWidth() reported.
    painter.drawRoundedRect(sheet.adjusted(0.6, 0.6, -0.6, -0.6), 2, 2);
}
