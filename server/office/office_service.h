#pragma once

#include "server/conversion_job.h"
#include "server/office/office_settings.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class OfficeInstance;

// The pool of warm office instances. A job borrows one for one document;
// when all are busy it waits (and gives up when its client has gone).
class OfficeService
{
public:
    explicit OfficeService(OfficeSettings settings);
    ~OfficeService();
    OfficeService(const OfficeService &) = delete;
    OfficeService &operator=(const OfficeService &) = delete;

    // Starts every instance now; the first conversions then need no start-up.
    void warmUp();
    // The same on a thread of its own, joined by the destructor.
    void warmUpInBackground();

    // Converts the document saved at `inputPath` (inside the job's directory)
    // and returns the PDF's bytes. Throws HttpError: 422 for a damaged,
    // password-protected or unconvertible document, 504 past the time limit,
    // 503 when no office can be started.
    QByteArray convertToPdf(const UploadedFile &file, const QString &inputPath, const QString &filter,
                            const QString &filterOptions, ConversionJob &job);

    const OfficeSettings &settings() const { return m_settings; }
    // Instances started again since the service began, all together.
    int restarts() const;

private:
    OfficeInstance *acquire(ConversionJob *job);
    void release(OfficeInstance *instance);

    const OfficeSettings m_settings;
    std::mutex m_mutex;
    std::condition_variable m_freed;
    std::vector<std::unique_ptr<OfficeInstance>> m_instances;
    std::vector<OfficeInstance *> m_free;
    std::thread m_warmUp;
    // Set on destruction: a start-up in progress gives up at once.
    std::atomic<bool> m_stopping{false};
};
