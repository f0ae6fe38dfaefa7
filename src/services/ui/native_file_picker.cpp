/*
 * Shows the system's open-file dialog and turns the chosen paths into picked-file records. Both
 * public pickers share one coroutine and differ only in the file mode they pass. The coroutine
 * waits on a future that is completed by the dialog finishing or by its destruction, whichever
 * comes first. Cancelling, or losing the parent window, gives an empty optional rather than an
 * empty list.
 */
#include "services/ui/native_file_picker.h"

#include "services/operations/pickable_file_type.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFuture>
#include <QPointer>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <memory>

QString nativeFileDialogNameFilter(FilePickKind kind, const QStringList &allowedExtensions)
{
    // Images use their own list, so the caller's extensions are ignored for that kind.
    const QStringList extensions =
        kind == FilePickKind::image ? PickableFileTypeX::extensions(PickableFileType::image) : allowedExtensions;
    if (extensions.isEmpty())
        return QStringLiteral("All files (*)");
    // Both cases: file systems here are case-sensitive, and "SCAN.PDF" must be offered.
    QStringList patterns;
    for (const QString &extension : extensions) {
        for (const QString &variant : {extension.toLower(), extension.toUpper()}) {
            const QString pattern = QStringLiteral("*.") + variant;
            // "pdf" gives "*.pdf *.PDF"; listing "PDF" as well adds nothing.
            if (!patterns.contains(pattern))
                patterns.append(pattern);
        }
    }
    const QString title = kind == FilePickKind::image ? QStringLiteral("Images") : QStringLiteral("Files");
    return title + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

namespace {

QCoro::Task<std::optional<QList<PickedFile>>> openNativeDialog(QFileDialog::FileMode mode, FilePickKind kind,
                                                               QStringList allowedExtensions)
{
    auto *dialog = new QFileDialog(QApplication::activeWindow());
    dialog->setFileMode(mode);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(nativeFileDialogNameFilter(kind, allowedExtensions));
    if (const QString folder = openFileDialogStartFolder(); !folder.isEmpty())
        dialog->setDirectory(folder);
    // The dialog must outlive its closing, because it is deleted by hand after the wait.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);

    // The dialog may die with its parent window before it finishes; a promise
    // fed by both signals resumes the caller either way.
    auto promise = std::make_shared<QPromise<QStringList>>();
    QFuture<QStringList> answer = promise->future();
    promise->start();
    QObject::connect(dialog, &QDialog::finished, dialog, [promise, dialog](int result) {
        promise->addResult(result == QDialog::Accepted ? dialog->selectedFiles() : QStringList());
        promise->finish();
    });
    // Deleting the dialog after a normal finish also ends up here, so the check keeps the promise
    // from being completed twice.
    QObject::connect(dialog, &QObject::destroyed, [promise]() {
        if (!promise->future().isFinished()) {
            promise->addResult(QStringList());
            promise->finish();
        }
    });
    // Becomes null if the parent window takes the dialog with it, so the code after the wait never
    // touches a dead pointer.
    QPointer<QFileDialog> guard(dialog);
    dialog->open();

    const QStringList chosen = co_await answer;
    if (guard)
        guard->deleteLater();
    if (chosen.isEmpty())
        co_return std::nullopt;

    QList<PickedFile> files;
    for (const QString &path : chosen) {
        const QFileInfo info(path);
        // Only the name, size and path are taken from the file system; the contents aren't read
        // here.
        files.append(PickedFile{info.fileName(), info.size(), path, std::nullopt});
    }
    co_return files;
}

} // namespace

QCoro::Task<std::optional<QList<PickedFile>>> openNativeFileDialog(FilePickKind kind, QStringList allowedExtensions)
{
    return openNativeDialog(QFileDialog::ExistingFile, kind, std::move(allowedExtensions));
}

QCoro::Task<std::optional<QList<PickedFile>>> openNativeFilesDialog(FilePickKind kind, QStringList allowedExtensions)
{
    return openNativeDialog(QFileDialog::ExistingFiles, kind, std::move(allowedExtensions));
}

void installNativeFileDialog()
{
    setOpenFileDialog(&openNativeFileDialog);
    setOpenSeveralFilesDialog(&openNativeFilesDialog);
}
