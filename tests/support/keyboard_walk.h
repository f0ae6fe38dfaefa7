#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Activates `window` and takes away the focus it hands its first widget, so
// that Tab starts at the beginning of the chain. False when the platform
// cannot activate windows.
inline bool activateForKeyboard(QWidget *window)
{
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        return false;
    if (QWidget *initial = QApplication::focusWidget())
        initial->clearFocus();
    return true;
}

// Presses Tab `count` times; after each press `describe` names where the
// focus is (it gets the focus widget, or null).
template <typename Describe> QStringList tabThrough(QWidget *window, int count, Describe describe)
{
    QStringList seen;
    for (int i = 0; i < count; ++i) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
        seen << describe(QApplication::focusWidget());
    }
    return seen;
}
