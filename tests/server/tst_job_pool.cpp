// The worker pool's budgets: a full queue is refused at once, waiting for a
// worker never eats into the conversion's own time, and a job over its time is
// abandoned and told so.

#include "server/job_pool.h"

#include <QTest>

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

QTEST_GUILESS_MAIN(TstJobPool)
#include "tst_job_pool.moc"
