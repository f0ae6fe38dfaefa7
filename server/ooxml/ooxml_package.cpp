/*
 * Collects named parts in memory and writes them as one zip archive, in the order they were added.
 * xmlText() prepares text for the XML in those parts.
 */
#include "server/ooxml/ooxml_package.h"

#include "server/http_error.h"

#include "services/archive/zip_archive.h"

#include <stdexcept>

// Names are not checked for duplicates, and an OpenDocument's "mimetype" has to be added first to
// come first in the archive.
void OoxmlPackage::add(const QString &name, QByteArray bytes)
{
    m_parts.append({name, std::move(bytes)});
}

QByteArray OoxmlPackage::finish() const
{
    QList<ZipArchiveEntry> entries;
    entries.reserve(m_parts.size());
    for (const Part &part : m_parts) {
        // Pictures are compressed already; an OpenDocument's "mimetype" must
        // be stored so that readers can see it without inflating.
        const bool stored = part.name.endsWith(QLatin1String(".png")) || part.name.endsWith(QLatin1String(".jpeg"))
                            || part.name == QLatin1String("mimetype");
        entries.append({part.name, part.bytes, !stored});
    }
    try {
        return writeZipArchive(entries);
    } catch (const std::runtime_error &) {
        // Turns the archive writer's error into one that can be answered to the client.
        throw HttpError(500, QStringLiteral("The server could not write the converted file."));
    }
}

QByteArray xmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // XML 1.0 forbids control characters other than tab, line feed and carriage return, even
        // escaped; one of them would make the whole part unreadable, so they are dropped.
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        switch (u) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        // Escaped so that the result also fits inside a quoted attribute, as runXml() needs for
        // font names.
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out.toUtf8();
}
