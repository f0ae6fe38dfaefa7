#include "app/window_close_guard.h"

#include "router/app_router.h"

#include <QCloseEvent>
#include <QWidget>

WindowCloseGuard::WindowCloseGuard(QWidget *window, AppRouter &router)
    : QObject(window), m_window(window), m_router(router)
{
    window->installEventFilter(this);
}

bool WindowCloseGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && !m_allowed) {
        // Refused for now; the window closes itself again once the page agrees.
        event->ignore();
        closeWhenLeft();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QCoro::Task<> WindowCloseGuard::closeWhenLeft()
{
    QPointer<WindowCloseGuard> self(this);
    const bool mayLeave = co_await m_router.confirmLeave();
    if (!self || !mayLeave || !m_window)
        co_return;
    m_allowed = true;
    m_window->close();
    if (self)
        m_allowed = false; // the window may be shown again (it was not deleted)
}
