// The worker pool's budgets: a full queue is refused at once, waiting for a
// worker never eats into the conversion's own time, a job over its time is
// abandoned and told so, large jobs wait for the shared pixel budget, and a
// stop cancels everything at once.

#include "server/http_error.h"
#include "server/job_pool.h"

#include <QTest>

#include <future>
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
    void largeJobWaitsInTheQueueUntilItsPixelsFit();
    void cancelAllEndsQueuedRunningAndWaitingJobs();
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

void TstJobPool::largeJobWaitsInTheQueueUntilItsPixelsFit()
{
    JobPool pool(2, 4, 100);
    HeldJob first;
    JobPool::Outcome firstOutcome{};
    std::thread running([&] { firstOutcome = pool.run(first.job(), 5s, 5s, 90); });
    QVERIFY(first.waitStarted());

    std::atomic<bool> secondRan = false;
    JobPool::Outcome secondOutcome{};
    std::thread waiting(
        [&] { secondOutcome = pool.run([&](const std::atomic<bool> &) { secondRan = true; }, 5s, 5s, 90); });
    QTRY_COMPARE(pool.queued(), 1);

    // A worker is free: a job without pixels runs on it at once, while the
    // large one still waits for the first one's pixels.
    QCOMPARE(pool.run([](const std::atomic<bool> &) {}, 5s, 5s), JobPool::Outcome::done);
    QVERIFY(!secondRan);
    QCOMPARE(pool.queued(), 1);
    QCOMPARE(pool.pixelsInUse(), 90);

    first.release();
    running.join();
    waiting.join();
    QCOMPARE(firstOutcome, JobPool::Outcome::done);
    QCOMPARE(secondOutcome, JobPool::Outcome::done);
    QVERIFY(secondRan);
    QCOMPARE(pool.pixelsInUse(), 0);
}

void TstJobPool::cancelAllEndsQueuedRunningAndWaitingJobs()
{
    JobPool pool(2, 4, 100);
    std::promise<void> holderStarted;
    std::promise<void> waiterStarted;
    auto holderSawCancel = std::make_shared<std::atomic<bool>>(false);
    auto waiterCancelled = std::make_shared<std::atomic<bool>>(false);
    auto queuedRan = std::make_shared<std::atomic<bool>>(false);
    JobPool::Outcome outcomes[3]{};

    // Holds 80 pixels until cancelled.
    std::thread holder([&, holderSawCancel] {
        outcomes[0] = pool.run(
            [&, holderSawCancel](const std::atomic<bool> &cancelled) {
                holderStarted.set_value();
                while (!cancelled)
                    std::this_thread::yield();
                *holderSawCancel = true;
            },
            60s, 60s, 80);
    });
    holderStarted.get_future().wait();
    // Finds out it needs 50 more while running, and waits for them.
    std::thread waiter([&, waiterCancelled] {
        outcomes[1] = pool.run(
            [&, waiterCancelled](const std::atomic<bool> &cancelled) {
                waiterStarted.set_value();
                try {
                    pool.acquirePixels(50, cancelled);
                } catch (const JobCancelled &) {
                    *waiterCancelled = true;
                }
            },
            60s, 60s);
    });
    waiterStarted.get_future().wait();
    // Both workers are busy: this one stays queued.
    std::thread queued([&, queuedRan] {
        outcomes[2] = pool.run([queuedRan](const std::atomic<bool> &) { *queuedRan = true; }, 60s, 60s);
    });
    QTRY_COMPARE(pool.queued(), 1);

    pool.cancelAll();
    holder.join();
    waiter.join();
    queued.join();
    for (const JobPool::Outcome outcome : outcomes)
        QCOMPARE(outcome, JobPool::Outcome::shuttingDown);
    QCOMPARE(pool.run([](const std::atomic<bool> &) {}, 1s, 1s), JobPool::Outcome::shuttingDown);
    pool.shutdown();
    QVERIFY(holderSawCancel->load());
    QVERIFY(waiterCancelled->load());
    QVERIFY(!queuedRan->load());
    QCOMPARE(pool.pixelsInUse(), 0);
}

QTEST_GUILESS_MAIN(TstJobPool)
#include "tst_job_pool.moc"
