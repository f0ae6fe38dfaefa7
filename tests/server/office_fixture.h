/*
 * Helpers that build small office documents as bytes and read back what a conversion returns. The
 * builders wrap caller-supplied body XML in the minimum set of parts and hand them to `package`,
 * which turns them into a ZIP in memory. The readers go the other way, from ZIP or PDF bytes to
 * part bytes, names or plain text that a test can compare. For text recognition, `scannedText`
 * draws a page image, and `squeezed` and `editDistance` measure how close the recognised text
 * comes. The functions keep no state between calls.
 */
#pragma once
// Shared by the document tests: a server with a warm office, readers for the
// files it returns (ZIP parts, PDF text) and fixture documents.

#include "server_fixture.h"

#include "server/ooxml/ooxml_package.h"

#include <QProcess>
#include <QRegularExpression>

#include <zip.h>

namespace fixture {

// Host, port and scratch directory are left alone here, because `TestServer` overwrites them in
// its own copy of the options.
inline ServerOptions officeOptions()
{
    ServerOptions options;
    options.office.instances = 1;
    options.officeWarmUp = true;
    return options;
}

// The part `name` of a ZIP package; empty when it is missing.
inline QByteArray zipPart(const QByteArray &zip, const char *name)
{
    // An archive that fails to open gives the same empty result as a missing part, so a test that
    // expects a part to be absent should also check that the package opens.
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer: it reads straight from `zip`, which has to stay
    // alive and unchanged until the archive is discarded.
    zip_source_t *source = zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &error);
    // ZIP_CHECKCONS adds stricter consistency checks, so a package with contradictory headers
    // counts as unreadable.
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        // A successful open hands the source over to the archive; after a failed one it still
        // belongs to the caller and must be freed here.
        if (source)
            zip_source_free(source);
        return {};
    }
    QByteArray out;
    zip_stat_t stat;
    if (zip_stat(archive, name, 0, &stat) == 0) {
        zip_file_t *file = zip_fopen(archive, name, 0);
        // `stat.size` is the uncompressed size, so one read can fill the whole buffer.
        out.resize(qsizetype(stat.size));
        zip_fread(file, out.data(), stat.size);
        zip_fclose(file);
    }
    // Discarding closes the archive without writing anything back, and releases the source with
    // it.
    zip_discard(archive);
    return out;
}

inline QStringList zipNames(const QByteArray &zip)
{
    // Opens the archive as `zipPart` does, with the same ownership of the source, but without the
    // extra consistency checks. An empty list means either no entries or an unreadable archive.
    QStringList names;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &error);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        if (source)
            zip_source_free(source);
        return {};
    }
    // Names come in index order, so a test can also check which part is first.
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.append(QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0)));
    zip_discard(archive);
    return names;
}

// The PDF's text as the system's PDF text tool reads it, white space collapsed.
inline QString pdfText(const QByteArray &pdf)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("in.pdf")));
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    // Closing flushes buffered bytes to disk; the other process could otherwise read a truncated
    // file.
    file.close();
    QProcess process;
    // The final "-" sends the text to standard output, where it is collected below. If the tool is
    // not installed, the result is an empty string.
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file.fileName(), QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// Text of an XML part without its markup, runs separated by spaces.
inline QString xmlWords(const QByteArray &xml)
{
    QString text = QString::fromUtf8(xml);
    // A tag becomes a space rather than nothing, so `<t>one</t><t>two</t>` reads "one two". A word
    // split over two runs therefore comes out as two words.
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    // Only the ampersand is decoded; other entities such as `&lt;` stay as written.
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text.simplified();
}

// Parts are added in list order, which matters to formats that expect a certain part first.
inline QByteArray package(const QList<std::pair<QString, QByteArray>> &parts)
{
    OoxmlPackage zip;
    for (const auto &[name, bytes] : parts)
        zip.add(name, bytes);
    return zip.finish();
}

// A text document (.odt) whose body is `bodyXml`.
inline QByteArray openDocumentText(const QByteArray &bodyXml)
{
    // `bodyXml` goes in unescaped, so it must be well-formed and use only the prefixes declared
    // here: office, text, draw, xlink and svg.
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
        " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
        " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
        " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\">"
        "<office:body><office:text>"
        + bodyXml + "</office:text></office:body></office:document-content>";
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    // OpenDocument wants `mimetype` as the first entry, so that the type can be recognised from
    // the start of the file.
    return package({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
                    {QStringLiteral("META-INF/manifest.xml"), manifest},
                    {QStringLiteral("content.xml"), content}});
}

// A word-processing document (.docx) whose body is `bodyXml`, with extra
// relationships (`relsXml`) for it.
inline QByteArray wordDocument(const QByteArray &bodyXml, const QByteArray &relsXml = {})
{
    // The override is what marks the main part as a Word document; by its extension alone it would
    // be generic XML.
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    // Readers find the main part through this relationship, so its target must match the part name
    // used in the package below.
    const QByteArray rootRels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                                "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                "<Relationship Id=\"rId1\" "
                                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                                "officeDocument\" Target=\"word/document.xml\"/></Relationships>";
    const QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
                                "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
                                " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
                                " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
                                " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                                " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>"
                                + bodyXml + "</w:body></w:document>";
    // Ids used in `bodyXml` (such as `r:id`) resolve against this part. They are separate from
    // those in `rootRels`, so `relsXml` may use rId1 again.
    const QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            + relsXml + "</Relationships>";
    return package({{QStringLiteral("[Content_Types].xml"), types},
                    {QStringLiteral("_rels/.rels"), rootRels},
                    {QStringLiteral("word/document.xml"), document},
                    {QStringLiteral("word/_rels/document.xml.rels"), rels}});
}

// `text` without white space, for comparing recognised text.
inline QString squeezed(const QString &text)
{
    QString out = text;
    out.remove(QRegularExpression(QStringLiteral("\\s")));
    return out;
}

// Edit distance, for judging recognised text.
inline int editDistance(const QString &a, const QString &b)
{
    // One row of the Levenshtein table is enough: after round i, `row[j]` is the distance between
    // the first i characters of `a` and the first j of `b`. It starts as the row for an empty `a`,
    // where j insertions are needed.
    std::vector<int> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // Holds the previous round's value for j - 1, which the loop is about to overwrite.
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int up = row[size_t(j)];
            // The cheapest of deleting, inserting, or matching/replacing a character. For "ab"
            // against "b" the row goes from 0 1 to 1 1 to 2 1, so the distance is 1.
            row[size_t(j)] = std::min({up + 1, row[size_t(j - 1)] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[size_t(b.size())];
}

// Lines of text drawn black on white at 300 dpi, 12 pt, as a scanner would
// give them.
inline QImage scannedText(const QStringList &lines)
{
    // 2480 pixels at 300 dpi are about 210 mm, the width of A4. The height grows by 90 pixels a
    // line: three lines give 470.
    QImage image(2480, 200 + int(lines.size()) * 90, QImage::Format_RGB32);
    image.fill(Qt::white);
    // 300 dots per inch divided by 0.0254 metres per inch is about 11811.
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    // 12 pt at 300 dpi is 12 / 72 * 300 = 50 pixels. Setting pixels keeps the size independent of
    // the resolution the painter assumes.
    font.setPixelSize(50);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Baselines lie at 150, 240, 330 and so on. Text is not wrapped, so an overlong line runs off
    // the right edge.
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QPointF(150, 150 + double(i) * 90), lines[i]);
    // The painter has to let go of the image before it is handed to the caller.
    painter.end();
    return image;
}

} // namespace fixture
