// The worker pool's budgets: a full queue is refused at once, waiting for a
// worker never eats into the conversion's own time, and a job over its time is
// abandoned and told so.

#include "server/job_pool.h"

#include <QTest>

#include <semaphore>
#include <thread>

using namespace std::chrono_literals;

class TstJobPool : public QObject
{
    Q_OBJECT

private slots:
    void queueWaitDoesNotCountAgainstRunTime();
    void fullQueueIsRefused();
    void slowJobTimesOutAndIsCancelled();
    void queueTimeoutWithdrawsTheJob();
    void jobExceptionsReachTheCaller();
};

namespace {

// A job that holds its worker until the test lets it go.
class HeldJob
{
public:
    JobPool::Job job()
    {
        return [this](const std::atomic<bool> &cancelled) {
            m_started.release();
            m_release.acquire();
            m_sawCancel = cancelled.load();
        };
    }
    bool waitStarted() { return m_started.try_acquire_for(10s); }
    void release() { m_release.release(); }
    // Whether the job's caller had given up by the time the job was let go.
    bool sawCancel() const { return m_sawCancel; }

private:
    std::binary_semaphore m_started{0};
    std::binary_semaphore m_release{0};
    std::atomic<bool> m_sawCancel = false;
};

} // namespace

void TstJobPool::queueWaitDoesNotCountAgainstRunTime()
{
    constexpr auto runBudget = 500ms;
    JobPool pool(1, 4);
    HeldJob first;
    std::thread running([&] { pool.run(first.job(), 5s, 5s); });
    QVERIFY(first.waitStarted());

    // The second job waits in the queue for longer than its whole run budget.
    std::thread releaser([&] {
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        while (pool.queued() != 1 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        std::this_thread::sleep_for(2 * runBudget); // the wait itself, not a hand-over
        first.release();
    });
    const auto outcome = pool.run([](const std::atomic<bool> &) {}, 10s, runBudget);
    releaser.join();
    running.join();
    QCOMPARE(outcome, JobPool::Outcome::done);
}

void TstJobPool::fullQueueIsRefused()
{
    JobPool pool(1, 1);
    HeldJob first;
    HeldJob second;
    std::thread running([&] { pool.run(first.job(), 5s, 5s); });
    QVERIFY(first.waitStarted());
    std::thread waiting([&] { pool.run(second.job(), 10s, 5s); });
    const bool secondQueued = QTest::qWaitFor([&] { return pool.queued() == 1; }, 10000);

    const auto outcome = pool.run([](const std::atomic<bool> &) {}, 5s, 5s);
    first.release();
    second.release();
    running.join();
    waiting.join();
    QVERIFY(secondQueued);
    QCOMPARE(outcome, JobPool::Outcome::queueFull);
}

void TstJobPool::slowJobTimesOutAndIsCancelled()
{
    JobPool pool(1, 1);
    HeldJob slow;
    QCOMPARE(pool.run(slow.job(), 5s, 100ms), JobPool::Outcome::runTimeout);
    slow.release();
    pool.shutdown(); // waits for the abandoned job
    QVERIFY(slow.sawCancel());
}

void TstJobPool::queueTimeoutWithdrawsTheJob()
{
    JobPool pool(1, 2);
    HeldJob first;
    std::thread running([&] { pool.run(first.job(), 5s, 5s); });
    QVERIFY(first.waitStarted());
    auto ran = std::make_shared<std::atomic<bool>>(false);
    const auto outcome = pool.run([ran](const std::atomic<bool> &) { *ran = true; }, 50ms, 5s);
    const int leftInQueue = pool.queued();
    first.release();
    running.join();
    pool.shutdown();
    QCOMPARE(outcome, JobPool::Outcome::queueTimeout);
    QCOMPARE(leftInQueue, 0);
    QVERIFY(!ran->load());
}

void TstJobPool::jobExceptionsReachTheCaller()
{
    JobPool pool(2, 2);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             pool.run([](const std::atomic<bool> &) { throw std::runtime_error("boom"); }, 1s, 1s));
    QCOMPARE(pool.run([](const std::atomic<bool> &) {}, 1s, 1s), JobPool::Outcome::done);
}

QTEST_GUILESS_MAIN(TstJobPool)
#include "tst_job_pool.moc"
