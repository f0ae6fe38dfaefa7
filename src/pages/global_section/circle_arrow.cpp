/*
 * Paints a carousel arrow whose look follows the widget's enabled state. A change of that state
 * starts an animation that moves m_enabledness between 0 and 1, and each value repaints the circle
 * with a matching fill and glow. Callers therefore just call setEnabled().
 */
#include "pages/global_section/circle_arrow.h"

#include "components/soft_shadow.h"
#include "core/app_colors.h"
#include "util/ui_style.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {
// Linear blend by channel: t = 0 gives a, t = 1 gives b, and 0.25 a quarter of the way from a to
// b.
QColor mix(QColor a, QColor b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}
} // namespace

CircleArrow::CircleArrow(Direction direction, QWidget *parent) : Tappable(parent), m_direction(direction)
{
    setFixedSize(sizeHint());
    setAccessibleName(direction == Direction::back ? QStringLiteral("Previous") : QStringLiteral("Next"));
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(200);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_enabledness = v.toReal();
        update();
    });
}

void CircleArrow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        m_animation->stop();
        // Starts from the value now shown, so an arrow enabled again at 0.4 goes on from 0.4 to 1
        // without a jump.
        m_animation->setStartValue(m_enabledness);
        m_animation->setEndValue(isEnabled() ? 1.0 : 0.0);
        // A hidden arrow takes its final colour directly, so it does not fade when it is next
        // shown.
        if (isVisible())
            m_animation->start();
        else
            m_enabledness = isEnabled() ? 1.0 : 0.0;
    }
    Tappable::changeEvent(event);
}

void CircleArrow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(circleRect());
    const QColor red(AppColors::brandRed);
    if (m_enabledness > 0) {
        QColor glow = red;
        glow.setAlphaF(0.35 * m_enabledness);
        paintSoftShadow(p, circle, diameter / 2.0, glow, QPointF(0, 3), 6, devicePixelRatioF());
    }
    // Pressing wins over hovering, and a disabled arrow does not react to the pointer.
    QColor fill = mix(QColor(0xCF, 0xCF, 0xCF), red, m_enabledness);
    if (isDown())
        fill = fill.darker(112);
    else if (isHovered() && isEnabled())
        fill = fill.darker(106);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(circle);
    const QString symbol =
        m_direction == Direction::back ? QStringLiteral("arrow_back") : QStringLiteral("arrow_forward");
    // Half of the 20 px symbol is taken off on each axis to centre it.
    p.drawPixmap(QPointF(circle.center().x() - 10, circle.center().y() - 10),
                 UiStyle::symbolPixmap(symbol, 20, Qt::white, devicePixelRatioF()));
    if (showsFocusRing())
        paintFocusRing(p, circle, diameter / 2.0);
}
