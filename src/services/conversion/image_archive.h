#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

struct ImageArchiveEntry {
    QString name;
    QByteArrayView bytes; // read during zipImageEntries only
};

// A ZIP archive in memory with one stored (uncompressed) regular file, mode
// 0644, per entry, in list order. Names that repeat (ignoring letter case, as extraction on many systems
// would) get "_2", "_3", … before their extension, so no page overwrites
// another when the archive is unpacked. Throws std::runtime_error when the
// archive cannot be built.
QByteArray zipImageEntries(const QList<ImageArchiveEntry> &entries);

// The names zipImageEntries gives the entries.
QStringList uniqueEntryNames(const QStringList &names);
