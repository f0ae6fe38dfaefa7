#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

// Asks for the password of the locked PDF `fileName`, window-modal over
// `context`'s window; after a password that did not open it (`wrongBefore`)
// it says so. The typed password, or none when the user cancelled or the
// window went away. The field hides what is typed.
QCoro::Task<std::optional<QString>> askForPdfPassword(QWidget *context, QString fileName, bool wrongBefore);
