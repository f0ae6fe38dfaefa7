/*
 * Writes bytes through a QSaveFile, which collects them in a temporary file and puts it in place
 * of the target on commit.
 */
#include "services/conversion/conversion_file_writer.h"

#include "core/background_work.h"

#include <QSaveFile>

#include <stdexcept>

void writeFileAtomicallyNow(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(("Cannot write " + path + ": " + file.errorString()).toStdString());
    if (file.write(bytes) != bytes.size()) {
        // Copied before cancelWriting, which can change the error state.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw std::runtime_error(("Cannot write " + path + ": " + reason).toStdString());
    }
    // Buffered data is flushed and the file renamed here, so a full disk may show up only now.
    if (!file.commit())
        throw std::runtime_error(("Cannot write " + path + ": " + file.errorString()).toStdString());
}

QCoro::Task<void> writeFileAtomically(QString path, QByteArray bytes)
{
    return awaitedFuture(runInBackground(&writeFileAtomicallyNow, std::move(path), std::move(bytes)));
}
