#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QAbstractScrollArea;
class QWidget;

// Tells a section whether it can be seen: its page is shown and some of it lies
// inside the scrolling viewports around it and the window. Sections start
// their animations and timers only while this holds, so a page scrolled past
// or replaced by another costs no CPU.
class OnScreenWatcher : public QObject
{
    Q_OBJECT
public:
    explicit OnScreenWatcher(QWidget *target);

    QWidget *target() const { return m_target; }
    bool isOnScreen() const { return m_onScreen; }
    // The target's rectangle in its window's coordinates.
    QRect rectInWindow() const;
    // Checks again now (sections call it after they change their own geometry).
    void refresh();

signals:
    void onScreenChanged(bool onScreen);
    // The target moved relative to the window (page scrolled, layout changed, window resized).
    void moved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attach();
    bool compute() const;

    QWidget *m_target;
    QList<QPointer<QWidget>> m_watched;
    QList<QMetaObject::Connection> m_connections;
    bool m_onScreen = false;
};
