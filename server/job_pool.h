#pragma once

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QThread;

// A fixed set of conversion workers fed by a bounded queue. HTTP threads hand a
// job in and block until it is done or one of its budgets runs out; the pool
// itself never grows, so a burst of uploads cannot exhaust the machine.
//
// Decoded pictures and rendered pages are what makes a small upload large in
// memory, so the pool also keeps one pixel budget for all jobs at once: a job
// that will hold a known number of pixels waits in the queue until they fit
// beside the running jobs' (even with a worker free), and a running job asks
// for the pixels it finds out about as it goes (a page to render).
class JobPool
{
public:
    enum class Outcome { done, queueFull, queueTimeout, runTimeout, shuttingDown };

    // The job gets a flag that turns true once its caller has stopped waiting.
    using Job = std::function<void(const std::atomic<bool> &cancelled)>;

    // `pixelBudget` 0 means pixels are not counted.
    JobPool(int workers, int queueLength, qint64 pixelBudget = 0);
    ~JobPool();
    JobPool(const JobPool &) = delete;
    JobPool &operator=(const JobPool &) = delete;

    // Runs `job` on a worker (Qt objects it creates belong to that worker's
    // thread). The queue budget counts from now until a worker takes the job,
    // the run budget from then on. `pixels` are held for the job's whole run;
    // a job needing more than the whole budget runs alone. An exception thrown
    // by the job is rethrown here when the outcome would be `done`.
    Outcome run(Job job, std::chrono::milliseconds queueBudget, std::chrono::milliseconds runBudget, qint64 pixels = 0);

    // Takes `pixels` from the budget for a running job, waiting until they fit.
    // Throws JobCancelled when `cancelled` turns true meanwhile. Running jobs
    // that wait here go before queued jobs that need pixels.
    void acquirePixels(qint64 pixels, const std::atomic<bool> &cancelled);
    // The same without waiting: false when they do not fit now.
    bool tryAcquirePixels(qint64 pixels);
    void releasePixels(qint64 pixels);

    // Stopping the service: every queued job is dropped and every running one
    // cancelled, their callers get `shuttingDown` at once, and new jobs are
    // refused. Running jobs stop at their next cancellation check.
    void cancelAll();

    // Refuses new jobs, lets the running ones finish and joins the workers.
    void shutdown();
    // The same, but gives up at `deadline`: false when a job was still running
    // then (its worker is left behind; only for a process about to exit).
    bool shutdown(std::chrono::steady_clock::time_point deadline);

    int queued() const;
    int running() const;
    qint64 pixelsInUse() const;

private:
    struct Task;
    void workerLoop();
    std::shared_ptr<Task> takeRunnable();
    qint64 clamped(qint64 pixels) const;

    const int m_queueLength;
    const qint64 m_pixelBudget;
    mutable std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    std::condition_variable m_pixelsFreed;
    std::condition_variable m_workerDone;
    std::deque<std::shared_ptr<Task>> m_queue;
    std::vector<std::shared_ptr<Task>> m_running;
    std::vector<QThread *> m_workers;
    int m_activeWorkers = 0;
    qint64 m_pixelsInUse = 0;
    int m_pixelWaiters = 0;
    bool m_stopping = false;
    bool m_cancelled = false;
};
