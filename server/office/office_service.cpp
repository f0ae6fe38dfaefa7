/*
 * Keeps a fixed pool of office instances and lends each to one conversion at a time. The
 * constructor fills the pool; acquire() takes an instance from m_free, convertToPdf() runs the
 * document on it and turns the outcome into PDF bytes or an HttpError, and release() puts it back
 * and wakes a waiter. m_mutex guards m_free alone, because m_instances does not change after
 * construction. The warm-up borrows through the same acquire() and release(), so requests arriving
 * meanwhile wait for their turn.
 */
#include "server/office/office_service.h"

#include "server/office/office_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// For putting a description in mid-sentence, as in "Converting %1 took longer". Empty text passes
// through, since text[0] needs a first character.
QString lowerFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

} // namespace

OfficeService::OfficeService(OfficeSettings settings) : m_settings(std::move(settings))
{
    removeStaleOfficePipes();
    // At least one instance is made even when the setting is 0 or negative; with an empty pool
    // acquire() would wait forever.
    for (int i = 0; i < std::max(1, m_settings.instances); ++i) {
        m_instances.push_back(std::make_unique<OfficeInstance>(m_settings, i));
        m_free.push_back(m_instances.back().get());
    }
}

OfficeService::~OfficeService()
{
    // Must be set before the join: ensureStarted() watches this flag, and otherwise destruction
    // could last as long as a start-up.
    m_stopping = true;
    if (m_warmUp.joinable())
        m_warmUp.join();
}

void OfficeService::warmUp()
{
    // Takes the whole pool before starting anything. m_free is used as a stack, so taking and
    // releasing one at a time would hand back the same instance each time.
    std::vector<OfficeInstance *> taken;
    for (size_t i = 0; i < m_instances.size(); ++i)
        taken.push_back(acquire(nullptr));
    for (OfficeInstance *instance : taken) {
        try {
            instance->ensureStarted(&m_stopping);
        } catch (const std::exception &) {
            // Reported to the first request that needs it.
        }
        release(instance);
    }
}

void OfficeService::warmUpInBackground()
{
    if (!m_warmUp.joinable())
        m_warmUp = std::thread([this] { warmUp(); });
}

OfficeInstance *OfficeService::acquire(ConversionJob *job)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (!m_free.empty()) {
            OfficeInstance *instance = m_free.back();
            m_free.pop_back();
            return instance;
        }
        // Waits in slices of 100 ms, so that a job whose client has gone is noticed even if no
        // instance is ever released. Without a job, as in warmUp(), the wait has no end.
        m_freed.wait_for(lock, std::chrono::milliseconds(100));
        if (job)
            job->checkCancelled();
    }
}

void OfficeService::release(OfficeInstance *instance)
{
    {
        std::lock_guard lock(m_mutex);
        m_free.push_back(instance);
    }
    m_freed.notify_one();
}

QByteArray OfficeService::convertToPdf(const UploadedFile &file, const QString &inputPath, const QString &filter,
                                       const QString &filterOptions, ConversionJob &job)
{
    // The name is fixed, so two conversions must not share the input's directory at the same time.
    const QString outputPath = QDir(QFileInfo(inputPath).path()).filePath(QStringLiteral("office-output.pdf"));
    OfficeInstance *instance = acquire(&job);
    // Gives the instance back on every way out, including the throws below.
    struct Release {
        OfficeService *service;
        OfficeInstance *instance;
        ~Release() { service->release(instance); }
    } guard{this, instance};

    using Status = OfficeInstance::Result::Status;
    auto result = instance->convertToPdf(inputPath, outputPath, filter, filterOptions, job.cancelledFlag());
    // An office that died between documents never saw this one: a fresh
    // instance gets it.
    if (result.status == Status::gone)
        result = instance->convertToPdf(inputPath, outputPath, filter, filterOptions, job.cancelledFlag());
    switch (result.status) {
    case Status::ok:
        break;
    case Status::password:
        throw HttpError(
            422,
            QStringLiteral("%1 is password-protected. Remove the password and try again.").arg(describeUpload(file)));
    case Status::unreadable:
        throw HttpError(422, QStringLiteral("%1 could not be opened: it is damaged or not a supported document.")
                                 .arg(describeUpload(file)));
    case Status::failed:
        throw HttpError(422, QStringLiteral("%1 could not be converted to PDF.").arg(describeUpload(file)));
    // A status of gone here means that the second attempt failed that way too.
    case Status::crashed:
    case Status::gone:
        throw HttpError(422, QStringLiteral("%1 made the document converter fail.").arg(describeUpload(file)));
    case Status::timedOut:
        throw HttpError(504, QStringLiteral("Converting %1 took longer than %2 seconds and was stopped.")
                                 .arg(lowerFirst(describeUpload(file)))
                                 .arg(std::chrono::duration_cast<std::chrono::seconds>(m_settings.timeout).count()));
    }
    // A status of ok is not enough: a missing or empty output file is reported like a failed
    // conversion.
    QFile output(outputPath);
    if (!output.open(QIODevice::ReadOnly) || output.size() == 0)
        throw HttpError(422, QStringLiteral("%1 could not be converted to PDF.").arg(describeUpload(file)));
    return output.readAll();
}

int OfficeService::restarts() const
{
    // The instances are made once, in the constructor.
    int total = 0;
    for (const auto &instance : m_instances)
        total += instance->restarts();
    return total;
}
