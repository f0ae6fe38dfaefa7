/*
 * Plays an animation by counting frames with a timer and painting the current one from a cached
 * image. Both constructors end in start(), which stores the animation and sets up the timer;
 * showEvent() starts it and hideEvent() stops it. Without an animation the timer is not started
 * and nothing is painted, so advance() can rely on having one.
 */
#include "components/celebration_animation_view.h"

#include "assets/asset_catalog.h"

#include <QPainter>

CelebrationAnimationView::CelebrationAnimationView(QWidget *parent) : QWidget(parent)
{
    start(LottieAnimation::fromAsset(AssetCatalog::celebrationAnimation()));
}

CelebrationAnimationView::CelebrationAnimationView(const QByteArray &json, QWidget *parent) : QWidget(parent)
{
    start(LottieAnimation::fromData(json));
}

void CelebrationAnimationView::start(std::optional<LottieAnimation> animation)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation = std::move(animation);
    if (!m_animation) {
        // Deferred so that a host connecting right after construction still hears it.
        QTimer::singleShot(0, this, &CelebrationAnimationView::loadFailed);
        return;
    }
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(m_animation->frameIntervalMs());
    connect(&m_timer, &QTimer::timeout, this, &CelebrationAnimationView::advance);
}

QSize CelebrationAnimationView::sizeHint() const
{
    return QSize(120, 120);
}

void CelebrationAnimationView::advance()
{
    m_frame = (m_frame + 1) % m_animation->frameCount();
    update();
}

void CelebrationAnimationView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_animation)
        m_timer.start();
}

void CelebrationAnimationView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void CelebrationAnimationView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Frames count from 0, so -1 matches none and the next paint has to render.
    m_renderedFrame = -1;
}

void CelebrationAnimationView::paintEvent(QPaintEvent *)
{
    if (!m_animation || width() <= 0 || height() <= 0)
        return;
    const qreal dpr = devicePixelRatioF();
    const QSize pixels(qRound(width() * dpr), qRound(height() * dpr));
    // Repaints of an unchanged frame reuse the image. The size is compared in device pixels, so a
    // screen with another ratio renders anew: a width of 120 is 120 pixels at 1.0 and 180 at 1.5.
    if (m_renderedFrame != m_frame || m_rendered.size() != pixels) {
        m_rendered = m_animation->renderFrame(m_frame, pixels);
        m_rendered.setDevicePixelRatio(dpr);
        m_renderedFrame = m_frame;
    }
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_rendered);
}
