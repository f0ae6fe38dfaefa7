/*
 * Shows a success animation in a child view, or a pulsing check mark painted by the widget itself
 * when that animation did not load. The constructor decides between the two once, by asking the
 * view right after creating it. An endless timeline then drives setPulsePhase(), which keeps the
 * scale that paintEvent() reads. The timeline runs in both cases, but it requests repaints just
 * for the fallback.
 */
#include "components/celebration_animation.h"

#include "components/celebration_animation_view.h"
#include "core/app_colors.h"
#include "util/ui_style.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

namespace {

// The usual ease-in-out: slow at both turns of the pulse.
QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

CelebrationAnimation::CelebrationAnimation(bool compact, std::optional<QByteArray> animationJson, QWidget *parent)
    : QWidget(parent), m_compact(compact)
{
    setObjectName(QStringLiteral("celebrationAnimation"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(compact ? compactBoxHeight : boxHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_view = animationJson ? new CelebrationAnimationView(*animationJson, this) : new CelebrationAnimationView(this);
    // The view loads within its constructor, so the answer is final here and its deferred
    // loadFailed() is not needed.
    if (!m_view->isLoaded())
        showFallback();

    // One full pulse is out and back; the easing applies to each half.
    m_pulse = new QVariantAnimation(this);
    m_pulse->setStartValue(0.0);
    m_pulse->setEndValue(1.0);
    m_pulse->setDuration(2 * pulseHalfPeriodMs);
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setPulsePhase(v.toReal()); });
    m_pulse->start();
}

bool CelebrationAnimation::isPulsing() const
{
    return m_pulse->state() == QAbstractAnimation::Running;
}

QSize CelebrationAnimation::sizeHint() const
{
    const int side = m_compact ? compactBoxHeight : boxHeight;
    return QSize(side, side);
}

void CelebrationAnimation::showFallback()
{
    m_useFallback = true;
    m_view->hide();
    update();
}

void CelebrationAnimation::setPulsePhase(qreal phase)
{
    static const QEasingCurve curve = easeInOut();
    // Folds the running phase into a rise and a fall: 0.25 and 0.75 both give 0.5, the middle of
    // the symmetric curve and so a scale of 1.0, while 0.5 gives the peak of 1.08.
    const qreal half = phase < 0.5 ? phase * 2 : 2 - phase * 2;
    m_pulseScale = pulseMin + (pulseMax - pulseMin) * curve.valueForProgress(half);
    if (m_useFallback)
        update();
}

void CelebrationAnimation::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(rect());
}

void CelebrationAnimation::paintEvent(QPaintEvent *)
{
    if (!m_useFallback)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving the origin comes before scaling, so circle and symbol grow about the centre instead
    // of drifting with the scale.
    painter.translate(QRectF(rect()).center());
    painter.scale(m_pulseScale, m_pulseScale);
    const qreal radius = fallbackDiameter / 2.0;
    QColor fill = QColor::fromRgba(AppColors::brandRed);
    fill.setAlphaF(0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QPointF(0, 0), radius, radius);
    constexpr int symbol = 40;
    // Requested for the largest pulse scale, so that the painter shrinks the symbol rather than
    // enlarging it.
    const QPixmap check = UiStyle::symbolPixmap(QStringLiteral("check_circle"), symbol,
                                                QColor::fromRgba(AppColors::brandRed), devicePixelRatioF() * pulseMax);
    painter.drawPixmap(QRectF(-symbol / 2.0, -symbol / 2.0, symbol, symbol), check, QRectF(check.rect()));
}
