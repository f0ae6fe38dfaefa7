#pragma once

// Helpers the benchmarks share: running a task to its end, and the process's
// memory as the kernel and the allocator see it.

#include "services/system/process_memory.h"

#include <QByteArray>
#include <QEventLoop>
#include <QFile>

#include <qcoro/qcorotask.h>

#include <malloc.h>

#include <optional>

// Runs the task to its end in a nested event loop and returns its value.
template <typename T> T wait(QCoro::Task<T> task)
{
    std::optional<T> result;
    QEventLoop loop;
    auto run = [&]() -> QCoro::Task<> {
        result = co_await std::move(task);
        loop.quit();
    };
    auto running = run();
    if (!result)
        loop.exec();
    return *result;
}

inline void wait(QCoro::Task<> task)
{
    bool done = false;
    QEventLoop loop;
    auto run = [&]() -> QCoro::Task<> {
        co_await std::move(task);
        done = true;
        loop.quit();
    };
    auto running = run();
    if (!done)
        loop.exec();
}

// Bytes the allocator has handed out: unlike the resident size, it also grows
// when freed memory is reused.
inline qint64 heapBytes()
{
    return qint64(mallinfo2().uordblks);
}
