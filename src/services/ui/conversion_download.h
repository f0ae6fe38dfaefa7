#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// Offers a finished conversion for saving: opens the save-file dialog with the
// suggested name (reduced to a plain base name) and writes the bytes to the
// chosen path. Returns that path, or nothing when the user cancels. A failed
// write throws and leaves no partial file behind.
// The dialog opens in saveStartFolder(sourcePath).
QCoro::Task<std::optional<QString>> downloadConversionFile(QByteArray bytes, QString fileName,
                                                           std::optional<QString> sourcePath = std::nullopt);

// Where a save dialog starts: the folder of the file the result came from when
// it still exists, else the user's Documents folder (else home), never the
// program's working folder.
QString saveStartFolder(const std::optional<QString> &sourcePath);

// Asks where to save, given the suggested name; nothing means cancelled.
using SaveLocationChooser = std::function<QCoro::Task<std::optional<QString>>(QString suggestedName)>;

// Replaces the save dialog (tests); an empty function restores the dialog.
void setSaveLocationChooser(SaveLocationChooser chooser);

// The save dialog itself (application-modal, no type filter), open in `folder`.
QCoro::Task<std::optional<QString>> chooseSaveLocation(QString suggestedName, QString folder);

// The installed chooser (the dialog unless a test replaced it) for a
// suggested name or path, without writing anything. A suggestion with a
// folder opens the dialog in that folder.
QCoro::Task<std::optional<QString>> askSaveLocation(QString suggestedPath);
