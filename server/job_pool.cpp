#include "server/job_pool.h"

#include <malloc.h>

#include "server/http_error.h"

#include <QThread>

#include <algorithm>

using namespace std::chrono_literals;

// State, start time and error are read and written under the pool's mutex. The cancel flag is
// atomic because the job polls it without that mutex.
struct JobPool::Task {
    enum class State { queued, running, done };
    Job job;
    qint64 pixels = 0;
    State state = State::queued;
    std::chrono::steady_clock::time_point startedAt;
    std::atomic<bool> cancelled{false};
    std::exception_ptr error;
    std::condition_variable changed;
};

JobPool::JobPool(int workers, int queueLength, qint64 pixelBudget)
    : m_queueLength(std::max(0, queueLength)), m_pixelBudget(std::max<qint64>(0, pixelBudget))
{
    // Counted before the threads start, so a shutdown also waits for a worker that has not reached
    // its loop yet.
    m_activeWorkers = std::max(1, workers);
    for (int i = 0; i < m_activeWorkers; ++i) {
        QThread *thread = QThread::create([this] { workerLoop(); });
        thread->setObjectName(QStringLiteral("conversion-worker-%1").arg(i));
        thread->start();
        m_workers.push_back(thread);
    }
}

JobPool::~JobPool()
{
    shutdown();
}

// With a budget of 1000, a request for 1500 becomes 1000 and so waits until no other pixels are
// held, instead of waiting forever. Taking and giving back both go through here, so the count
// balances.
qint64 JobPool::clamped(qint64 pixels) const
{
    return m_pixelBudget == 0 ? 0 : std::clamp<qint64>(pixels, 0, m_pixelBudget);
}

JobPool::Outcome JobPool::run(Job job, std::chrono::milliseconds queueBudget, std::chrono::milliseconds runBudget,
                              qint64 pixels)
{
    auto task = std::make_shared<Task>();
    task->job = std::move(job);
    task->pixels = clamped(pixels);

    std::unique_lock lock(m_mutex);
    if (m_stopping || m_cancelled)
        return Outcome::shuttingDown;
    // Only waiting tasks count towards the length; running ones have already left the queue.
    if (qsizetype(m_queue.size()) >= m_queueLength)
        return Outcome::queueFull;
    m_queue.push_back(task);
    // Every idle worker looks: the first queued job may not fit the budget
    // while this one does.
    m_workAvailable.notify_all();

    const bool started =
        task->changed.wait_for(lock, queueBudget, [&] { return task->state != Task::State::queued || m_cancelled; });
    // After cancelAll() the wait ends with the task still marked queued though already off the
    // queue, and the erase finds nothing. After a timeout the erase matters: done under the lock,
    // it ensures no worker can pick the task up later.
    if (!started || task->state == Task::State::queued) {
        m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), task), m_queue.end());
        task->cancelled = true;
        return m_cancelled ? Outcome::shuttingDown : Outcome::queueTimeout;
    }
    // Counted from the worker's own time stamp, so a caller that wakes late does not lengthen the
    // run budget.
    const auto deadline = task->startedAt + runBudget;
    task->changed.wait_until(lock, deadline, [&] { return task->state == Task::State::done || m_cancelled; });
    // Leaving here does not stop the job. The worker's pointer keeps the task alive, and its
    // pixels stay counted until the job returns.
    if (task->state != Task::State::done) {
        task->cancelled = true;
        return m_cancelled ? Outcome::shuttingDown : Outcome::runTimeout;
    }
    // A job that a stop cancelled may still end before its caller wakes; what
    // it made was cut short, so it counts as stopped, not as done.
    if (m_cancelled && task->cancelled)
        return Outcome::shuttingDown;
    if (task->error)
        std::rethrow_exception(task->error);
    return Outcome::done;
}

std::shared_ptr<JobPool::Task> JobPool::takeRunnable()
{
    // First come, first served among jobs that need pixels: one that does not
    // fit holds back those behind it, so a large job is never starved by a
    // stream of smaller ones. Jobs without pixels pass freely.
    const qint64 free = m_pixelBudget - m_pixelsInUse;
    // A running job waiting in acquirePixels() already holds memory that it frees only by
    // finishing, so no queued job that needs pixels may overtake it.
    bool pixelsHeldBack = m_pixelWaiters > 0;
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        const qint64 pixels = (*it)->pixels;
        // With 40 pixels free and jobs of 60, 30 and 0 queued, the 60 does not fit, the 30 is held
        // back behind it although it would, and the 0 is taken.
        if (pixels == 0 || (!pixelsHeldBack && pixels <= free)) {
            std::shared_ptr<Task> task = *it;
            m_queue.erase(it);
            return task;
        }
        pixelsHeldBack = true;
    }
    return nullptr;
}

