#pragma once

#include <QFuture>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>
#include <QCoroTask>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// The app's one way to run work off the UI thread (the rasteriser keeps its own
// thread because its engine must not be used from two threads at once).
//
// runInBackground(function, args...) calls function(args...) on Qt's global
// thread pool. The future holds its result, or the exception it threw, whatever
// its type: `co_await future` (QCoro) and QFuture::result() rethrow the very
// exception, not a wrapper. Arguments are copied or moved into the job, which
// must own everything it touches: the caller may be gone when it ends.
//
// In a coroutine, keep the future in a named variable and await that: GCC 12 can
// destroy temporaries (closures, say) of a co_await expression twice.
template <typename F, typename... Args>
auto runInBackground(F function, Args... args) -> QFuture<std::invoke_result_t<F &, Args &...>>
{
    using R = std::invoke_result_t<F &, Args &...>;
    return QtConcurrent::run(
        [function = std::move(function), ... args = std::move(args)](QPromise<R> &promise) mutable {
            try {
                if constexpr (std::is_void_v<R>)
                    std::invoke(function, args...);
                else
                    promise.addResult(std::invoke(function, args...));
            } catch (...) {
                promise.setException(std::current_exception());
            }
        });
}

// A future as a task, for interfaces that hand out tasks.
template <typename T> QCoro::Task<T> awaitedFuture(QFuture<T> future)
{
    if constexpr (std::is_void_v<T>) {
        co_await future;
    } else {
        T value = co_await future;
        co_return value;
    }
}
