#pragma once

#include <QAbstractButton>
#include <QtTest>

// Clicks a button that must exist and be enabled, as a user would.
inline void clickButton(QAbstractButton *button)
{
    QVERIFY(button);
    QVERIFY2(button->isEnabled(), qPrintable(button->text()));
    QTest::mouseClick(button, Qt::LeftButton);
}
