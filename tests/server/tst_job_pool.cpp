// The worker pool's budgets: a full queue is refused at once, waiting for a
// worker never eats into the conversion's own time, a job over its time is
// abandoned and told so, large jobs wait for the shared pixel budget, and a
// stop cancels everything at once.

#include "server/http_error.h"
#include "server/job_pool.h"

#include <QTest>

#include <future>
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

void TstJobPool::queueWaitDoesNotCountAgainstRunTime()
{
    JobPool pool(1, 4);
    std::thread slow([&] { pool.run([](const std::atomic<bool> &) { std::this_thread::sleep_for(400ms); }, 5s, 5s); });
    std::this_thread::sleep_for(50ms);
    // Waits ~350 ms for the worker, then needs only a moment of its 150 ms.
    const auto outcome = pool.run([](const std::atomic<bool> &) { std::this_thread::sleep_for(10ms); }, 5s, 150ms);
    slow.join();
    QCOMPARE(outcome, JobPool::Outcome::done);
}

void TstJobPool::fullQueueIsRefused()
{
    JobPool pool(1, 1);
    std::atomic<bool> release = false;
    const auto blocker = [&](const std::atomic<bool> &) {
        while (!release)
            std::this_thread::sleep_for(5ms);
    };
    std::thread running([&] { pool.run(blocker, 5s, 5s); });
    while (pool.queued() != 0)
        std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(20ms);
    std::thread waiting([&] { pool.run(blocker, 5s, 5s); });
    while (pool.queued() != 1)
        std::this_thread::sleep_for(1ms);

    QCOMPARE(pool.run([](const std::atomic<bool> &) {}, 5s, 5s), JobPool::Outcome::queueFull);
    release = true;
    running.join();
    waiting.join();
}

void TstJobPool::slowJobTimesOutAndIsCancelled()
{
    JobPool pool(1, 1);
    auto sawCancel = std::make_shared<std::atomic<bool>>(false);
    const auto outcome = pool.run(
        [sawCancel](const std::atomic<bool> &cancelled) {
            const auto until = std::chrono::steady_clock::now() + 3s;
            while (!cancelled && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(5ms);
            *sawCancel = cancelled.load();
        },
        5s, 100ms);
    QCOMPARE(outcome, JobPool::Outcome::runTimeout);
    pool.shutdown(); // waits for the abandoned job
    QVERIFY(sawCancel->load());
}

void TstJobPool::queueTimeoutWithdrawsTheJob()
{
    JobPool pool(1, 2);
    std::thread slow([&] { pool.run([](const std::atomic<bool> &) { std::this_thread::sleep_for(300ms); }, 5s, 5s); });
    std::this_thread::sleep_for(50ms);
    auto ran = std::make_shared<std::atomic<bool>>(false);
    const auto outcome = pool.run([ran](const std::atomic<bool> &) { *ran = true; }, 50ms, 5s);
    slow.join();
    pool.shutdown();
    QCOMPARE(outcome, JobPool::Outcome::queueTimeout);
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
    std::promise<void> firstStarted;
    std::promise<void> releaseFirst;
    std::shared_future<void> released = releaseFirst.get_future().share();
    JobPool::Outcome firstOutcome{};
    std::thread first([&] {
        firstOutcome = pool.run(
            [&](const std::atomic<bool> &) {
                firstStarted.set_value();
                released.wait();
            },
            5s, 5s, 90);
    });
    firstStarted.get_future().wait();

    std::atomic<bool> secondRan = false;
    JobPool::Outcome secondOutcome{};
    std::thread second(
        [&] { secondOutcome = pool.run([&](const std::atomic<bool> &) { secondRan = true; }, 5s, 5s, 90); });
    QTRY_COMPARE(pool.queued(), 1);

    // A worker is free: a job without pixels runs on it at once, while the
    // large one still waits for the first one's pixels.
    QCOMPARE(pool.run([](const std::atomic<bool> &) {}, 5s, 5s), JobPool::Outcome::done);
    QVERIFY(!secondRan);
    QCOMPARE(pool.queued(), 1);
    QCOMPARE(pool.pixelsInUse(), 90);

    releaseFirst.set_value();
    first.join();
    second.join();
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
