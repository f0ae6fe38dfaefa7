/*
 * Tells what kind of file some bytes are from their content alone, without a file name.
 * sniffContent() compares fixed signatures at the start, passes ZIP archives to sniffZip() for a
 * closer look and falls back to `unknown`. The remaining functions sort the resulting kind into
 * groups or give it a readable label. No state is kept between calls.
 */
#include "server/content_sniffer.h"

#include <cstring>

namespace {

bool startsWith(const QByteArray &bytes, const char *magic, qsizetype length, qsizetype offset = 0)
{
    // The size test comes first so that memcmp() never reads past the end of a short file.
    return bytes.size() >= offset + length && std::memcmp(bytes.constData() + offset, magic, size_t(length)) == 0;
}

// OOXML and ODF files are ZIP archives; the part names in the local file
// headers tell them apart without inflating anything.
ContentKind sniffZip(const QByteArray &bytes)
{
    // ODF puts an uncompressed entry named "mimetype" first, so its name and its content stand
    // next to each other in the raw bytes.
    const QByteArray head = bytes.left(64 * 1024);
    if (head.contains("mimetypeapplication/vnd.oasis.opendocument."))
        return ContentKind::openDocument;
    // Every OOXML package has this part; an ordinary ZIP without it stays unknown.
    if (!bytes.contains("[Content_Types].xml"))
        return ContentKind::unknown;
    if (bytes.contains("word/document.xml") || bytes.contains("word/_rels"))
        return ContentKind::wordDocument;
    if (bytes.contains("xl/workbook.xml") || bytes.contains("xl/_rels"))
        return ContentKind::spreadsheet;
    if (bytes.contains("ppt/presentation.xml") || bytes.contains("ppt/_rels"))
        return ContentKind::presentation;
    return ContentKind::unknown;
}

} // namespace

ContentKind sniffContent(const QByteArray &bytes)
{
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n", 8))
        return ContentKind::png;
    if (startsWith(bytes, "\xff\xd8\xff", 3))
        return ContentKind::jpeg;
    if (startsWith(bytes, "GIF87a", 6) || startsWith(bytes, "GIF89a", 6))
        return ContentKind::gif;
    // Plain text can begin with "BM" too, so a file of 26 bytes or fewer is not taken for a
    // bitmap.
    if (startsWith(bytes, "BM", 2) && bytes.size() > 26)
        return ContentKind::bmp;
    // WAV and AVI files also begin with "RIFF". The four bytes after it hold a size, so the format
    // name is at offset 8.
    if (startsWith(bytes, "RIFF", 4) && startsWith(bytes, "WEBP", 4, 8))
        return ContentKind::webp;
    // Little-endian and big-endian TIFF. Both signatures contain a zero byte, which is why the
    // length is passed instead of measured.
    if (startsWith(bytes, "II*\0", 4) || startsWith(bytes, "MM\0*", 4))
        return ContentKind::tiff;
    if (startsWith(bytes, "PK\x03\x04", 4))
        return sniffZip(bytes);
    // Older Word, Excel and PowerPoint files share this container, and they are not told apart
    // here.
    if (startsWith(bytes, "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8))
        return ContentKind::legacyOffice;
    // Readers accept a PDF header anywhere in the first kilobyte.
    if (bytes.left(1024).contains("%PDF-"))
        return ContentKind::pdf;
    return ContentKind::unknown;
}

bool isImage(ContentKind kind)
{
    switch (kind) {
    case ContentKind::png:
    case ContentKind::jpeg:
    case ContentKind::gif:
    case ContentKind::bmp:
    case ContentKind::webp:
    case ContentKind::tiff:
        return true;
    // A kind added later counts as no image until it is listed above.
    default:
        return false;
    }
}

// Covers OpenDocument and the older formats as well as OOXML; PDF is not included.
bool isOfficeDocument(ContentKind kind)
{
    switch (kind) {
    case ContentKind::wordDocument:
    case ContentKind::spreadsheet:
    case ContentKind::presentation:
    case ContentKind::openDocument:
    case ContentKind::legacyOffice:
        return true;
    default:
        return false;
    }
}

QString describeContent(ContentKind kind)
{
    switch (kind) {
    case ContentKind::unknown:
        return QStringLiteral("file of an unknown type");
    case ContentKind::pdf:
        return QStringLiteral("PDF document");
    case ContentKind::png:
        return QStringLiteral("PNG image");
    case ContentKind::jpeg:
        return QStringLiteral("JPEG image");
    case ContentKind::gif:
        return QStringLiteral("GIF image");
    case ContentKind::bmp:
        return QStringLiteral("BMP image");
    case ContentKind::webp:
        return QStringLiteral("WebP image");
    case ContentKind::tiff:
        return QStringLiteral("TIFF image");
    case ContentKind::wordDocument:
        return QStringLiteral("Word document");
    case ContentKind::spreadsheet:
        return QStringLiteral("Excel workbook");
    case ContentKind::presentation:
        return QStringLiteral("PowerPoint presentation");
    case ContentKind::openDocument:
        return QStringLiteral("OpenDocument file");
    case ContentKind::legacyOffice:
        return QStringLiteral("legacy Office document");
    }
    // The switch has no default, so compilers can warn about a kind without a label; a value
    // outside the enum gives an empty string.
    return {};
}
