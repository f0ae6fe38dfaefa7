#include "server/job_pool.h"

#include <QThread>

#include <algorithm>

struct JobPool::Task {
    enum class State { queued, running, done };
    Job job;
    State state = State::queued;
    std::chrono::steady_clock::time_point startedAt;
    std::atomic<bool> cancelled{false};
    std::exception_ptr error;
    std::condition_variable changed;
};

JobPool::JobPool(int workers, int queueLength) : m_queueLength(std::max(0, queueLength))
{
    for (int i = 0; i < std::max(1, workers); ++i) {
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

JobPool::Outcome JobPool::run(Job job, std::chrono::milliseconds queueBudget, std::chrono::milliseconds runBudget)
{
    auto task = std::make_shared<Task>();
    task->job = std::move(job);

    std::unique_lock lock(m_mutex);
    if (m_stopping)
        return Outcome::shuttingDown;
    if (qsizetype(m_queue.size()) >= m_queueLength)
        return Outcome::queueFull;
    m_queue.push_back(task);
    m_workAvailable.notify_one();

    if (!task->changed.wait_for(lock, queueBudget, [&] { return task->state != Task::State::queued; })) {
        m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), task), m_queue.end());
        task->cancelled = true;
        return Outcome::queueTimeout;
    }
    const auto deadline = task->startedAt + runBudget;
    if (!task->changed.wait_until(lock, deadline, [&] { return task->state == Task::State::done; })) {
        task->cancelled = true;
        return Outcome::runTimeout;
    }
    if (task->error)
        std::rethrow_exception(task->error);
    return Outcome::done;
}

void JobPool::workerLoop()
{
    for (;;) {
        std::shared_ptr<Task> task;
        {
            std::unique_lock lock(m_mutex);
            m_workAvailable.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            task = m_queue.front();
            m_queue.pop_front();
            task->state = Task::State::running;
            task->startedAt = std::chrono::steady_clock::now();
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
            task->changed.notify_all();
        }
    }
}

void JobPool::shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping && m_workers.empty())
            return;
        m_stopping = true;
        m_workAvailable.notify_all();
    }
    for (QThread *thread : m_workers) {
        thread->wait();
        delete thread;
    }
    m_workers.clear();
}

int JobPool::queued() const
{
    std::lock_guard lock(m_mutex);
    return int(m_queue.size());
}
