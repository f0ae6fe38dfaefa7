/*
 * Cuts a multipart reply into image parts without copying the image data. parseMultipartMixed
 * checks the media type, takes the boundary from the content type, and walks from delimiter to
 * delimiter; parsePart then splits each segment into headers and content. Positions are byte
 * offsets into the one reply body, and only the header block is decoded as text.
 */
#include "services/conversion/multipart_mixed_parser.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstring>
#include <stdexcept>

namespace {

bool startsWithAsciiNoCase(QStringView text, QLatin1String prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

const char *findBytes(const char *from, const char *end, const char *pattern, size_t length)
{
    // The length test also keeps the subtraction from being used when `from` lies past `end`.
    if (from > end || size_t(end - from) < length)
        return nullptr;
    return static_cast<const char *>(memmem(from, size_t(end - from), pattern, length));
}

qsizetype trimmedLength(const char *data, qsizetype length)
{
    while (length > 0 && (data[length - 1] == '\r' || data[length - 1] == '\n'))
        --length;
    return length;
}

const QRegularExpression &fileNamePattern()
{
    // Matches only a quoted, non-empty name; otherwise the part falls back to its default name.
    // The pattern is built once and reused.
    static const QRegularExpression pattern(QStringLiteral("filename=\"([^\"]+)\""));
    return pattern;
}

// One segment of `body` (between delimiters, trailing CR/LF removed) as a
// part, or nothing when it has no header block. The part's bytes are a range
// of `body`, which the part shares.
std::optional<ConversionImagePart> parsePart(const QByteArray &body, QByteArrayView segment)
{
    const qsizetype headerLength = multipart_mixed::indexOf(segment, "\r\n\r\n", 0);
    if (headerLength < 0)
        return std::nullopt;

    std::optional<QString> fileName;
    std::optional<QString> contentType;
    const QString headers = QString::fromUtf8(segment.first(headerLength));
    // Splitting at LF leaves a CR at the end of each line, which the trim removes.
    for (QStringView rawLine : QStringView(headers).split(u'\n')) {
        const QStringView line = rawLine.trimmed();
        if (startsWithAsciiNoCase(line, QLatin1String("content-disposition:"))) {
            const QRegularExpressionMatch match = fileNamePattern().match(line);
            fileName = match.hasMatch() ? std::optional<QString>(match.captured(1)) : std::nullopt;
        } else if (startsWithAsciiNoCase(line, QLatin1String("content-type:"))) {
            // 13 is the length of "content-type:".
            contentType = line.mid(13).trimmed().toString();
        }
    }

    // Skips the four bytes of the CR LF CR LF separator, so content starts right after the blank
    // line.
    const QByteArrayView content = segment.sliced(headerLength + 4);
    // `segment` views the same memory as `body`, so the pointer difference is the content's offset
    // in the body. Passing a segment of a different buffer would make it meaningless.
    return ConversionImagePart(body, content.data() - body.constData(), content.size(),
                               fileName.value_or(QStringLiteral("page.png")),
                               contentType.value_or(QStringLiteral("application/octet-stream")));
}

} // namespace

namespace multipart_mixed {

std::optional<QString> extractBoundary(const QString &contentType)
{
    for (QStringView rawPiece : QStringView(contentType).split(u';')) {
        const QStringView piece = rawPiece.trimmed();
        if (!startsWithAsciiNoCase(piece, QLatin1String("boundary=")))
            continue;
        // 9 is the length of "boundary=".
        QStringView value = piece.mid(9).trimmed();
        // A lone quote mark both starts and ends with a quote; the size check keeps it from being
        // treated as a quoted pair.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        return value.toString();
    }
    return std::nullopt;
}

qsizetype indexOf(QByteArrayView haystack, QByteArrayView pattern, qsizetype start)
{
    if (start < 0 || start > haystack.size())
        return -1;
    if (pattern.isEmpty())
        return start;
    const char *end = haystack.constData() + haystack.size();
    const char *found = findBytes(haystack.constData() + start, end, pattern.constData(), size_t(pattern.size()));
    return found ? found - haystack.constData() : -1;
}

} // namespace multipart_mixed

QList<ConversionImagePart> parseMultipartMixed(const QByteArray &bytes, const QString &contentType)
{
    // Only this copy is lower-cased. The boundary is read from the untouched `contentType`,
    // because its letter case has to match the bytes in the body.
    const QString mediaType = contentType.section(u';', 0, 0).trimmed().toLower();
    if (mediaType != QLatin1String("multipart/mixed"))
        throw std::runtime_error(("Expected multipart/mixed, got " + contentType).toStdString());

    const std::optional<QString> boundary = multipart_mixed::extractBoundary(contentType);
    if (!boundary || boundary->isEmpty())
        throw std::runtime_error("multipart/mixed response missing boundary");

    // A non-empty boundary makes this at least three bytes long, so the search below moves forward
    // on every round.
    const QByteArray delimiter = "--" + boundary->toUtf8();
    const QByteArray closing = delimiter + "--";
    const char *const data = bytes.constData();
    const qsizetype size = bytes.size();

    QList<ConversionImagePart> parts;
    qsizetype at = multipart_mixed::indexOf(bytes, delimiter, 0); // the preamble is ignored
    // For "--B", CR LF, "X", CR LF, "--B--": `at` is 0, `after` 3, `start` 5 and `next` 8, and the
    // three-byte segment is trimmed to "X". The last delimiter, at 8, leaves just "--", which has
    // no header block and so yields no part.
    while (at >= 0) {
        const qsizetype after = at + delimiter.size();
        qsizetype start = after;
        if (after + 1 < size && data[after] == '\r' && data[after + 1] == '\n')
            start = after + 2;
        else if (after < size && data[after] == '\n')
            start = after + 1;

        const qsizetype next = multipart_mixed::indexOf(bytes, delimiter, start);
        // Without a further delimiter the segment runs to the end of the body, so a reply lacking
        // its closing delimiter still gives its last part.
        const qsizetype end = next >= 0 ? next : size;
        if (start < end) {
            const QByteArrayView segment(data + start, trimmedLength(data + start, end - start));
            if (!segment.isEmpty() && segment != QByteArrayView(closing)) {
                if (std::optional<ConversionImagePart> part = parsePart(bytes, segment))
                    parts.append(std::move(*part));
            }
        }
        at = next;
    }
    return parts;
}
