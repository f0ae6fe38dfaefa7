/*
 * Asks the user for a save path and, for a finished conversion, writes the bytes there. An
 * installed chooser takes the place of the dialog in both public entry points; otherwise a start
 * folder is picked and the dialog awaited. An empty optional means cancelled and travels back
 * unchanged, so nothing is written. The chooser is one process-wide value, empty until it is set.
 */
#include "services/ui/conversion_download.h"

#include "services/conversion/conversion_file_writer.h"
#include "services/conversion/download_file_name.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

#include <qcoro/qcorosignal.h>

namespace {

SaveLocationChooser &chooserOverride()
{
    static SaveLocationChooser chooser;
    return chooser;
}

} // namespace

void setSaveLocationChooser(SaveLocationChooser chooser)
{
    chooserOverride() = std::move(chooser);
}

QString saveStartFolder(const std::optional<QString> &sourcePath)
{
    // Only the folder has to exist: a source file deleted since still leads back to where it was.
    if (sourcePath && !sourcePath->isEmpty()) {
        const QFileInfo source(*sourcePath);
        if (source.absoluteDir().exists())
            return source.absolutePath();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}

QCoro::Task<std::optional<QString>> chooseSaveLocation(QString suggestedName, QString folder)
{
    // Parentless, so that nothing but this coroutine can destroy it while it is
    // awaited (a dialog dying with its window would never report its end).
    auto dialog = std::make_unique<QFileDialog>();
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDirectory(folder);
    dialog->selectFile(QDir(folder).filePath(suggestedName));

    dialog->open();
    const int result = co_await qCoro(dialog.get(), &QDialog::finished);

    const QStringList files = dialog->selectedFiles();
    // The selection is read before this. Deletion waits for the event loop, since this code may be
    // resumed from within the dialog's own finished signal.
    dialog.release()->deleteLater();
    if (result != QDialog::Accepted || files.size() != 1)
        co_return std::nullopt;
    co_return files.constFirst();
}

QCoro::Task<std::optional<QString>> askSaveLocation(QString suggestedPath)
{
    // A copy, so that installing another chooser during the wait can't destroy the one still
    // running.
    const SaveLocationChooser chooser = chooserOverride();
    if (chooser)
        co_return co_await chooser(suggestedPath);
    // A suggestion with a folder opens there; a bare name where files usually go.
    const QFileInfo suggested(suggestedPath);
    // The slash test is needed: "scan.pdf" alone resolves against the working folder, which exists
    // and would wrongly count as the suggestion's folder.
    const bool hasFolder = suggestedPath.contains(QLatin1Char('/')) && suggested.absoluteDir().exists();
    co_return co_await chooseSaveLocation(suggested.fileName(),
                                          hasFolder ? suggested.absolutePath() : saveStartFolder(std::nullopt));
}

QCoro::Task<std::optional<QString>> downloadConversionFile(QByteArray bytes, QString fileName,
                                                           std::optional<QString> sourcePath)
{
    const QString suggested = plainBaseName(fileName, QStringLiteral("converted"));
    const SaveLocationChooser chooser = chooserOverride();
    std::optional<QString> path;
    if (chooser)
        path = co_await chooser(suggested);
    else
        path = co_await chooseSaveLocation(suggested, saveStartFolder(sourcePath));
    if (!path)
        co_return std::nullopt;
    co_await writeFileAtomically(*path, bytes);
    co_return path;
}
