/*
 * Calls back when the window around a widget is resized, using one event filter on the widget, to
 * notice a change of window, and one on that window.
 */
#include "util/window_resize_follower.h"

#include <QEvent>

WindowResizeFollower::WindowResizeFollower(QWidget *widget, std::function<void()> onResize)
    : QObject(widget), m_widget(widget), m_onResize(std::move(onResize))
{
    widget->installEventFilter(this);
    track();
}

void WindowResizeFollower::track()
{
    QWidget *window = m_widget->window();
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    // A widget that is its own window hears its resizes itself.
    m_window = window == m_widget ? nullptr : window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool WindowResizeFollower::eventFilter(QObject *watched, QEvent *event)
{
    // ParentChange reports a new direct parent; Show also catches a window that changed through an
    // ancestor.
    if (watched == m_widget && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange))
        track();
    else if (watched == m_window && event->type() == QEvent::Resize && m_onResize)
        m_onResize();
    return false;
}
