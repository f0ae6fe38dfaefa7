/*
 * Draws a flat button from a Config that stays fixed after construction, reading hover, press,
 * disabled and focus state at paint time. childSize() measures label and icon, sizeHint() adds the
 * padding, and paintEvent() centres the same measured block, so measuring and painting must change
 * together.
 */
#include "components/custom_button.h"

#include "core/app_colors.h"
#include "util/keyboard_activation.h"
#include "util/ui_style.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int symbolSize = 16;
}

CustomButton::CustomButton(Config config, std::function<void()> onPressed, QWidget *parent)
    : QAbstractButton(parent), m_config(std::move(config)), m_onPressed(std::move(onPressed))
{
    setText(m_config.label);
    // Stored on the widget because childSize() and paintEvent() both measure with font().
    setFont(UiStyle::font(m_config.fontSize, 700));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(m_config.label);
    activateOnEnter(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Looks up m_onPressed at click time, so setOnPressed() works without reconnecting; an empty
    // callback is skipped.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onPressed)
            m_onPressed();
    });
}

// A disabled outlined button stays outlined under the pointer.
bool CustomButton::looksFilled() const
{
    return m_config.variant == CustomButtonVariant::filled || (underMouse() && isEnabled());
}

// A label 100 wide and 19 high with an icon gives 100 + 8 + 16 = 124 by 19 at the default gap.
QSize CustomButton::childSize() const
{
    const QFontMetrics fm(font());
    int w = fm.horizontalAdvance(m_config.label);
    int h = fm.height();
    if (!m_config.icon.isEmpty()) {
        w += m_config.iconGap + symbolSize;
        h = std::max(h, symbolSize);
    }
    return QSize(w, h);
}

// With the default paddings, a 124 by 19 content gives 172 by 47.
QSize CustomButton::sizeHint() const
{
    const QSize child = childSize();
    return QSize(child.width() + 2 * m_config.horizontalPadding, child.height() + 2 * m_config.verticalPadding);
}

void CustomButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px outline on whole pixels, which keeps it sharp.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r, m_config.borderRadius, m_config.borderRadius);

    const bool filled = looksFilled();
    const QColor red(AppColors::brandRed);
    p.fillPath(path, filled ? red : QColor(AppColors::palePinkLight));
    if (!filled) {
        p.setPen(QPen(red, 1));
        p.drawPath(path);
    }
    // Translucent white veils lighten whatever fill lies below. Press takes precedence over hover,
    // while the disabled veil is added on top of either.
    if (isDown())
        p.fillPath(path, QColor(255, 255, 255, 31));
    else if (underMouse())
        p.fillPath(path, QColor(255, 255, 255, 20));
    if (!isEnabled())
        p.fillPath(path, QColor(255, 255, 255, 90));

    const QColor fg = filled ? QColor(Qt::white) : red;
    const QSize child = childSize();
    const QFontMetrics fm(font());
    // A button larger than its hint keeps the content centred: 124 in a width of 200 starts at 38.
    qreal x = (width() - child.width()) / 2.0;
    const qreal centreY = height() / 2.0;
    p.setFont(font());
    p.setPen(fg);
    const QRectF labelRect(x, centreY - fm.height() / 2.0, fm.horizontalAdvance(m_config.label), fm.height());
    p.drawText(labelRect, Qt::AlignCenter, m_config.label);
    if (!m_config.icon.isEmpty()) {
        // Moves past label and gap, the same sum childSize() uses, so the icon ends at the block's
        // right edge.
        x += labelRect.width() + m_config.iconGap;
        p.drawPixmap(QPointF(x, centreY - symbolSize / 2.0),
                     UiStyle::symbolPixmap(m_config.icon, symbolSize, fg, devicePixelRatioF()));
    }
    if (showsFocusRing(this)) {
        if (filled) { // a white inner line keeps the red ring readable on red
            p.setPen(QPen(Qt::white, 1.5));
            p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), m_config.borderRadius - 2,
                              m_config.borderRadius - 2);
        }
        UiStyle::paintFocusRing(p, QRectF(rect()), m_config.borderRadius);
    }
}
