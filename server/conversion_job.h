#pragma once

#include "server/http_error.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class JobPool;
class OfficeService;
class ScratchDir;
class ConversionJob;

// Pixels a job holds while it decodes or renders; handed back when it goes.
class PixelReservation
{
public:
    PixelReservation() = default;
    PixelReservation(PixelReservation &&other) noexcept;
    PixelReservation &operator=(PixelReservation &&) = delete;
    ~PixelReservation();

private:
    friend class ConversionJob;
    ConversionJob *m_job = nullptr;
    qint64 m_fromGrant = 0;
    qint64 m_fromPool = 0;
};

// One "file" part of an upload. `fileName` is the client's and is only ever
// used to name the reply, never as a path.
struct UploadedFile {
    QString fileName;
    QByteArray bytes;
};

// "The file "x.png"" for messages; the client's name is only quoted.
QString describeUpload(const UploadedFile &file);

struct ConversionRequest {
    std::vector<UploadedFile> files; // in upload order, never empty, none empty
    QHash<QString, QString> query;

    QString queryValue(const QString &key, const QString &fallback = {}) const { return query.value(key, fallback); }
};

struct ConversionReply {
    QByteArray body;
    QByteArray contentType;
    // File name offered to the client in Content-Disposition; none when empty.
    QString downloadName;
    // Further reply headers (name, value): what the conversion found out
    // besides its file. Values are plain ASCII.
    QList<std::pair<QByteArray, QByteArray>> headers;

    // A converted file named after the upload with the new extension.
    static ConversionReply file(QByteArray body, QByteArray contentType, const UploadedFile &upload,
                                const QString &extension);
};

// What a conversion may use while it runs on its worker: the limits, a private
// scratch directory (made on first use, removed with everything in it when the
// job ends) and the cancellation flag, set once the client has been answered.
class ConversionJob
{
public:
    ConversionJob(qint64 maxPixels, QString tempRoot, const std::atomic<bool> &cancelled);
    ~ConversionJob();
    ConversionJob(const ConversionJob &) = delete;
    ConversionJob &operator=(const ConversionJob &) = delete;

    qint64 maxPixels() const { return m_maxPixels; }
    bool isCancelled() const { return m_cancelled.load(); }
    const std::atomic<bool> *cancelledFlag() const { return &m_cancelled; }
    // Throws JobCancelled when the client no longer waits; call between steps.
    void checkCancelled() const;
    // Absolute path of the job's scratch directory; throws HttpError 500 when
    // it cannot be made.
    QString workDir();

    // The warm office instances that convert documents; throws HttpError
    // 503 when the server runs without them.
    OfficeService &office() const;
    void setOffice(OfficeService *office) { m_office = office; }

    // The pool whose pixel budget the job draws on, and what it was granted
    // before it started (the pictures it was known to decode).
    void setPixelBudget(JobPool *pool, qint64 granted);
    // Holds `pixels` (a page about to be rendered) until the reservation goes:
    // from the job's grant when it covers them, otherwise from the shared
    // budget, waiting until they fit. Throws JobCancelled meanwhile. Safe
    // to call from the threads of one job that reads pages side by side.
    PixelReservation reservePixels(qint64 pixels);

private:
    friend class PixelReservation;
    void release(const PixelReservation &reservation);

    qint64 m_maxPixels;
    QString m_tempRoot;
    const std::atomic<bool> &m_cancelled;
    std::unique_ptr<ScratchDir> m_dir;
    OfficeService *m_office = nullptr;
    JobPool *m_pixelPool = nullptr;
    qint64 m_grantedPixels = 0;
    std::mutex m_grantMutex;
    std::condition_variable m_grantFreed;
    qint64 m_grantInUse = 0;
};
