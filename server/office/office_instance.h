#pragma once

#include "server/child_process.h"
#include "server/office/office_settings.h"

#include <QString>

#include <atomic>
#include <memory>

class ScratchDir;

// One warm office process (with the bridge that drives it) and its private,
// locked-down profile. Not thread-safe: OfficeService hands it to one job at
// a time. A crashed, hung or worn-out instance is killed and the next
// conversion starts a fresh one.
class OfficeInstance
{
public:
    OfficeInstance(const OfficeSettings &settings, int index);
    ~OfficeInstance();

    // Starts the office when it is not running; throws HttpError 503, and
    // JobCancelled when `cancelled` turns true meanwhile.
    void ensureStarted(const std::atomic<bool> *cancelled);

    struct Result {
        // `gone`: the office had died before this document reached it.
        enum class Status { ok, password, unreadable, failed, crashed, gone, timedOut } status;
        QString message;
    };
    // Converts the document at `inputPath` to a PDF at `outputPath`.
    // `filter`/`filterOptions` force an import filter (text, CSV). Throws
    // JobCancelled when `cancelled` turns true (the instance is killed).
    Result convertToPdf(const QString &inputPath, const QString &outputPath, const QString &filter,
                        const QString &filterOptions, const std::atomic<bool> *cancelled);

    void stop();
    bool isRunning() const { return m_process.isRunning(); }
    // Starts after the first (a crash, a hang, a recycle); safe from any thread.
    int restarts() const { return m_restarts; }

private:
    QString pipeName() const;
    QStringList command(const QString &script) const;

    const OfficeSettings m_settings;
    const int m_index;
    ChildProcess m_process;
    std::unique_ptr<ScratchDir> m_dir;
    int m_conversions = 0;
    int m_starts = 0;
    std::atomic<int> m_restarts{0};
};

// The profile settings every instance runs with: macros never run, links are
// never updated, and links from documents are blocked.
QByteArray lockedDownRegistry();

// The socket file of the office's pipe named `pipe`.
QString officePipePath(const QString &pipe);
// Removes the pipe sockets that offices of services no longer running left
// behind (an office killed outright cannot remove its own); how many.
int removeStaleOfficePipes();
