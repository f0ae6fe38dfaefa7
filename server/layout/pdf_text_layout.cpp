/*
 * Reads a PDF into pages of blocks, lines and words in points, combining two command-line tools,
 * the glyph gaps and text recognition. The text layer comes first: one tool gives the words, the
 * gaps split those it joined, and a second tool's report adds font size, weight and family. The
 * reports are matched by page index, so each reader adds an entry for a page even when it is
 * empty. A page left without text is then rendered and recognised, while the others may gain a
 * background or pictures. Losing the words is an error; losing styles or glyph gaps only makes the
 * result plainer.
 */
#include "server/layout/pdf_text_layout.h"

#include "server/child_process.h"
#include "server/layout/page_artwork.h"
#include "server/layout/pdf_glyph_gaps.h"
#include "server/ocr/ocr_engine.h"
#include "server/pdf_input.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <optional>

namespace {

// PDF points are 1/72 inch, so rendering scales by 300 / 72: a page of 612 by 792 points becomes
// about 2550 by 3300 pixels.
constexpr double ocrDpi = 300.0;
// Applies to each run of a tool separately, so a PDF that needs both may take twice as long.
constexpr std::chrono::minutes toolLimit{10};

// The tool gives two corners where QRectF wants a width and height: xMin 72 and xMax 100 make a
// box 28 wide. A missing attribute reads as 0.
QRectF boxOf(const QXmlStreamAttributes &a)
{
    const double left = a.value(QLatin1String("xMin")).toDouble();
    const double top = a.value(QLatin1String("yMin")).toDouble();
    return QRectF(left, top, a.value(QLatin1String("xMax")).toDouble() - left,
                  a.value(QLatin1String("yMax")).toDouble() - top);
}

// The tools' markup as text a reader accepts. They copy a font's codes
// for control characters (a symbol font's bullets, a box-drawing face)
// into the markup unescaped; XML forbids them, and a strict reader would
// stop at the first and lose every word after it, on that page and all
// later ones. Such characters show nothing, so they are dropped.
QString readableMarkup(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        // Tab, line feed and carriage return are the only characters below 0x20 that XML 1.0
        // allows.
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF;
    });
    return text;
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The box is in points at zoom 1, so it can be compared with the word boxes without scaling.
struct StyledFragment {
    QRectF box;
    double size;
    bool bold;
    bool italic;
    QString family;
};

// "ABCDEF+DejaVuSans-BoldOblique" -> "DejaVuSans": the subset tag and the
// style are not part of the family.
QString familyOf(const QString &fontName)
{
    // The last section is the whole name when there is no plus sign.
    QString name = fontName.section(QLatin1Char('+'), -1);
    // A style word counts only after a hyphen or comma, so "BookAntiqua" keeps its name, while
    // "Arial-BoldMT" loses everything from the hyphen. The second alternative takes a bare ending:
    // "TimesNewRomanPSMT" becomes "TimesNewRoman".
    static const QRegularExpression style(
        QStringLiteral("[-,](Bold|Italic|Oblique|Regular|Roman|Book|Medium|Light|Semibold|Black|BoldItalic|"
                       "BoldOblique|It|MT)+.*$|(PS)?MT$"),
        QRegularExpression::CaseInsensitiveOption);
    name.remove(style);
    return name.trimmed();
}

