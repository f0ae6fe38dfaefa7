#pragma once

// Helpers the benchmarks share: running a task to its end, and the process's
// memory as the kernel and the allocator see it.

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

// The resident set size (VmRSS), or -1 when it cannot be read.
inline qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// Bytes the allocator has handed out: unlike the resident size, it also grows
// when freed memory is reused.
inline qint64 heapBytes()
{
    return qint64(mallinfo2().uordblks);
}
