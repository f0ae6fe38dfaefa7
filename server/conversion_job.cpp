#include "server/conversion_job.h"

#include "server/download_name.h"

#include <QDir>
#include <QTemporaryDir>

ConversionJob::ConversionJob(qint64 maxPixels, QString tempRoot, const std::atomic<bool> &cancelled)
    : m_maxPixels(maxPixels), m_tempRoot(std::move(tempRoot)), m_cancelled(cancelled)
{}

ConversionJob::~ConversionJob() = default;

void ConversionJob::checkCancelled() const
{
    if (m_cancelled.load())
        throw JobCancelled();
}

QString ConversionJob::workDir()
{
    if (!m_dir) {
        auto dir = std::make_unique<QTemporaryDir>(QDir(m_tempRoot).filePath(QStringLiteral("paperlane-job-XXXXXX")));
        if (!dir->isValid())
            throw HttpError(500, QStringLiteral("The server could not create a working directory."));
        m_dir = std::move(dir);
    }
    return m_dir->path();
}

OfficeService &ConversionJob::office() const
{
    if (!m_office)
        throw HttpError(503, QStringLiteral("The document converter is not available on this server."));
    return *m_office;
}

QString describeUpload(const UploadedFile &file)
{
    if (file.fileName.isEmpty())
        return QStringLiteral("The uploaded file");
    // Only a short, printable form of the client's name is echoed back.
    QString name = file.fileName.left(80);
    for (QChar &c : name) {
        if (!c.isPrint() || c == QLatin1Char('"'))
            c = QLatin1Char('_');
    }
    return QStringLiteral("The file \"%1\"").arg(name);
}

ConversionReply ConversionReply::file(QByteArray body, QByteArray contentType, const UploadedFile &upload,
                                      const QString &extension)
{
    ConversionReply reply;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    reply.downloadName = ::downloadName(upload.fileName, extension);
    return reply;
}
