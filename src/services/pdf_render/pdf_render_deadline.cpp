#include "services/pdf_render/pdf_rasterizer.h"

#include <QPromise>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// One thread that runs calls when their time has come. It lives as long as
// the process (never destroyed, so that nothing at exit waits for it).
class Watchdog
{
public:
    static Watchdog &instance()
    {
        static Watchdog *const watchdog = new Watchdog;
        return *watchdog;
    }

    void at(std::chrono::steady_clock::time_point when, std::function<void()> call)
    {
        {
            std::lock_guard lock(m_mutex);
            m_due.emplace(when, std::move(call));
        }
        m_wake.notify_one();
    }

private:
    Watchdog()
    {
        std::thread([this] { run(); }).detach();
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_due.empty()) {
                m_wake.wait(lock);
                continue;
            }
            const auto first = m_due.begin();
            if (m_wake.wait_until(lock, first->first) == std::cv_status::no_timeout
                && std::chrono::steady_clock::now() < first->first)
                continue; // woken by a new entry: look again
            std::function<void()> call = std::move(first->second);
            m_due.erase(first);
            lock.unlock();
            call();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> m_due;
};

struct Race {
    QPromise<QImage> promise;
    std::atomic<bool> settled = false;
};

} // namespace

QFuture<QImage> withRenderDeadline(QFuture<QImage> render, std::chrono::milliseconds deadline)
{
    auto race = std::make_shared<Race>();
    race->promise.start();
    QFuture<QImage> result = race->promise.future();
    render.then(QtFuture::Launch::Sync, [race](QFuture<QImage> done) {
        if (race->settled.exchange(true))
            return;
        try {
            race->promise.addResult(done.result());
        } catch (...) {
            race->promise.setException(std::current_exception());
        }
        race->promise.finish();
    });
    // The watchdog must not keep the race: its promise holds the finished
    // picture, which would then live until the deadline instead of as long
    // as its caller wants it (a service converting page after page kept
    // every page it drew for 30 s, gigabytes of them).
    Watchdog::instance().at(std::chrono::steady_clock::now() + deadline, [weak = std::weak_ptr<Race>(race)] {
        const std::shared_ptr<Race> race = weak.lock();
        if (!race || race->settled.exchange(true))
            return;
        race->promise.addResult(QImage());
        race->promise.finish();
    });
    return result;
}
