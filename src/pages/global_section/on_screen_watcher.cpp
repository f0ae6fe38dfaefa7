/*
 * Visibility is tracked by filtering events on the target and all its ancestors and by listening
 * to the scroll bars of any scroll areas among them. Each relevant change leads to refresh(),
 * which recomputes the answer and signals onScreenChanged() only when it flips. A change of parent
 * rebuilds the whole chain through attach().
 */
#include "pages/global_section/on_screen_watcher.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QWidget>

OnScreenWatcher::OnScreenWatcher(QWidget *target) : QObject(target), m_target(target)
{
    attach();
}

void OnScreenWatcher::attach()
{
    // The old chain is released first, so repeated calls don't double the connections. Widgets
    // destroyed meanwhile have become null in their QPointer and are skipped.
    for (const QPointer<QWidget> &w : std::as_const(m_watched)) {
        if (w)
            w->removeEventFilter(this);
    }
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_watched.clear();
    m_connections.clear();
    // The target and every ancestor: showing, hiding, moving and re-parenting
    // anywhere up the chain can change what is seen.
    for (QWidget *w = m_target; w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
                m_connections.append(connect(bar, &QScrollBar::valueChanged, this, &OnScreenWatcher::refresh));
        }
    }
    refresh();
}

QRect OnScreenWatcher::rectInWindow() const
{
    QWidget *window = m_target->window();
    return QRect(m_target->mapTo(window, QPoint(0, 0)), m_target->size());
}

bool OnScreenWatcher::compute() const
{
    if (!m_target->isVisible() || m_target->width() <= 0 || m_target->height() <= 0)
        return false;
    QWidget *window = m_target->window();
    if (window->isMinimized())
        return false;
    // Clip by every scrolling viewport up the chain, then by the window.
    QRect visible(QPoint(0, 0), m_target->size());
    QPoint offset(0, 0);
    for (QWidget *w = m_target; w && w != window; w = w->parentWidget()) {
        offset += w->pos();
        QWidget *parent = w->parentWidget();
        // Only the area's viewport clips its contents, so the parent must be that very widget and
        // not just some child of a scroll area.
        if (parent && qobject_cast<QAbstractScrollArea *>(parent->parentWidget())
            && static_cast<QAbstractScrollArea *>(parent->parentWidget())->viewport() == parent) {
            // The offset is the target's position in this parent, so negating it expresses the
            // viewport in target coordinates. A target at 900 in content scrolled to -700 has
            // offset 200; a viewport 600 high then covers -200 to 400, leaving the target's top
            // 400 px visible.
            const QRect viewport(-offset, parent->size());
            visible &= viewport;
            if (visible.isEmpty())
                return false;
        }
    }
    visible &= QRect(-rectInWindow().topLeft(), window->size());
    return !visible.isEmpty();
}

void OnScreenWatcher::refresh()
{
    const bool now = compute();
    // This signal goes out on every refresh, even when visibility stays the same.
    emit moved();
    if (now != m_onScreen) {
        // The state is stored before the signal, so a refresh triggered by a receiver compares
        // against the new value.
        m_onScreen = now;
        emit onScreenChanged(now);
    }
}

bool OnScreenWatcher::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        if (watched == m_target || m_watched.contains(qobject_cast<QWidget *>(watched)))
            attach();
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        refresh();
        break;
    default:
        break;
    }
    // The base implementation returns false, so watched widgets still receive their events.
    return QObject::eventFilter(watched, event);
}
