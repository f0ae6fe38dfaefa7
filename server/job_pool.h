#pragma once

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
class JobPool
{
public:
    enum class Outcome { done, queueFull, queueTimeout, runTimeout, shuttingDown };

    // The job gets a flag that turns true once its caller has stopped waiting.
    using Job = std::function<void(const std::atomic<bool> &cancelled)>;

    JobPool(int workers, int queueLength);
    ~JobPool();
    JobPool(const JobPool &) = delete;
    JobPool &operator=(const JobPool &) = delete;

    // Runs `job` on a worker (Qt objects it creates belong to that worker's
    // thread). The queue budget counts from now until a worker takes the job,
    // the run budget from then on. An exception thrown by the job is rethrown
    // here when the outcome would be `done`.
    Outcome run(Job job, std::chrono::milliseconds queueBudget, std::chrono::milliseconds runBudget);

    // Refuses new jobs, lets the running ones finish and joins the workers.
    void shutdown();

    int queued() const;

private:
    struct Task;
    void workerLoop();

    const int m_queueLength;
    mutable std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    std::deque<std::shared_ptr<Task>> m_queue;
    std::vector<QThread *> m_workers;
    bool m_stopping = false;
};
