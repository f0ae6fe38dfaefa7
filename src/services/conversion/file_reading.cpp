#include "services/conversion/file_reading.h"

#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <qcoro/qcorofuture.h>

#include <memory>
#include <new>

namespace {

struct ReadOutcome {
    QByteArray bytes;
    QString error; // empty when the read succeeded
};

// Runs on a worker thread; must not throw.
ReadOutcome readWholeFile(const QString &path)
{
    try {
        if (QFileInfo(path).isDir())
            return {{}, QStringLiteral("It is a folder, not a file")};
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {{}, file.errorString()};
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return {{}, file.errorString()};
        return {std::move(bytes), {}};
    } catch (const std::bad_alloc &) {
        return {{}, QStringLiteral("The file is too large to load")};
    } catch (...) {
        return {{}, QStringLiteral("Unknown read error")};
    }
}

QFuture<ReadOutcome> readOnWorkerThread(const QString &path)
{
    auto promise = std::make_shared<QPromise<ReadOutcome>>();
    QFuture<ReadOutcome> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path]() {
        promise->addResult(readWholeFile(path));
        promise->finish();
    });
    return future;
}

} // namespace

FileReadError::FileReadError(QString path, const QString &reason)
    : std::runtime_error(QStringLiteral("Could not read \"%1\": %2").arg(path, reason).toStdString()),
      m_path(std::move(path)), m_reason(reason)
{}

QCoro::Task<QByteArray> readPathBytes(QString path)
{
    if (path.isEmpty())
        throw FileReadError(path, QStringLiteral("No path given"));
    const ReadOutcome outcome = co_await readOnWorkerThread(path);
    if (!outcome.error.isEmpty())
        throw FileReadError(path, outcome.error);
    co_return outcome.bytes;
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
