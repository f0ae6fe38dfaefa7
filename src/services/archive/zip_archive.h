#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct ZipArchiveEntry {
    QString name; // path inside the archive, used as given
    QByteArray bytes;
    bool deflate = false; // already-compressed data (pictures) is stored as is
};

// A ZIP archive built in memory: one regular file of mode 0644 per entry, in
// list order, names in UTF-8. Throws std::runtime_error naming the failing
// step when the archive cannot be built.
QByteArray writeZipArchive(const QList<ZipArchiveEntry> &entries);
