#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

// The editor's "Edit text" dialog: a text field of up to three lines holding
// `text` (hint "Enter text", focused at once), "Cancel" and "OK". Returns the
// field's text, trimmed, after "OK"; none after "Cancel" or when closed.
// Application-modal, centred on `parent`'s window.
QCoro::Task<std::optional<QString>> askForEditedText(QWidget *parent, QString text);
