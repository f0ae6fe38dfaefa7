/*
 * Gets files from an installed open-file dialog or from known paths and loads their bytes. The
 * choose functions await the dialog and return unread entries, loadChosenFile reads one, and
 * pickSingleFile chains the two, while loadFilesAt starts from paths. The dialogs and start folder
 * live in function-local statics that are swapped without locking, so setters and getters belong
 * on one thread.
 */
#include "services/conversion/file_picking.h"

#include "services/conversion/file_reading.h"

#include <QDebug>
#include <QFileInfo>

#include <utility>

namespace {
// Created on first use, so installing a dialog does not depend on the order in which static
// objects are initialised.
OpenFileDialog &installedDialog()
{
    static OpenFileDialog dialog;
    return dialog;
}

OpenFileDialog &installedSeveralDialog()
{
    static OpenFileDialog dialog;
    return dialog;
}

QString &installedStartFolder()
{
    static QString folder;
    return folder;
}

// A dialog's entry as the callers take it: loaded bytes kept, else a path
// without bytes (empty bytes from a dialog mean "not loaded").
std::optional<PickedFile> usableEntry(const PickedFile &file)
{
    if (file.bytes && !file.bytes->isEmpty())
        return file;
    if (!file.path)
        return std::nullopt;
    return PickedFile{file.name, file.size, file.path, std::nullopt};
}
} // namespace

OpenFileDialog setOpenFileDialog(OpenFileDialog dialog)
{
    return std::exchange(installedDialog(), std::move(dialog));
}

OpenFileDialog openFileDialog()
{
    return installedDialog();
}

QString setOpenFileDialogStartFolder(QString folder)
{
    return std::exchange(installedStartFolder(), std::move(folder));
}

QString openFileDialogStartFolder()
{
    return installedStartFolder();
}

OpenFileDialog setOpenSeveralFilesDialog(OpenFileDialog dialog)
{
    return std::exchange(installedSeveralDialog(), std::move(dialog));
}

OpenFileDialog openSeveralFilesDialog()
{
    return installedSeveralDialog();
}

QCoro::Task<std::optional<PickedFile>> chooseSingleFile(FilePickKind type, QStringList allowedExtensions)
{
    // A local copy: the coroutine below runs inside it, so it must outlive the
    // await even if another dialog gets installed meanwhile.
    const OpenFileDialog dialog = openFileDialog();
    if (!dialog) {
        qWarning("chooseSingleFile: no open-file dialog installed");
        co_return std::nullopt;
    }
    const std::optional<QList<PickedFile>> chosen = co_await dialog(type, std::move(allowedExtensions));
    // Two or more entries count as no choice, rather than quietly taking the first.
    if (!chosen || chosen->size() != 1)
        co_return std::nullopt;
    co_return usableEntry(chosen->first());
}

QCoro::Task<std::optional<QList<PickedFile>>> chooseSeveralFiles(FilePickKind type, QStringList allowedExtensions)
{
    // A local copy for the same reason as in chooseSingleFile: it must outlive the await.
    const OpenFileDialog dialog = openSeveralFilesDialog() ? openSeveralFilesDialog() : openFileDialog();
    if (!dialog) {
        qWarning("chooseSeveralFiles: no open-file dialog installed");
        co_return std::nullopt;
    }
    const std::optional<QList<PickedFile>> chosen = co_await dialog(type, std::move(allowedExtensions));
    if (!chosen)
        co_return std::nullopt;
    QList<PickedFile> files;
    for (const PickedFile &entry : *chosen) {
        if (std::optional<PickedFile> usable = usableEntry(entry))
            files.append(std::move(*usable));
    }
    if (files.isEmpty())
        co_return std::nullopt;
    co_return files;
}

QCoro::Task<PickedFile> loadChosenFile(PickedFile file)
{
    // Tests for presence, not content: empty bytes passed in directly count as loaded. Entries
    // from the choose functions have already had empty bytes removed by usableEntry, so those are
    // read from their path.
    if (file.bytes)
        co_return PickedFile(file);
    QByteArray bytes = co_await readPickedFileBytes(file);
    // The size stays the one the entry came with, even if the content read has another length.
    co_return PickedFile{file.name, file.size, file.path, std::move(bytes)};
}

QCoro::Task<QList<PickedFile>> loadFilesAt(QStringList paths, std::function<void(const QString &fileName)> unreadable)
{
    QList<PickedFile> files;
    // Each file is awaited before the next one starts, which keeps the result in path order.
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // Named, not built inside the co_await: GCC 12 destroys such temporaries twice.
        PickedFile chosen{info.fileName(), info.size(), path, std::nullopt};
        // The try sits inside the loop so that a failure costs one file only. A missing path gets
        // this far as well, because QFileInfo reports size 0 for it instead of throwing.
        try {
            QCoro::Task<PickedFile> loading = loadChosenFile(chosen);
            files.append(co_await loading);
        } catch (const std::exception &) {
            if (unreadable)
                unreadable(info.fileName());
        }
    }
    co_return files;
}

QCoro::Task<std::optional<PickedFile>> pickSingleFile(FilePickKind type, QStringList allowedExtensions)
{
    const std::optional<PickedFile> chosen = co_await chooseSingleFile(type, std::move(allowedExtensions));
    if (!chosen)
        co_return std::nullopt;
    // A read failure leaves as an exception, so callers can tell it from a cancelled dialog, which
    // gives none.
    PickedFile loaded = co_await loadChosenFile(*chosen);
    co_return std::optional<PickedFile>(std::move(loaded));
}
