/*
 * Reads a process's resident memory from its /proc status file, giving -1 when the file won't open
 * or has no VmRSS line.
 */
#include "services/system/process_memory.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace {

qint64 residentBytesIn(const QString &statusPath)
{
    QFile status(statusPath);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // "VmRSS:   1234 kB" yields 1234, times 1024 is 1263616 bytes.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

} // namespace

qint64 processResidentBytes()
{
    return residentBytesIn(QStringLiteral("/proc/self/status"));
}

qint64 processResidentBytes(qint64 pid)
{
    return pid > 0 ? residentBytesIn(QStringLiteral("/proc/%1/status").arg(pid)) : -1;
}
