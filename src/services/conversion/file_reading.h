#pragma once

#include "models/conversion/picked_file.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <stdexcept>

// A file could not be read in full (missing, not permitted, a folder, I/O
// error). No partial content is ever returned alongside it.
class FileReadError : public std::runtime_error
{
public:
    FileReadError(QString path, const QString &reason);
    const QString &path() const { return m_path; }
    const QString &reason() const { return m_reason; }

private:
    QString m_path;
    QString m_reason;
};

// The whole content of the file at `path`, read on a worker thread so a large
// file never stalls the interface. Throws FileReadError.
QCoro::Task<QByteArray> readPathBytes(QString path);

// The file's bytes: those it carries (even empty ones), else the content of its
// path. Throws FileReadError when the path cannot be read, and
// std::invalid_argument when the file has neither bytes nor a path.
QCoro::Task<QByteArray> readPickedFileBytes(PickedFile file);
