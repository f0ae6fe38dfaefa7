/*
 * Loads file content off the calling thread, reporting read failures as FileReadError with the
 * path and a reason. readPickedFileBytes prefers bytes already in memory and otherwise delegates
 * to readPathBytes, which rejects an empty path before starting background work.
 */
#include "services/conversion/file_reading.h"

#include "core/background_work.h"

#include <QFile>
#include <QFileInfo>

#include <new>

namespace {

// Runs on a worker thread.
QByteArray readWholeFile(const QString &path)
{
    // Checked first so that a folder gets its own clear reason.
    if (QFileInfo(path).isDir())
        throw FileReadError(path, QStringLiteral("It is a folder, not a file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileReadError(path, file.errorString());
    QByteArray bytes;
    try {
        bytes = file.readAll();
    } catch (const std::bad_alloc &) {
        throw FileReadError(path, QStringLiteral("The file is too large to load"));
    }
    // readAll has no failure result of its own, so a read that broke off midway shows only in the
    // error state; without this check partial content would pass as the whole file.
    if (file.error() != QFileDevice::NoError)
        throw FileReadError(path, file.errorString());
    return bytes;
}

} // namespace

// The base class is initialised first, so the message is built from `path` before it is moved into
// m_path.
FileReadError::FileReadError(QString path, const QString &reason)
    : std::runtime_error(QStringLiteral("Could not read \"%1\": %2").arg(path, reason).toStdString()),
      m_path(std::move(path)), m_reason(reason)
{}

QCoro::Task<QByteArray> readPathBytes(QString path)
{
    if (path.isEmpty())
        throw FileReadError(path, QStringLiteral("No path given"));
    const QFuture<QByteArray> reading = runInBackground(&readWholeFile, path);
    QByteArray bytes = co_await reading;
    co_return bytes;
}

QCoro::Task<QByteArray> readPickedFileBytes(PickedFile file)
{
    if (file.bytes)
        co_return *file.bytes; // implicitly shared: a copy only if someone writes to it
    if (file.path)
        co_return co_await readPathBytes(*file.path);
    throw std::invalid_argument(
        QStringLiteral("The file \"%1\" has neither bytes nor a path.").arg(file.name).toStdString());
}