void JobPool::workerLoop()
{
    for (;;) {
        std::shared_ptr<Task> task;
        {
            std::unique_lock lock(m_mutex);
            for (;;) {
                task = takeRunnable();
                if (task || (m_stopping && m_queue.empty()))
                    break;
                m_workAvailable.wait(lock);
            }
            if (!task) {
                --m_activeWorkers;
                m_workerDone.notify_all();
                return;
            }
            task->state = Task::State::running;
            task->startedAt = std::chrono::steady_clock::now();
            if (m_cancelled)
                task->cancelled = true;
            m_pixelsInUse += task->pixels;
            m_running.push_back(task);
            task->changed.notify_all();
        }
        std::exception_ptr error;
        try {
            task->job(task->cancelled);
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(m_mutex);
            task->error = error;
            task->state = Task::State::done;
            m_pixelsInUse -= task->pixels;
            m_running.erase(std::remove(m_running.begin(), m_running.end(), task), m_running.end());
            task->changed.notify_all();
            if (task->pixels > 0) {
                m_workAvailable.notify_all();
                m_pixelsFreed.notify_all();
            }
        }
        // A conversion's pages, pictures and packages are freed by now, but
        // the allocator keeps the pages it got for them; handed back, the
        // service's memory returns to where it was after every job instead
        // of ratcheting up to each worker's largest so far.
        task.reset();
        malloc_trim(0);
    }
}

void JobPool::acquirePixels(qint64 pixels, const std::atomic<bool> &cancelled)
{
    pixels = clamped(pixels);
    if (pixels == 0)
        return;
    std::unique_lock lock(m_mutex);
    // Raised before the first wait, so takeRunnable() holds back queued pixel jobs for as long as
    // this one waits.
    ++m_pixelWaiters;
    // A cancelled job gets nothing more, even when pixels came free as it woke.
    while (cancelled.load() || m_pixelsInUse + pixels > m_pixelBudget) {
        if (cancelled.load()) {
            --m_pixelWaiters;
            // No pixels came free, but one waiter fewer may let a queued job through.
            m_workAvailable.notify_all();
            throw JobCancelled();
        }
        // The flag is set without notice (a caller's time running out), so
        // the wait is in slices.
        m_pixelsFreed.wait_for(lock, 50ms);
    }
    --m_pixelWaiters;
    m_pixelsInUse += pixels;
}

bool JobPool::tryAcquirePixels(qint64 pixels)
{
    pixels = clamped(pixels);
    if (pixels == 0)
        return true;
    std::lock_guard lock(m_mutex);
    if (m_pixelsInUse + pixels > m_pixelBudget)
        return false;
    m_pixelsInUse += pixels;
    return true;
}

// Must be given the same number as the matching acquirePixels() call.
void JobPool::releasePixels(qint64 pixels)
{
    pixels = clamped(pixels);
    if (pixels == 0)
        return;
    std::lock_guard lock(m_mutex);
    m_pixelsInUse -= pixels;
    m_pixelsFreed.notify_all();
    m_workAvailable.notify_all();
}

// Returns without waiting for the running jobs; joining the workers is left to shutdown(). The
// flag is never reset, so the pool takes no further jobs.
void JobPool::cancelAll()
{
    std::lock_guard lock(m_mutex);
    m_cancelled = true;
    for (const std::shared_ptr<Task> &task : m_queue) {
        task->cancelled = true;
        task->changed.notify_all();
    }
    m_queue.clear();
    for (const std::shared_ptr<Task> &task : m_running) {
        task->cancelled = true;
        task->changed.notify_all();
    }
    m_pixelsFreed.notify_all();
    m_workAvailable.notify_all();
}

// Can be called again: the second time no worker is active and the list is empty, so the
// destructor may follow an explicit shutdown. The mutex is released before the joins because a
// worker holds it while it signs off.
void JobPool::shutdown()
{
    {
        std::unique_lock lock(m_mutex);
        m_stopping = true;
        m_workAvailable.notify_all();
        m_workerDone.wait(lock, [&] { return m_activeWorkers == 0; });
    }
    for (QThread *thread : m_workers) {
        thread->wait();
        delete thread;
    }
    m_workers.clear();
}

// After false the pool keeps refusing jobs and its threads stay in the list, so destroying it
// would still block until the last job ends.
bool JobPool::shutdown(std::chrono::steady_clock::time_point deadline)
{
    {
        std::unique_lock lock(m_mutex);
        m_stopping = true;
        m_workAvailable.notify_all();
        if (!m_workerDone.wait_until(lock, deadline, [&] { return m_activeWorkers == 0; }))
            return false;
    }
    shutdown();
    return true;
}

int JobPool::queued() const
{
    std::lock_guard lock(m_mutex);
    return int(m_queue.size());
}

int JobPool::running() const
{
    std::lock_guard lock(m_mutex);
    return int(m_running.size());
}

qint64 JobPool::pixelsInUse() const
{
    std::lock_guard lock(m_mutex);
    return m_pixelsInUse;
}
