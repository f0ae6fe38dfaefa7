#pragma once

#include "services/conversion/file_picking.h"

// The system's open-file dialog for one existing file, window-modal to the
// active window. Returns none when cancelled or when the window closes under it.
QCoro::Task<std::optional<QList<PickedFile>>> openNativeFileDialog(FilePickKind kind, QStringList allowedExtensions);

// The same dialog for one or more existing files, in the order it gives them.
QCoro::Task<std::optional<QList<PickedFile>>> openNativeFilesDialog(FilePickKind kind, QStringList allowedExtensions);

// Makes the picks use openNativeFileDialog and openNativeFilesDialog. Called
// once at start-up.
void installNativeFileDialog();

// The name filter shown for a pick ("Files (*.pdf *.PDF)"); exposed for tests.
QString nativeFileDialogNameFilter(FilePickKind kind, const QStringList &allowedExtensions);
