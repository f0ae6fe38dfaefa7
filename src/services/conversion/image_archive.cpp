/*
 * Packs images into an in-memory ZIP: names are first made unique, then paired by index with their
 * bytes and written in list order.
 */
#include "services/conversion/image_archive.h"

#include "services/archive/zip_archive.h"

#include <QSet>

namespace {

QString numbered(const QString &name, int n)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // Covers both no dot and a leading one: "page.png" becomes "page_2.png", but ".png" becomes
    // ".png_2".
    if (dot <= 0)
        return name + u'_' + QString::number(n);
    return name.left(dot) + u'_' + QString::number(n) + name.mid(dot);
}

} // namespace

QStringList uniqueEntryNames(const QStringList &names)
{
    QSet<QString> taken;
    QStringList result;
    result.reserve(names.size());
    for (const QString &name : names) {
        QString candidate = name;
        // Numbers the original name on each try, so suffixes never pile up. Names already present
        // count too: "a.png", "a_2.png", "A.png" gives "A_3.png" for the last.
        for (int n = 2; taken.contains(candidate.toCaseFolded()); ++n)
            candidate = numbered(name, n);
        taken.insert(candidate.toCaseFolded());
        result.append(candidate);
    }
    return result;
}

QByteArray zipImageEntries(const QList<ImageArchiveEntry> &entries)
{
    QStringList names;
    for (const ImageArchiveEntry &entry : entries)
        names.append(entry.name);
    names = uniqueEntryNames(names);

    // Page images are compressed already; deflating them again costs time for
    // nothing. The entries' bytes are wrapped, not copied: they outlive this call.
    QList<ZipArchiveEntry> archived;
    archived.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QByteArrayView bytes = entries[i].bytes;
        archived.append({names[i], QByteArray::fromRawData(bytes.data(), bytes.size()), false});
    }
    return writeZipArchive(archived);
}