// Runs of text in one font per page, with the font's size and weight, as
// the system's PDF-to-markup tool reports them (at zoom 1, in points). An
// unreadable report leaves the pages it did not reach without styles.
QList<QList<StyledFragment>> styledFragments(const QString &path, ConversionJob &job)
{
    int exitCode = -1;
    const QByteArray xml =
        runTool({QStringLiteral("pdftohtml"), QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-q"),
                 QStringLiteral("-zoom"), QStringLiteral("1"), QStringLiteral("-stdout"), path},
                toolLimit, job.cancelledFlag(), &exitCode);
    QList<QList<StyledFragment>> pages;
    // An empty list is a valid answer here: the caller then styles no page and the words are still
    // returned.
    if (exitCode != 0)
        return pages;
    struct Font {
        double size;
        bool bold;
        bool italic;
        QString family;
    };
    // Kept across pages, so text can refer to a font declared on an earlier page.
    QMap<QString, Font> fonts;
    QXmlStreamReader reader(readableMarkup(xml));
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = reader.name();
        const QXmlStreamAttributes a = reader.attributes();
        if (name == QLatin1String("page")) {
            // Added before any text is seen, so that the list index stays the page index even for
            // pages without text.
            pages.append(QList<StyledFragment>());
        } else if (name == QLatin1String("fontspec")) {
            const QString family = a.value(QLatin1String("family")).toString();
            fonts.insert(a.value(QLatin1String("id")).toString(),
                         {a.value(QLatin1String("size")).toDouble(),
                          family.contains(QLatin1String("Bold"), Qt::CaseInsensitive),
                          family.contains(QLatin1String("Italic"), Qt::CaseInsensitive)
                              || family.contains(QLatin1String("Oblique"), Qt::CaseInsensitive),
                          familyOf(family)});
        } else if (name == QLatin1String("text") && !pages.isEmpty()) {
            // A font id that was not declared gives size 0, which drops the fragment below.
            const Font font = fonts.value(a.value(QLatin1String("font")).toString(), Font{0, false, false, {}});
            const QRectF box(a.value(QLatin1String("left")).toDouble(), a.value(QLatin1String("top")).toDouble(),
                             a.value(QLatin1String("width")).toDouble(), a.value(QLatin1String("height")).toDouble());
            // Starts from what the font's name says; the markup can add bold or italic but not
            // take it away. One <b> anywhere inside marks the whole fragment.
            bool bold = font.bold;
            bool italic = font.italic;
            // <b> and <i> inside the text mark what the tool took for bold or italic.
            while (!reader.atEnd()) {
                const QXmlStreamReader::TokenType token = reader.readNext();
                // Closing tags of nested elements pass by; only the end of the text element itself
                // hands back to the outer loop.
                if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("text"))
                    break;
                if (token == QXmlStreamReader::StartElement) {
                    bold = bold || reader.name() == QLatin1String("b");
                    italic = italic || reader.name() == QLatin1String("i");
                }
            }
            if (font.size > 0)
                pages.last().append({box, font.size, bold, italic, font.family});
        }
    }
    return pages;
}

// Gives each word the style of the fragment it lies in.
void applyStyles(LayoutPage &page, const QList<StyledFragment> &fragments)
{
    for (LayoutBlock &block : page.blocks) {
        for (LayoutLine &line : block.lines) {
            for (LayoutWord &word : line.words) {
                // Horizontally the word's centre decides, with one point of slack at either side,
                // so a box slightly wider than its fragment still matches.
                const QPointF centre = word.box.center();
                double best = -1;
                for (const StyledFragment &fragment : fragments) {
                    if (centre.x() < fragment.box.left() - 1 || centre.x() > fragment.box.right() + 1)
                        continue;
                    const double overlap = std::min(word.box.bottom(), fragment.box.bottom())
                                           - std::max(word.box.top(), fragment.box.top());
                    // The shared height must exceed 30% of the word's: more than 3 points for a
                    // word 10 points high. This keeps out neighbouring lines that barely touch it.
                    // The largest overlap wins, the earlier fragment on a tie, and a word without
                    // a match keeps the style it had.
                    if (overlap > best && overlap > word.box.height() * 0.3) {
                        best = overlap;
                        word.fontSize = fragment.size;
                        word.bold = fragment.bold;
                        word.italic = fragment.italic;
                        word.fontFamily = fragment.family;
                    }
                }
            }
        }
    }
}

constexpr double artworkDpi = 150.0;

// PNG keeps drawings sharp; a photograph that makes it large goes as JPEG.
LayoutPicture encodedPicture(const QImage &image, const QRectF &box)
{
    LayoutPicture picture{box, pngOf(image), QStringLiteral("png"), image.size()};
    // The limit of 1,536,000 bytes is tested on the finished PNG, so a picture of exactly that
    // size stays PNG.
    if (picture.bytes.size() > 1500 * 1024) {
        QBuffer buffer(&picture.bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 85);
        picture.extension = QStringLiteral("jpeg");
    }
    return picture;
}

