#pragma once

#include "models/conversion/picked_file.h"

#include <QList>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// The open-file dialog's filter: an explicit extension list, or the
// platform's notion of "images" (the list is ignored then).
enum class FilePickKind { custom, image };

// Shows an open-file dialog for one file. Returns none when cancelled, else
// the chosen entries; they need not carry their bytes.
using OpenFileDialog =
    std::function<QCoro::Task<std::optional<QList<PickedFile>>>(FilePickKind kind, QStringList allowedExtensions)>;

// The dialog every pick goes through. The app installs the native dialog at
// start-up; tests install a fake. Returns the previous one.
OpenFileDialog setOpenFileDialog(OpenFileDialog dialog);
OpenFileDialog openFileDialog();

// The folder the open-file dialogs start in; empty (the default) leaves it to
// the dialog. Whoever sets it for one pick restores the previous folder after
// it. Returns the previous one.
QString setOpenFileDialogStartFolder(QString folder);
QString openFileDialogStartFolder();

// The dialog for picks that may take several files, installed beside the
// one-file dialog; without one, such picks use the one-file dialog.
OpenFileDialog setOpenSeveralFilesDialog(OpenFileDialog dialog);
OpenFileDialog openSeveralFilesDialog();

// Lets the user choose one file and returns it unread, so that its name can be
// judged before anything is loaded. None when the dialog was cancelled, did not
// yield exactly one file, or yielded one with neither bytes nor a path. A file
// the dialog already loaded keeps its bytes; any other has a path and no bytes
// (empty bytes from a dialog mean "not loaded").
QCoro::Task<std::optional<PickedFile>> chooseSingleFile(FilePickKind type, QStringList allowedExtensions = {});

// Lets the user choose one or more files and returns them unread, in the
// order the dialog gives them. None when the dialog was cancelled or yielded
// no usable entry; entries with neither bytes nor a path are left out.
QCoro::Task<std::optional<QList<PickedFile>>> chooseSeveralFiles(FilePickKind type, QStringList allowedExtensions = {});

// A chosen file with its bytes: those it carries, else the content of its path
// (name, size and path kept). Throws FileReadError when the path cannot be read.
QCoro::Task<PickedFile> loadChosenFile(PickedFile file);

// The files at `paths` with their bytes, in order. One that cannot be read is
// left out, its name given to `unreadable` when set; the others still arrive.
QCoro::Task<QList<PickedFile>> loadFilesAt(QStringList paths,
                                           std::function<void(const QString &fileName)> unreadable = {});

// chooseSingleFile and loadChosenFile in one step, for callers that take any
// file: none as above, else the file with its bytes loaded. Throws
// FileReadError when the chosen path cannot be read.
QCoro::Task<std::optional<PickedFile>> pickSingleFile(FilePickKind type, QStringList allowedExtensions = {});
