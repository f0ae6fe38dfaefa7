#pragma once

#include <QThread>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorothread.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace worker_thread_detail {

template <typename R> struct Outcome {
    std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> value{};
    std::exception_ptr error;
};

// Takes only shared pointers: GCC 12 mishandles closures passed by value into
// coroutines (their captures are released twice).
template <typename R> QCoro::Task<R> awaitWorker(std::shared_ptr<QThread> thread, std::shared_ptr<Outcome<R>> outcome)
{
    co_await qCoro(thread.get()).waitForFinished();
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<R>)
        co_return std::move(*outcome->value);
}

} // namespace worker_thread_detail

// Runs `work` on a thread of its own and resumes the caller on its thread when
// it is done, with its result or its exception. `work` must own everything it
// touches (capture by value): the caller may be gone by the time it ends.
template <typename F> QCoro::Task<std::invoke_result_t<F>> runOnWorkerThread(F work)
{
    using R = std::invoke_result_t<F>;
    auto outcome = std::make_shared<worker_thread_detail::Outcome<R>>();
    std::shared_ptr<QThread> thread(QThread::create([outcome, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<R>)
                work();
            else
                outcome->value = work();
        } catch (...) {
            outcome->error = std::current_exception();
        }
    }));
    thread->start();
    return worker_thread_detail::awaitWorker<R>(std::move(thread), std::move(outcome));
}
