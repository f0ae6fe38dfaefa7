/*
 * Runs a file pick in two stages: the installed dialog yields an entry, which is checked and
 * normalised, and its content is loaded separately. pickSingleFile chains the two stages. The
 * dialog is a single shared function object, so one must be installed before a pick can succeed.
 */
#include "services/conversion/file_picking.h"

#include "services/conversion/file_reading.h"

#include <QDebug>

#include <utility>

namespace {
OpenFileDialog &installedDialog()
{
    static OpenFileDialog dialog;
    return dialog;
}
} // namespace

OpenFileDialog setOpenFileDialog(OpenFileDialog dialog)
{
    // Handing back the old dialog lets a caller put it back later.
    return std::exchange(installedDialog(), std::move(dialog));
}

OpenFileDialog openFileDialog()
{
    return installedDialog();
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
    if (!chosen || chosen->size() != 1)
        co_return std::nullopt;

    const PickedFile &file = chosen->first();
    // Empty bytes fall through to the path test, so an entry with empty bytes and no path counts
    // as no choice.
    if (file.bytes && !file.bytes->isEmpty())
        co_return file;
    if (!file.path)
        co_return std::nullopt;
    // Bytes are reset to none, not left empty, because loadChosenFile tests only whether they are
    // set and would otherwise return an empty file without reading the path.
    co_return PickedFile{file.name, file.size, file.path, std::nullopt};
}

QCoro::Task<PickedFile> loadChosenFile(PickedFile file)
{
    if (file.bytes)
        co_return PickedFile(file);
    QByteArray bytes = co_await readPickedFileBytes(file);
    co_return PickedFile{file.name, file.size, file.path, std::move(bytes)};
}

QCoro::Task<std::optional<PickedFile>> pickSingleFile(FilePickKind type, QStringList allowedExtensions)
{
    const std::optional<PickedFile> chosen = co_await chooseSingleFile(type, std::move(allowedExtensions));
    if (!chosen)
        co_return std::nullopt;
    PickedFile loaded = co_await loadChosenFile(*chosen);
    co_return std::optional<PickedFile>(std::move(loaded));
}
