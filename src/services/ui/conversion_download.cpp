#include "services/ui/conversion_download.h"

#include "services/conversion/conversion_file_writer.h"
#include "services/conversion/download_file_name.h"

#include <QFileDialog>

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

QCoro::Task<std::optional<QString>> chooseSaveLocation(QString suggestedName)
{
    // Parentless, so that nothing but this coroutine can destroy it while it is
    // awaited (a dialog dying with its window would never report its end).
    auto dialog = std::make_unique<QFileDialog>();
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->selectFile(suggestedName);

    dialog->open();
    const int result = co_await qCoro(dialog.get(), &QDialog::finished);

    const QStringList files = dialog->selectedFiles();
    dialog.release()->deleteLater();
    if (result != QDialog::Accepted || files.size() != 1)
        co_return std::nullopt;
    co_return files.constFirst();
}

QCoro::Task<std::optional<QString>> askSaveLocation(QString suggestedPath)
{
    const SaveLocationChooser chooser = chooserOverride();
    if (chooser)
        co_return co_await chooser(suggestedPath);
    co_return co_await chooseSaveLocation(suggestedPath);
}

QCoro::Task<std::optional<QString>> downloadConversionFile(QByteArray bytes, QString fileName)
{
    const QString suggested = plainBaseName(fileName, QStringLiteral("converted"));
    const SaveLocationChooser chooser = chooserOverride();
    std::optional<QString> path;
    if (chooser)
        path = co_await chooser(suggested);
    else
        path = co_await chooseSaveLocation(suggested);
    if (!path)
        co_return std::nullopt;
    co_await writeFileAtomically(*path, bytes);
    co_return path;
}
