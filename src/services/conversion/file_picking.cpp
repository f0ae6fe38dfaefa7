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
    return std::exchange(installedDialog(), std::move(dialog));
}

OpenFileDialog openFileDialog()
{
    return installedDialog();
}

QCoro::Task<std::optional<PickedFile>> pickSingleFile(FilePickKind type, QStringList allowedExtensions)
{
    // A local copy: the coroutine below runs inside it, so it must outlive the
    // await even if another dialog gets installed meanwhile.
    const OpenFileDialog dialog = openFileDialog();
    if (!dialog) {
        qWarning("pickSingleFile: no open-file dialog installed");
        co_return std::nullopt;
    }
    const std::optional<QList<PickedFile>> chosen = co_await dialog(type, std::move(allowedExtensions));
    if (!chosen || chosen->size() != 1)
        co_return std::nullopt;

    const PickedFile &file = chosen->first();
    if (file.bytes && !file.bytes->isEmpty())
        co_return file;
    if (!file.path)
        co_return std::nullopt;
    // Empty bytes from a dialog mean "not loaded", so the path is the source.
    const PickedFile unloaded{file.name, file.size, file.path, std::nullopt};
    QByteArray bytes = co_await readPickedFileBytes(unloaded);
    co_return PickedFile{file.name, file.size, file.path, std::move(bytes)};
}
