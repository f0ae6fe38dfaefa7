#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

class AppRouter;
class QWidget;

// Closing the main window (its close button, Alt+F4, quitting with Ctrl+Q,
// which closes the windows first) asks the router's current page whether it
// may be left, as a navigation does: the close waits for the answer and
// happens only when the page allows it.
class WindowCloseGuard : public QObject
{
    Q_OBJECT

public:
    WindowCloseGuard(QWidget *window, AppRouter &router);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> closeWhenLeft();

    QPointer<QWidget> m_window;
    AppRouter &m_router;
    // Set once the page said yes: the next close goes through.
    bool m_allowed = false;
};
