#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <zip.h>

struct ZipEntry {
    QString name;
    QByteArray bytes;
    // The host system that wrote the entry and its Unix mode bits, which
    // decide how the file comes out when unpacked.
    quint8 system = 0;
    quint32 mode = 0;
};

// The entries of a ZIP archive in archive order, with their contents; empty
// when the archive cannot be read.
inline QList<ZipEntry> zipEntries(const QByteArray &archive)
{
    QList<ZipEntry> entries;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error);
    zip_t *zip = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!zip) {
        zip_source_free(source);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, zip_uint64_t(i), 0, &stat);
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(zip, zip_uint64_t(i), 0, &system, &attributes);
        entries.append({QString::fromUtf8(stat.name), bytes, system, attributes >> 16});
    }
    zip_discard(zip);
    return entries;
}

inline QStringList zipEntryNames(const QByteArray &archive)
{
    QStringList names;
    for (const ZipEntry &entry : zipEntries(archive))
        names.append(entry.name);
    return names;
}
