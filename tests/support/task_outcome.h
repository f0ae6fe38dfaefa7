#pragma once

#include <QEventLoop>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

// Runs a task to its end in a nested event loop and keeps its value or its
// exception (QCoro::waitFor never returns when the task throws).
template <typename T> struct TaskOutcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool finished = false;

    // The exception's what(), or "" when the task did not throw.
    std::string errorText() const
    {
        if (!error)
            return {};
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            return e.what();
        } catch (...) {
            return "unknown exception";
        }
    }

    // The thrown exception as E, or nothing when it is not an E.
    template <typename E> std::optional<E> errorAs() const
    {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E &e) {
            return e;
        } catch (...) {
            return std::nullopt;
        }
    }
};

template <> struct TaskOutcome<void> : TaskOutcome<bool> {};

namespace task_outcome_detail {

template <typename T>
QCoro::Task<> collect(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome, std::shared_ptr<QEventLoop> loop)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value = true;
        } else {
            outcome->value = co_await std::move(task);
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->finished = true;
    loop->quit();
}

} // namespace task_outcome_detail

// Gives up after `timeoutMs` (finished stays false). The task keeps running
// then; it only ever touches shared state, so a late end is harmless.
template <typename T> TaskOutcome<T> runTask(QCoro::Task<T> task, int timeoutMs = 20000)
{
    auto outcome = std::make_shared<TaskOutcome<T>>();
    auto loop = std::make_shared<QEventLoop>();
    task_outcome_detail::collect<T>(std::move(task), outcome, loop);
    if (!outcome->finished) {
        QTimer::singleShot(timeoutMs, loop.get(), &QEventLoop::quit);
        loop->exec();
    }
    return *outcome;
}
