/*
 * Measures and paints a text button with an optional chevron. The setters store state and ask Qt
 * for a repaint, and paintEvent later reads that state and draws in layers: pill, focus ring,
 * label, chevron. sizeHint and paintEvent work out the same horizontal layout separately from the
 * shared constants and font, so a change to one must be made in the other.
 */
#include "util/topbar_nav_button.h"

#include "core/app_colors.h"
#include "util/keyboard_activation.h"
#include "util/ui_style.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int chevronSize = 18;
constexpr int chevronGap = 2;
constexpr int horizontalPadding = 12;
} // namespace

TopbarNavButton::TopbarNavButton(const QString &label, QWidget *parent) : QAbstractButton(parent)
{
    setText(label);
    setFont(UiStyle::font(15, 600));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Keyboard only: a click must not leave a focus ring behind.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(label);
    activateOnEnter(this);
    // With a fixed policy layouts give the button its sizeHint, so sizeHint has to cover
    // everything paintEvent draws.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TopbarNavButton::setHighlighted(bool highlighted)
{
    if (m_highlighted != highlighted) {
        m_highlighted = highlighted;
        update();
    }
}

void TopbarNavButton::setChevron(Chevron chevron)
{
    if (m_chevron != chevron) {
        m_chevron = chevron;
        // A chevron adds 20 px (gap 2 + symbol 18) to sizeHint, so layouts must ask for the size
        // again; a repaint alone would leave no room for it.
        updateGeometry();
        update();
    }
}

QColor TopbarNavButton::labelColor() const
{
    return m_highlighted ? QColor(AppColors::brandRed) : QColor(0xFF111111);
}

bool TopbarNavButton::isHovered() const
{
    return underMouse();
}

QSize TopbarNavButton::sizeHint() const
{
    const QFontMetrics fm(font());
    int w = fm.horizontalAdvance(text()) + 2 * horizontalPadding;
    if (m_chevron != Chevron::none)
        w += chevronGap + chevronSize;
    return QSize(w, 40);
}

void TopbarNavButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Hover is a pale pill behind the label, so it never reads as the red
    // of the current page.
    if (isHovered() || isDown())
        p.fillPath(
            [this] {
                QPainterPath path;
                // In a button 40 px high the insets leave a pill 32 px high.
                path.addRoundedRect(QRectF(rect()).adjusted(2, 4, -2, -4), 8, 8);
                return path;
            }(),
            QColor(isDown() ? 0xFFF6D5D7 : 0xFFFBE7E8));
    if (showsFocusRing(this))
        UiStyle::paintFocusRing(p, QRectF(rect()).adjusted(0, 2, 0, -2), 9);
    const QColor color = labelColor();
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(text());
    p.setFont(font());
    p.setPen(color);
    p.drawText(QRect(horizontalPadding, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (m_chevron != Chevron::none) {
        const QString name =
            m_chevron == Chevron::up ? QStringLiteral("keyboard_arrow_up") : QStringLiteral("keyboard_arrow_down");
        // At height 40 the chevron starts at y = (40 - 18) / 2.0 = 11; dividing by 2.0 keeps the
        // half pixel for odd heights.
        p.drawPixmap(QPointF(horizontalPadding + textWidth + chevronGap, (height() - chevronSize) / 2.0),
                     UiStyle::symbolPixmap(name, chevronSize, color, devicePixelRatioF()));
    }
}
