#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

// Writes `bytes` to `path` off the UI thread. The file is replaced only once
// everything is written, so a failed or interrupted write leaves no partial
// file (and an existing file intact). Throws std::runtime_error on failure.
QCoro::Task<void> writeFileAtomically(QString path, QByteArray bytes);

// The same, synchronously, for code already off the UI thread.
void writeFileAtomicallyNow(const QString &path, const QByteArray &bytes);
