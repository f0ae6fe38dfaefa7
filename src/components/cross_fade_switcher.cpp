/*
 * Holds up to two faces, the current one and the one leaving, and drives both opacities from a
 * single 0 to 1 animation. switchTo() moves the current child to the leaving slot, and
 * finishFade() deletes it when the animation ends or when no fade is wanted. The QPointer members
 * turn null once their child is deleted, so they are tested rather than cleared by hand.
 */
#include "components/cross_fade_switcher.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

#include <algorithm>

namespace {

int childHeight(const QWidget *child, int width)
{
    if (!child)
        return 0;
    return child->hasHeightForWidth() ? child->heightForWidth(width) : child->sizeHint().height();
}

// Creates the effect on first use and reuses it afterwards; the child owns it.
void setOpacity(QWidget *child, qreal opacity)
{
    if (!child)
        return;
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(child->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(child);
        child->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

} // namespace

CrossFadeSwitcher::CrossFadeSwitcher(QWidget *parent) : QWidget(parent), m_fade(new QVariantAnimation(this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setFade(v.toReal()); });
    connect(m_fade, &QVariantAnimation::finished, this, &CrossFadeSwitcher::finishFade);
}

bool CrossFadeSwitcher::isFading() const
{
    return m_fade->state() == QAbstractAnimation::Running;
}

// `next` must not be null or the current child, which would then become the leaving one as well
// and be deleted.
void CrossFadeSwitcher::switchTo(QWidget *next, int durationMs)
{
    // A switch during a fade drops the child that was already leaving.
    m_fade->stop();
    // stop() does not emit finished(), so an interrupted fade is cleaned up here.
    delete m_outgoing;
    m_outgoing = m_current;
    m_current = next;
    next->setParent(this);
    place(next);
    next->show();
    next->raise();
    if (durationMs <= 0 || !m_outgoing) {
        finishFade();
    } else {
        // Set before the start so that the new child is not painted opaque first.
        setFade(0);
        m_fade->setDuration(durationMs);
        m_fade->start();
    }
    updateGeometry();
}

void CrossFadeSwitcher::setFade(qreal t)
{
    setOpacity(m_current, t);
    setOpacity(m_outgoing, 1 - t);
}

void CrossFadeSwitcher::finishFade()
{
    delete m_outgoing;
    // The effect renders through an off-screen buffer; a settled face needs none.
    if (m_current)
        m_current->setGraphicsEffect(nullptr);
    updateGeometry();
}

QSize CrossFadeSwitcher::sizeHint() const
{
    // Starts out invalid, so without children the hint is invalid, which Qt takes as no
    // preference.
    QSize size;
    for (const QWidget *child : {m_current.data(), m_outgoing.data()}) {
        if (child)
            size = size.expandedTo(child->sizeHint());
    }
    return size;
}

QSize CrossFadeSwitcher::minimumSizeHint() const
{
    const int width = m_current ? m_current->minimumSizeHint().width() : 0;
    return QSize(width, heightForWidth(width));
}

int CrossFadeSwitcher::heightForWidth(int width) const
{
    return std::max(childHeight(m_current, width), childHeight(m_outgoing, width));
}

// Centres vertically at full width: a child wanting 200 in a height of 300 sits at y = 50, and a
// taller child is held to the switcher's height.
void CrossFadeSwitcher::place(QWidget *child)
{
    if (!child)
        return;
    const int h = std::min(height(), childHeight(child, width()));
    child->setGeometry(0, (height() - h) / 2, width(), h);
}

void CrossFadeSwitcher::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(m_current);
    place(m_outgoing);
}
