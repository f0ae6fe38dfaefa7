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

// Lets the user choose one file and returns it with its bytes loaded. None when
// the dialog was cancelled, did not yield exactly one file, or yielded one with
// neither bytes nor a path. Throws FileReadError when the chosen path cannot be
// read.
QCoro::Task<std::optional<PickedFile>> pickSingleFile(FilePickKind type, QStringList allowedExtensions = {});