// Renders the page without its text and stores either the whole drawing or its separate regions.
// The caller must rule out PageArtwork::none, which would be handled here like pictures.
void addArtwork(LayoutPage &page, const PdfRasterDocument &document, int index, PageArtwork artwork, ConversionJob &job)
{
    const QImage drawn = pageWithoutText(document, index, page, artworkDpi, job);
    // A page with nothing but text gets no background, rather than a blank one.
    if (!hasArtwork(drawn))
        return;
    // 72 / 150 is 0.48, so a region starting at pixel 300 starts at 144 points.
    const double scale = 72.0 / artworkDpi;
    if (artwork == PageArtwork::background) {
        page.background = encodedPicture(drawn, QRectF(QPointF(0, 0), page.size));
        return;
    }
    // 150 / 6 passes 25 pixels, a sixth of an inch on the page.
    for (const QRect &region : pictureRegions(drawn, qRound(artworkDpi / 6))) {
        page.pictures.append(encodedPicture(drawn.copy(region),
                                            QRectF(QPointF(region.topLeft()) * scale, QSizeF(region.size()) * scale)));
    }
}

} // namespace

std::vector<LayoutPage> readPdfTextLayer(const QByteArray &pdf, ConversionJob &job)
{
    // The name is fixed, so two calls sharing a work directory must not overlap.
    const QString path = QDir(job.workDir()).filePath(QStringLiteral("layout-input.pdf"));
    QFile file(path);
    // A short write counts as a failure too; the tools would otherwise read a truncated PDF.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        throw HttpError(500, QStringLiteral("The server could not store the upload."));
    // Closing flushes the buffered bytes, which must be on disk before a tool opens the path.
    file.close();

    // Blocks, lines and words in reading order, as the layout analysis of
    // the system's PDF text tool finds them.
    int exitCode = -1;
    const QByteArray xhtml =
        runTool({QStringLiteral("pdftotext"), QStringLiteral("-bbox-layout"), QStringLiteral("-enc"),
                 QStringLiteral("UTF-8"), QStringLiteral("-q"), path, QStringLiteral("-")},
                toolLimit, job.cancelledFlag(), &exitCode);
    if (exitCode != 0) {
        QFile::remove(path);
        throw HttpError(422, QStringLiteral("The text of the PDF could not be read."));
    }
    // Must run before the file is removed, since the second tool reads the same path.
    const QList<QList<StyledFragment>> styles = styledFragments(path, job);
    QFile::remove(path);

    std::vector<LayoutPage> pages;
    QXmlStreamReader xml(readableMarkup(xhtml));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("page")) {
            LayoutPage page;
            page.size = QSizeF(xml.attributes().value(QLatin1String("width")).toDouble(),
                               xml.attributes().value(QLatin1String("height")).toDouble());
            // Pushed even if no word follows: the index is the page number for the glyphs, the
            // styles and the caller.
            pages.push_back(page);
        } else if (name == QLatin1String("block") && !pages.empty()) {
            // Elements nest in document order, so each one belongs to the last container opened.
            // The checks before last() matter because it must not be called on an empty list.
            pages.back().blocks.append(LayoutBlock{});
        } else if (name == QLatin1String("line") && !pages.empty() && !pages.back().blocks.isEmpty()) {
            pages.back().blocks.last().lines.append(LayoutLine{});
        } else if (name == QLatin1String("word") && !pages.empty() && !pages.back().blocks.isEmpty()
                   && !pages.back().blocks.last().lines.isEmpty()) {
            // Read before the text, because readElementText moves the reader on to the closing tag
            // and the attributes are then gone.
            const QRectF box = boxOf(xml.attributes());
            const QString text = xml.readElementText().trimmed();
            if (!text.isEmpty())
                pages.back().blocks.last().lines.last().words.append({text, box});
        }
    }
    // Pages the reader did not reach would otherwise look blank and be
    // recognised from their pictures.
    if (xml.hasError())
        throw HttpError(422, QStringLiteral("The text of the PDF could not be read."));
    // The text tool joins glyphs closer than a tenth of an em, which loses the
    // spaces of tightly set lines; the glyphs' own gaps tell them apart from
    // kerning. Anything unreadable there leaves the words as the tool gave them.
    try {
        const std::vector<std::vector<PlacedGlyph>> glyphs = pdfPageGlyphs(pdf);
        for (size_t i = 0; i < pages.size() && i < glyphs.size(); ++i)
            splitJoinedWords(pages[i], glyphs[i]);
    } catch (const std::exception &) {
    }
    // Runs after the splitting, so that each part of a split word is matched by its own centre and
    // can take its own style. The list of styles may be shorter than the pages, or empty.
    for (size_t i = 0; i < pages.size() && qsizetype(i) < styles.size(); ++i)
        applyStyles(pages[i], styles[qsizetype(i)]);
    return pages;
}

