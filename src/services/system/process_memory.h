#pragma once

#include <QtGlobal>

// Resident memory (VmRSS) in bytes as the kernel reports it; -1 when it
// cannot be read (no /proc, or the process has gone).
qint64 processResidentBytes();
// The same for another process; -1 for a pid that names none (0 included,
// which QProcess reports once its child has stopped).
qint64 processResidentBytes(qint64 pid);
