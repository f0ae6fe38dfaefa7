#include "server/conversion_job.h"

#include "server/download_name.h"
#include "server/job_pool.h"

#include "server/scratch_dir.h"

#include <utility>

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
        auto dir = std::make_unique<ScratchDir>(m_tempRoot, ScratchDir::Kind::job);
        if (!dir->isValid())
            throw HttpError(500, QStringLiteral("The server could not create a working directory."));
        // Stored only once valid, so after a failure m_dir stays null and the next call tries
        // again.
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

void ConversionJob::setPixelBudget(JobPool *pool, qint64 granted)
{
    m_pixelPool = pool;
    m_grantedPixels = granted;
}

PixelReservation ConversionJob::reservePixels(qint64 pixels)
{
    PixelReservation reservation;
    reservation.m_job = this;
    {
        std::unique_lock lock(m_grantMutex);
        // Pixels the grant could hold but another thread of the job holds
        // now: the shared budget if it has room at once, else the grant once
        // it is handed back. Waiting for the shared budget instead could wait
        // for ever: the job's own grant may be what keeps it full.
        while (pixels <= m_grantedPixels) {
            if (m_grantInUse + pixels <= m_grantedPixels) {
                m_grantInUse += pixels;
                reservation.m_fromGrant = pixels;
                return reservation;
            }
            if (m_pixelPool && m_pixelPool->tryAcquirePixels(pixels)) {
                reservation.m_fromPool = pixels;
                return reservation;
            }
            m_grantFreed.wait_for(lock, std::chrono::milliseconds(50));
            checkCancelled();
        }
    }
    // The shared budget is waited for without the lock, so that the job's
    // other threads can hand back what they hold meanwhile.
    if (m_pixelPool) {
        m_pixelPool->acquirePixels(pixels, m_cancelled);
        reservation.m_fromPool = pixels;
    }
    return reservation;
}

void ConversionJob::release(const PixelReservation &reservation)
{
    if (reservation.m_fromGrant > 0) {
        {
            const std::lock_guard lock(m_grantMutex);
            m_grantInUse -= reservation.m_fromGrant;
        }
        m_grantFreed.notify_all();
    }
    if (reservation.m_fromPool > 0 && m_pixelPool)
        m_pixelPool->releasePixels(reservation.m_fromPool);
}

// The source loses its job pointer, so the pixels are returned only once.
PixelReservation::PixelReservation(PixelReservation &&other) noexcept
    : m_job(std::exchange(other.m_job, nullptr)), m_fromGrant(other.m_fromGrant), m_fromPool(other.m_fromPool)
{}

PixelReservation::~PixelReservation()
{
    if (m_job)
        m_job->release(*this);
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
    // The leading :: is needed: inside this class the plain name finds the member.
    reply.downloadName = ::downloadName(upload.fileName, extension);
    return reply;
}