LayoutPage recognizePdfPage(const PdfRasterDocument &document, int index, const QString &ocrLanguages,
                            ConversionJob &job)
{
    job.checkCancelled();
    const QSizeF points = document.pageSize(index);
    const QSize pixels = pdfRenderPixelSize(points, ocrDpi / 72.0);
    // Widened before multiplying: 50,000 by 50,000 pixels is 2.5 billion, more than a 32-bit int
    // holds. The check comes before rendering, so an oversized page is refused before its image is
    // made.
    if (qint64(pixels.width()) * pixels.height() > job.maxPixels())
        throw HttpError(413, QStringLiteral("Page %1 is too large to recognise its text.").arg(index + 1));
    // Kept in a local to the end of the function, past rendering, recognition and encoding; an
    // unused result would be destroyed at once.
    const PixelReservation reserved = job.reservePixels(qint64(pixels.width()) * pixels.height());
    QImage image;
    try {
        image = document.renderPage(index, pixels, Qt::white).result();
    } catch (const PdfRasterizerError &) {
    }
    // The image is still null when the renderer threw PdfRasterizerError, so both kinds of failure
    // end in the same answer.
    if (image.isNull())
        throw HttpError(422, QStringLiteral("Page %1 could not be rendered.").arg(index + 1));
    // QImage counts dots per metre: 300 / 0.0254 rounds to 11811. Set before the image is
    // recognised and encoded, so both work from an image that states its resolution.
    image.setDotsPerMeterX(qRound(ocrDpi / 0.0254));
    image.setDotsPerMeterY(qRound(ocrDpi / 0.0254));
    LayoutPage page = recognizeText(image, ocrLanguages, job);
    // Back from pixels to points.
    const double scale = 72.0 / ocrDpi;
    // The factor is 72 / 300 = 0.24, so a word at pixel 1000 moves to 240 points. Corner and size
    // are scaled alike.
    for (LayoutBlock &block : page.blocks) {
        for (LayoutLine &line : block.lines) {
            for (LayoutWord &word : line.words)
                word.box = QRectF(word.box.topLeft() * scale, word.box.size() * scale);
        }
    }
    page.size = points;
    page.picture = pngOf(image);
    return page;
}

// Reads the text layer of the whole PDF at once, then goes through the pages and recognises or
// decorates each one.
std::vector<LayoutPage> pdfTextLayout(const UploadedFile &file, const QString &requested, ConversionJob &job,
                                      PageArtwork artwork)
{
    const PdfRasterDocumentPtr document = openRasterPdf(file);
    std::vector<LayoutPage> pages = readPdfTextLayer(file.bytes, job);
    // The document's own page count decides. Pages the text tool did not report are added empty
    // and so go to recognition; surplus ones are cut off.
    pages.resize(size_t(document->pageCount()));
    // Filled by the first page that needs recognition and reused for later ones.
    std::optional<QString> languages;
    for (int index = 0; index < document->pageCount(); ++index) {
        LayoutPage &page = pages[size_t(index)];
        if (page.size.isEmpty())
            page.size = document->pageSize(index);
        if (!page.hasText()) {
            if (!languages)
                languages = ocrLanguages(requested);
            // Replaces the whole entry, size included. Such a page already carries its full
            // picture, so artwork is added only in the other branch.
            page = recognizePdfPage(*document, index, *languages, job);
        } else if (artwork != PageArtwork::none)
            addArtwork(page, *document, index, artwork, job);
    }
    document->close();
    return pages;
}
