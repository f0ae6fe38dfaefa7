#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Tells a widget whose sizes follow the window width when that window is
// resized, including after the widget has been moved into another window.
// A child of the widget: it goes with it.
class WindowResizeFollower : public QObject
{
public:
    WindowResizeFollower(QWidget *widget, std::function<void()> onResize);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void track();

    QWidget *m_widget;
    QPointer<QWidget> m_window;
    std::function<void()> m_onResize;
};
