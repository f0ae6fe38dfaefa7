/*
 * Checks exported PDFs from the outside: a test describes pages by source, rotation, crop, sheet
 * size, filter and annotations, exports them through a pool, then measures page sizes, embedded
 * pictures, words and rendered colours in the resulting bytes. The usual source has a page of four
 * coloured quadrants, so a wrong turn or crop shows as a wrong colour at a known spot. Its bytes
 * sit in a member set before the first test; a test that swaps them puts them back before its
 * first check. One test bypasses the export and hands pages straight to the page writer.
 */
#include "services/pdf_editor/pdf_editor_document_pool.h"
#include "services/pdf_editor/pdf_editor_export.h"
#include "services/pdf_editor/pdf_editor_export_page.h"
#include "services/pdf_editor/pdf_editor_page_image.h"
#include "services/pdf_render/pdf_rasterizer.h"
#include "services/pdf_render/pdf_writer.h"
#include "support/encoded_image.h"
#include "support/fake_pdf_rasterizer.h"
#include "support/pdf_inspect.h"
#include "support/task_outcome.h"

#include <QBuffer>
#include <QtTest>

#include <algorithm>

namespace {

// These four differ from one another by 255 in at least one channel, far beyond the tolerance of
// near(), so quadrants cannot be confused.
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);

QImage solid(QColor colour, QSize size = QSize(4, 4))
{
    // A new QImage has uninitialised pixels, so it must be filled before use. The small default
    // size is enough for a plain colour, because drawImage() stretches the picture over its target
    // rectangle.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray encode(const QImage &image, const char *format)
{
    return encodeImage(image, format, 90);
}

// A 600 × 800 page in four coloured quadrants (red, green / blue, yellow) and
// an A4 page in grey; turns and crops show in where the colours end up.
QByteArray quadrantsPdf()
{
    // Rectangles are in points from the top-left corner, so y from 0 to 400 is the upper half. The
    // quadrants become page index 0 and the grey A4 page index 1.
    PdfWriter writer;
    writer.addPage(QSizeF(600, 800));
    writer.drawImage(PdfImage::fromImage(solid(kRed)), QRectF(0, 0, 300, 400));
    writer.drawImage(PdfImage::fromImage(solid(kGreen)), QRectF(300, 0, 300, 400));
    writer.drawImage(PdfImage::fromImage(solid(kBlue)), QRectF(0, 400, 300, 400));
    writer.drawImage(PdfImage::fromImage(solid(kYellow)), QRectF(300, 400, 300, 400));
    writer.addPage(QSizeF(595.275590551181, 841.8897637795275));
    // The rectangle is a few thousandths of a point larger than the page at most, so the grey
    // reaches the edges.
    writer.drawImage(PdfImage::fromImage(solid(QColor(128, 128, 128))), QRectF(0, 0, 595.28, 841.89));
    return writer.finish();
}

// Compares channel by channel. The tolerance absorbs JPEG loss and the renderer's smoothing; tests
// that need a closer match pass a smaller one.
bool near(QColor a, QColor b, int tolerance = 40)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Fractions run from 0 to 1, and 1 maps to the last pixel rather than one past it. On a page
// rendered 300 pixels wide, 0.25 gives int(0.25 * 299) = 74.
QColor colourAt(const QImage &page, QPointF fraction)
{
    return page.pixelColor(int(fraction.x() * (page.width() - 1)), int(fraction.y() * (page.height() - 1)));
}

bool sizeNear(QSizeF actual, QSizeF expected)
{
    // Loose enough for sizes rounded to two decimals: 595.28 differs from 595.2756 by 0.0044.
    return qAbs(actual.width() - expected.width()) < 0.01 && qAbs(actual.height() - expected.height()) < 0.01;
}

} // namespace

// The source bytes are read at the moment of an export, so a test that needs another source
// assigns the member, exports, and restores the quadrants. The restoring has to come before the
// checks, because a failing QVERIFY or QCOMPARE returns from the test at once and would leave the
// wrong source to the tests that follow.
class TestPdfEditorExport : public QObject
{
    Q_OBJECT

    QByteArray m_source;

    using Page = PdfEditorDocumentPage;

    // documentIndex is the number addDocument() gave the source in its pool, pageIndex the page
    // within that source; both count from 0. Tests that use a plain Page{} get the first page of
    // the first source.
    static Page pageAt(int documentIndex, int pageIndex)
    {
        Page page;
        page.ref = {documentIndex, pageIndex};
        return page;
    }

    static PdfEditorDocument documentOf(const QList<Page> &pages) { return PdfEditorDocument(pages); }

    // Exports from a fresh pool holding m_source as document 0, so a page passed here has to refer
    // to document 0.
    QByteArray exportPages(const QList<Page> &pages, PdfEditorExportQuality quality = PdfEditorExportQuality::low,
                           PdfEditorPageOutput output = PdfEditorPageOutput::keepContent)
    {
        PdfEditorDocumentPool pool;
        pool.addDocument(m_source);
        const TaskOutcome<PdfEditorExportResult> outcome =
            runTask(PdfEditorExport::assemble(documentOf(pages), pool, quality, output), 60000);
        // A timeout, an error and a missing result end the same way: the reason is logged and
        // empty bytes are returned.
        if (!outcome.finished || outcome.error || !outcome.value) {
            qWarning() << "export failed:" << outcome.errorText().c_str();
            return {};
        }
        return outcome.value->bytes;
    }

    // The words of a one-page export with a single text on the 600 × 800 page.
    QList<PdfInspect::Word> exportText(const PdfEditorTextAnnotation &text, QByteArray *pdf = nullptr)
    {
        // The page keeps its default source, so the text lies over the quadrants, whose pictures
        // add no words to the extraction.
        Page page;
        page.texts = {text};
        const QByteArray bytes = exportPages({page});
        // Hands the bytes back too, for a test that wants more than the words.
        if (pdf)
            *pdf = bytes;
        return PdfInspect::words(bytes);
    }

private slots:
    void initTestCase()
    {
        // Qt Test runs this once before the other tests and skips them if it fails, so missing
        // tools give one clear message instead of a failure per test.
        QString why;
        if (!PdfInspect::available(&why))
            QFAIL(qPrintable(why)); // setup installs the tools: their absence is a fault
        m_source = quadrantsPdf();
    }

    // No pages means no file at all, not a PDF with zero pages.
    void emptyDocumentGivesEmptyBytes() { QVERIFY(exportPages({}).isEmpty()); }

    void pageSizesAndContent_data()
    {
        QTest::addColumn<int>("rotation");
        QTest::addColumn<PdfEditorCropRect>("crop");
        QTest::addColumn<PdfEditorPageSize>("size");
        QTest::addColumn<QSizeF>("expectedSize");
        // Colour seen at a quarter of the page's width and height.
        QTest::addColumn<QColor>("topLeftColour");
        QTest::addColumn<PdfEditorPageOutput>("output");

        // Crops are x, y, width and height as fractions of the page after turning, not of the
        // source page.
        const PdfEditorCropRect full = PdfEditorCropRect::full();
        const QSizeF a4Landscape(841.8897637795275, 595.275590551181);
        using S = PdfEditorPageSize;
        const QSizeF a5(419.5275590551181, 595.275590551181);
        // The whole table runs once for each output, because kept and flattened pages must agree
        // in size and in what they show.
        for (const PdfEditorPageOutput output : {PdfEditorPageOutput::keepContent, PdfEditorPageOutput::flatten}) {
            const char *how = output == PdfEditorPageOutput::flatten ? ", flattened" : "";
            QTest::addRow("original%s", how) << 0 << full << S::original << QSizeF(600, 800) << kRed << output;
            // A turn is clockwise: the bottom-left blue quadrant moves to the top left, red to the
            // top right, yellow to the bottom left and green to the bottom right.
            QTest::addRow("quarter turn%s", how) << 1 << full << S::original << QSizeF(800, 600) << kBlue << output;
            QTest::addRow("half turn%s", how) << 2 << full << S::original << QSizeF(600, 800) << kYellow << output;
            QTest::addRow("three quarters%s", how) << 3 << full << S::original << QSizeF(800, 600) << kGreen << output;
            // One turn backwards has to equal three forwards, so the row expects the same size and
            // colour as the one before it.
            QTest::addRow("negative turn%s", how) << -1 << full << S::original << QSizeF(800, 600) << kGreen << output;
            // A quarter into the cropped page is 0.25 + 0.25 * 0.5 = 0.375 of the full page, still
            // inside the red quadrant.
            QTest::addRow("crop centre%s", how)
                << 0 << PdfEditorCropRect(0.25, 0.25, 0.5, 0.5) << S::original << QSizeF(300, 400) << kRed << output;
            QTest::addRow("crop bottom right%s", how)
                << 0 << PdfEditorCropRect(0.5, 0.5, 0.5, 0.5) << S::original << QSizeF(300, 400) << kYellow << output;
            // The turned page is 800 × 600 and its right half 400 × 600, with red above green.
            // Cropping before turning would give 600 × 400 * 2 halves of another shape, so the row
            // fixes the order.
            QTest::addRow("turned then cropped%s", how)
                << 1 << PdfEditorCropRect(0.5, 0, 0.5, 1) << S::original << QSizeF(400, 600) << kRed << output;
            // Three turns put red at the bottom left; that quarter of the 800 × 600 page is 400 ×
            // 300.
            QTest::addRow("three quarters cropped%s", how)
                << 3 << PdfEditorCropRect(0, 0.5, 0.5, 0.5) << S::original << QSizeF(400, 300) << kRed << output;
            QTest::addRow("turned onto a4%s", how) << 1 << full << S::a4 << a4Landscape << kBlue << output;
            QTest::addRow("letter sheet%s", how) << 0 << full << S::letter << QSizeF(612, 792) << kRed << output;
            // The sheet takes the orientation of the content it carries.
            QTest::addRow("upright on a5%s", how) << 2 << full << S::a5 << a5 << kYellow << output;
            QTest::addRow("turned onto a5%s", how) << 1 << full << S::a5 << a5.transposed() << kBlue << output;
            // The source page is upright, but its upper half is 600 × 400 and therefore wide, so
            // the sheet lies on its side.
            QTest::addRow("wide crop onto a5%s", how)
                << 0 << PdfEditorCropRect(0, 0, 1, 0.5) << S::a5 << a5.transposed() << kRed << output;
            // The opposite case: the turned page is wide, but its left half is 400 × 600, so the
            // sheet stands upright.
            QTest::addRow("turned, cut tall, onto letter%s", how)
                << 1 << PdfEditorCropRect(0, 0, 0.5, 1) << S::letter << QSizeF(612, 792) << kBlue << output;
        }
    }
    void pageSizesAndContent()
    {
        QFETCH(int, rotation);
        QFETCH(PdfEditorCropRect, crop);
        QFETCH(PdfEditorPageSize, size);
        QFETCH(QSizeF, expectedSize);
        QFETCH(QColor, topLeftColour);

        Page page;
        page.rotation = rotation;
        page.crop = crop;
        page.size = size;
        QFETCH(PdfEditorPageOutput, output);
        const QByteArray pdf = exportPages({page}, PdfEditorExportQuality::low, output);
        const QList<QSizeF> sizes = PdfInspect::shownPageSizes(pdf);
        // Checked before sizes[0] is read, since indexing an empty list is undefined.
        QCOMPARE(sizes.size(), 1);
        QVERIFY2(sizeNear(sizes[0], expectedSize),
                 qPrintable(QStringLiteral("%1 x %2").arg(sizes[0].width()).arg(sizes[0].height())));

        // Kept content is the source's four pictures, never a page picture;
        // a flattened page is one JPEG.
        const QList<PdfInspect::ImageEntry> images = PdfInspect::images(pdf);
        if (output == PdfEditorPageOutput::flatten) {
            QCOMPARE(images.size(), 1);
            QCOMPARE(images[0].encoding, QStringLiteral("jpeg"));
        } else {
            QCOMPARE(images.size(), 4);
            QVERIFY(PdfInspect::jpegStreams(pdf).isEmpty());
        }

        // 36 pixels per inch is half a pixel per point: a 600 × 800 page becomes 300 × 400 pixels,
        // plenty for sampling the middle of a quadrant.
        const QImage rendered = PdfInspect::renderPage(pdf, 1, 36);
        const QColor seen = colourAt(rendered, QPointF(0.25, 0.25));
        QVERIFY2(near(seen, topLeftColour), qPrintable(seen.name()));
    }

    void filterIsBurntIntoThePicture()
    {
        Page page;
        page.filter = PdfEditorPageFilter::invert;
        // The turn is there to show that filter and rotation work together on one page.
        page.rotation = 1;
        const QImage rendered = PdfInspect::renderPage(exportPages({page}), 1, 36);
        // Turned, the blue quadrant is top left; inverted, it is yellow.
        QVERIFY(near(colourAt(rendered, QPointF(0.25, 0.25)), kYellow));
        // Red lands at the top right after the turn, and its inverse is cyan.
        QVERIFY(near(colourAt(rendered, QPointF(0.75, 0.25)), QColor(0, 255, 255)));
    }

    void blackAndWhiteKeepsPaperWhite()
    {
        // White paper with black ink on its left half and mid-grey at the bottom right.
        PdfWriter writer;
        writer.addPage(QSizeF(400, 400));
        // The area right of the ink is left undrawn apart from the grey square, so the paper there
        // is the page's own white.
        writer.drawImage(PdfImage::fromImage(solid(Qt::black)), QRectF(0, 0, 200, 400));
        writer.drawImage(PdfImage::fromImage(solid(QColor(128, 128, 128))), QRectF(300, 300, 100, 100));
        m_source = writer.finish();
        Page page;
        page.filter = PdfEditorPageFilter::blackAndWhite;
        const QByteArray pdf = exportPages({page});
        // Restored before the first check, so that a failure below cannot leave this page to later
        // tests.
        m_source = quadrantsPdf();
        const QImage rendered = PdfInspect::renderPage(pdf, 1, 72).convertToFormat(QImage::Format_RGB32);
        const QColor paper = colourAt(rendered, QPointF(0.75, 0.25));
        // The darkest channel is tested, so a colour tint fails as well as a grey veil.
        QVERIFY2(qMin(paper.red(), qMin(paper.green(), paper.blue())) >= 250, qPrintable(paper.name()));
        // For ink the brightest channel is tested, for the same reason.
        const QColor ink = colourAt(rendered, QPointF(0.25, 0.5));
        QVERIFY2(qMax(ink.red(), qMax(ink.green(), ink.blue())) <= 8, qPrintable(ink.name()));
        // The grey square covers 300 to 400 points both ways and the sample falls at about 347.
        // Staying within 10 of 128 shows that the filter does not force mid-tones to black or
        // white.
        QVERIFY(near(colourAt(rendered, QPointF(0.87, 0.87)), QColor(128, 128, 128), 10));
    }

    void picturesFollowTheQualitysResolution_data()
    {
        QTest::addColumn<PdfEditorExportQuality>("quality");
        QTest::addColumn<int>("pixelsPerInch");
        // At 72 points per inch, the 600 × 800 point page should measure about 833 × 1111 pixels
        // for low, 1250 × 1667 for medium and 2500 × 3333 for high.
        QTest::newRow("low") << PdfEditorExportQuality::low << 100;
        QTest::newRow("medium") << PdfEditorExportQuality::medium << 150;
        QTest::newRow("high") << PdfEditorExportQuality::high << 300;
    }
    void picturesFollowTheQualitysResolution()
    {
        QFETCH(PdfEditorExportQuality, quality);
        QFETCH(int, pixelsPerInch);
        // A filtered page is a picture even when content is kept; flattening
        // makes every page one. The 600 × 800 point page, and the same turned
        // and cropped to 400 × 600 points.
        Page filtered;
        filtered.filter = PdfEditorPageFilter::grayscale;
        Page turned;
        turned.rotation = 1;
        // The right half of the turned 800 × 600 page, so the picture has to be sized from the 400
        // × 600 crop and not from the full page.
        turned.crop = PdfEditorCropRect(0.5, 0, 0.5, 1);
        const auto pixels = [pixelsPerInch](double points) { return points * pixelsPerInch / 72; };
        const auto check = [&](const PdfInspect::ImageEntry &image, QSizeF points) {
            // One pixel of slack allows for rounding to whole pixels: 600 points at 100 per inch
            // is 833.33.
            return qAbs(image.width - pixels(points.width())) <= 1 && qAbs(image.height - pixels(points.height())) <= 1;
        };
        // The output argument is left at its default, keepContent, so the picture found here comes
        // from the filter.
        const QList<PdfInspect::ImageEntry> kept = PdfInspect::images(exportPages({filtered}, quality));
        QCOMPARE(kept.size(), 1);
        QVERIFY(check(kept[0], QSizeF(600, 800)));
        // Neither page has a filter, so here it is the flattening that makes the pictures.
        const QList<PdfInspect::ImageEntry> flat =
            PdfInspect::images(exportPages({Page{}, turned}, quality, PdfEditorPageOutput::flatten));
        QCOMPARE(flat.size(), 2);
        QVERIFY(check(flat[0], QSizeF(600, 800)));
        QVERIFY2(check(flat[1], QSizeF(400, 600)),
                 qPrintable(QStringLiteral("%1 x %2").arg(flat[1].width).arg(flat[1].height)));
    }

    void sheetKeepsContentCentredWithBlankBorders()
    {
        // A 600 × 800 page turned onto landscape A4: the 800 × 600 content is
        // scaled by 595.28 / 600 and centred, leaving white bands left and right.
        Page page;
        page.rotation = 1;
        page.size = PdfEditorPageSize::a4;
        const QImage rendered =
            PdfInspect::renderPage(exportPages({page}), 1, 72).convertToFormat(QImage::Format_RGB32);
        // At 72 pixels per inch a pixel is a point, so positions computed in points can be used
        // directly as pixel positions below.
        QCOMPARE(rendered.width(), 842);
        QVERIFY(qAbs(rendered.height() - 595) <= 1);
        // The height is what limits the fit: 595.28 / 600 is 0.992, while 841.89 / 800 would allow
        // 1.052. The scaled content is 793.7 points wide.
        const double scale = 595.275590551181 / 600;
        const double band = (841.8897637795275 - 800 * scale) / 2; // about 24 points
        // The middle of each band, 12 pixels from the edge, must be exactly white, with no
        // tolerance.
        QCOMPARE(rendered.pixelColor(int(band / 2), 300), QColor(Qt::white));
        QCOMPARE(rendered.pixelColor(841 - int(band / 2), 300), QColor(Qt::white));
        // Four pixels inside the content's edges, to stay clear of smoothing. After the clockwise
        // turn blue is at the top left and green at the bottom right.
        QVERIFY(near(rendered.pixelColor(int(band) + 4, 4), kBlue));
        QVERIFY(near(rendered.pixelColor(841 - int(band) - 4, 590), kGreen));
    }

    void pagesKeepDocumentOrderAcrossSources()
    {
        PdfEditorDocumentPool pool;
        pool.addDocument(m_source);
        pool.addDocument(m_source);
        // The sources alternate and their pages are out of order, so grouping by source or sorting
        // by page index would change the sequence of sizes checked below.
        PdfEditorDocument document = documentOf({pageAt(0, 1), pageAt(1, 0), pageAt(0, 0), pageAt(1, 1)});
        const TaskOutcome<PdfEditorExportResult> outcome =
            runTask(PdfEditorExport::assemble(document, pool, PdfEditorExportQuality::low), 60000);
        QVERIFY(outcome.value);
        const QList<QSizeF> sizes = PdfInspect::pageSizes(outcome.value->bytes);
        QCOMPARE(sizes.size(), 4);
        QVERIFY(sizeNear(sizes[0], QSizeF(595.275590551181, 841.8897637795275)));
        QVERIFY(sizeNear(sizes[1], QSizeF(600, 800)));
        QVERIFY(sizeNear(sizes[2], QSizeF(600, 800)));
        QVERIFY(sizeNear(sizes[3], QSizeF(595.275590551181, 841.8897637795275)));
    }

    void higherQualityGivesLargerPictures()
    {
        // A photo-like page, where JPEG quality shows in the size.
        QImage photo(300, 400, QImage::Format_RGB32);
        // The pattern changes sharply from pixel to pixel, which compresses badly; a plain colour
        // would give small files at either quality.
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 300; ++x)
                photo.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x ^ y) % 256));
        PdfWriter source;
        source.addPage(QSizeF(300, 400));
        source.drawImage(PdfImage::fromImage(photo), QRectF(0, 0, 300, 400));
        m_source = source.finish();
        const QByteArray low = exportPages({Page{}}, PdfEditorExportQuality::low, PdfEditorPageOutput::flatten);
        const QByteArray high = exportPages({Page{}}, PdfEditorExportQuality::high, PdfEditorPageOutput::flatten);
        // The same page with its content kept carries the source's picture as it was.
        const QImage kept = PdfInspect::decodedImages(exportPages({Page{}})).value(0);
        m_source = quadrantsPdf();
        // An exact match shows that the picture was neither re-encoded with loss nor resampled.
        // The conversion is needed because QImage treats images of different formats as unequal.
        QCOMPARE(kept.convertToFormat(QImage::Format_RGB32), photo);

        const QList<QByteArray> lowJpegs = PdfInspect::jpegStreams(low);
        const QList<QByteArray> highJpegs = PdfInspect::jpegStreams(high);
        QCOMPARE(lowJpegs.size(), 1);
        QCOMPARE(highJpegs.size(), 1);
        // High has both more pixels, 300 against 100 per inch, and the higher quality setting, so
        // a factor of 1.3 leaves a wide margin.
        QVERIFY2(highJpegs[0].size() > lowJpegs[0].size() * 1.3,
                 qPrintable(QStringLiteral("%1 vs %2").arg(highJpegs[0].size()).arg(lowJpegs[0].size())));
        // Quality changes the picture's pixels, not the size of the page in points.
        QCOMPARE(PdfInspect::pageSizes(low), PdfInspect::pageSizes(high));
    }

    void textsArePlacedAsOnScreen_data()
    {
        // x and y are fractions of the page and give the centre of the text, not a corner.
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("centre") << 0.5 << 0.5;
        QTest::newRow("near top") << 0.5 << 0.1;
        QTest::newRow("near the top left") << 0.15 << 0.05;
        QTest::newRow("near the bottom right") << 0.85 << 0.95;
        // The centre would be 12 points from the edge, less than half the word's width, so the
        // text has to move right until its left side meets the edge.
        QTest::newRow("at the left edge: moved inwards") << 0.02 << 0.5;
        QTest::newRow("at the bottom right corner: moved inwards") << 1.0 << 1.0;
        QTest::newRow("off centre") << 0.2 << 0.7;
    }
    void textsArePlacedAsOnScreen()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        // A single word without spaces, so the extraction yields one box that stands for the whole
        // text.
        const QList<PdfInspect::Word> words = exportText(PdfEditorTextAnnotation(
            QStringLiteral("1"), QStringLiteral("Paperlane"), x, y, PdfEditorTextFontSize::medium));
        QCOMPARE(words.size(), 1);
        QCOMPARE(words[0].text, QStringLiteral("Paperlane"));
        // The text's centre lies at x·W, y·H, as the page views draw it, moved
        // inwards when it would reach past an edge; the extracted glyph box is
        // within a few points of the laid-out box.
        const QRectF box = words[0].box;
        // The expected place is worked out from the measured box, so the test needs no font
        // metrics. For x = 1 the unclamped left side is 600 - width / 2, which the clamp brings
        // back to 600 - width.
        const double expectedLeft = std::clamp(x * 600 - box.width() / 2, 0.0, 600 - box.width());
        const double expectedTop = std::clamp(y * 800 - box.height() / 2, 0.0, 800 - box.height());
        QVERIFY2(qAbs(box.left() - expectedLeft) < 3, qPrintable(QString::number(box.left())));
        QVERIFY2(qAbs(box.top() - expectedTop) < 4, qPrintable(QString::number(box.top())));
        // Half a point of slack for glyph boxes that differ slightly from the laid-out box.
        QVERIFY(box.left() >= -0.5 && box.right() <= 600.5 && box.top() >= -0.5 && box.bottom() <= 800.5);
    }

    void textSizeFollowsThePageHeight()
    {
        // A large text on an 800-point page is set at 36 points: its glyph box
        // matches the same word written at 36 points directly.
        const QList<PdfInspect::Word> exported = exportText(PdfEditorTextAnnotation(
            QStringLiteral("1"), QStringLiteral("Signed"), 0.5, 0.5, PdfEditorTextFontSize::large));
        PdfWriter reference;
        reference.addPage(QSizeF(600, 800));
        // The position does not matter, as just the width and height of the boxes are compared.
        // The size of 36 is 0.045 of the 800-point page height.
        reference.drawText(QStringLiteral("Signed"), PdfTextStyle{36, QColor(0, 0, 0), true}, QPointF(10, 10));
        const QList<PdfInspect::Word> expected = PdfInspect::words(reference.finish());
        QCOMPARE(exported.size(), 1);
        QCOMPARE(expected.size(), 1);
        QVERIFY(qAbs(exported[0].box.height() - expected[0].box.height()) < 0.1);
        QVERIFY(qAbs(exported[0].box.width() - expected[0].box.width()) < 0.1);
    }

    void textKeepsLineBreaksAndScripts()
    {
        QByteArray pdf;
        const QList<PdfInspect::Word> words =
            exportText(PdfEditorTextAnnotation(QStringLiteral("1"), QStringLiteral("Grüße 日本語 مرحبا\nsecond"), 0.5,
                                               0.5, PdfEditorTextFontSize::small, 0x80ED1B24),
                       &pdf);
        // simplified() turns the line break into a single space, so this checks the characters and
        // their order; the break itself is checked by position below.
        QCOMPARE(PdfInspect::text(pdf).simplified(), QStringLiteral("Grüße 日本語 مرحبا second"));
        QVERIFY(words.size() >= 2);
        QCOMPARE(words.last().text, QStringLiteral("second"));
        // The second line must start below the first. The point of slack allows glyph boxes of
        // neighbouring lines to overlap a little.
        QVERIFY(words.last().box.top() > words.first().box.bottom() - 1);
    }

    void signaturesAreDrawnAtTheirWidth_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        // Three times as wide as high, matching the ratio of 1/3 given to the annotation, so the
        // picture is not distorted.
        const QImage ink = solid(QColor(20, 20, 90), QSize(336, 112));
        QTest::newRow("png") << encode(ink, "PNG") << QStringLiteral("image");
        QTest::newRow("jpeg") << encode(ink, "JPEG") << QStringLiteral("jpeg");
    }
    void signaturesAreDrawnAtTheirWidth()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        // On a 600-point-wide page a signature is 168 points wide: 336 pixels at 144 ppi.
        Page page;
        // Centred at (84, 28): its top-left corner is the page's.
        page.signatures = {PdfEditorSignatureAnnotation(QStringLiteral("s"), bytes, 0.14, 0.035, 1.0 / 3)};
        const QByteArray pdf = exportPages({page});
        // The source's four pictures, then the signature.
        const QList<PdfInspect::ImageEntry> images = PdfInspect::images(pdf);
        QCOMPARE(images.size(), 5);
        QCOMPARE(images[4].encoding, encoding);
        // The pixel size is unchanged, so the signature was embedded at its own resolution and not
        // resampled to the export quality.
        QCOMPARE(QSize(images[4].width, images[4].height), QSize(336, 112));

        // 168 × 56 points from the top-left corner.
        const QImage rendered = PdfInspect::renderPage(pdf, 1, 72).convertToFormat(QImage::Format_RGB32);
        // The first two samples lie just inside opposite corners of the 168 × 56 area; the next
        // two lie 3 points past its right and bottom edges, where the red quadrant must show
        // again.
        QVERIFY(near(rendered.pixelColor(2, 2), QColor(20, 20, 90), 12));
        QVERIFY(near(rendered.pixelColor(165, 53), QColor(20, 20, 90), 12));
        QVERIFY(near(rendered.pixelColor(171, 20), kRed, 12));
        QVERIFY(near(rendered.pixelColor(20, 59), kRed, 12));
        // JPEG bytes go into the file untouched. The source's own pictures are not JPEGs, so the
        // first stream is the signature.
        if (encoding == QLatin1String("jpeg"))
            QCOMPARE(PdfInspect::jpegStreams(pdf).value(0), bytes);
    }

    void signatureWithoutImageBytesIsLeftOut()
    {
        Page page;
        page.texts = {PdfEditorTextAnnotation(QStringLiteral("t"), QStringLiteral("kept"), 0.5, 0.5,
                                              PdfEditorTextFontSize::medium)};
        // Three ways to be unusable: a format that cannot be embedded, a JPEG start marker with
        // nothing after it, and a PNG signature followed by junk. The lengths are given so that
        // the bytes are taken exactly.
        page.signatures = {
            PdfEditorSignatureAnnotation(QStringLiteral("a"), QByteArray("GIF89a-not-embeddable"), 0.5, 0.5, 1),
            PdfEditorSignatureAnnotation(QStringLiteral("b"), QByteArray("\xFF\xD8", 2), 0.5, 0.5, 1),
            PdfEditorSignatureAnnotation(QStringLiteral("c"), QByteArray("\x89PNG\r\n\x1a\nbroken", 14), 0.5, 0.5, 1),
        };
        const QByteArray pdf = exportPages({page});
        QCOMPARE(PdfInspect::pageCount(pdf), 1);
        QCOMPARE(PdfInspect::images(pdf).size(), 4); // the source's own only
        // The text shows that a bad signature costs just itself and not the rest of its page.
        QCOMPARE(PdfInspect::text(pdf).simplified(), QStringLiteral("kept"));
    }

    void fallbackLayerShowsWhatThePreparedPictureShows_data()
    {
        QTest::addColumn<int>("rotation");
        QTest::addColumn<PdfEditorCropRect>("crop");
        QTest::addColumn<PdfEditorPageSize>("size");
        QTest::newRow("plain") << 0 << PdfEditorCropRect::full() << PdfEditorPageSize::original;
        QTest::newRow("turned") << 1 << PdfEditorCropRect::full() << PdfEditorPageSize::original;
        QTest::newRow("turned and cropped")
            << 3 << PdfEditorCropRect(0.1, 0.2, 0.5, 0.6) << PdfEditorPageSize::original;
        QTest::newRow("half turn cropped on a5") << 2 << PdfEditorCropRect(0.4, 0, 0.6, 0.5) << PdfEditorPageSize::a5;
    }
    void fallbackLayerShowsWhatThePreparedPictureShows()
    {
        QFETCH(int, rotation);
        QFETCH(PdfEditorCropRect, crop);
        QFETCH(PdfEditorPageSize, size);
        // A 240 × 320 picture in quadrants, standing for a 240 × 320 point page.
        QImage picture(240, 320, QImage::Format_RGB32);
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 240; ++x)
                picture.setPixelColor(x, y, y < 160 ? (x < 120 ? kRed : kGreen) : (x < 120 ? kBlue : kYellow));

        // Holds what the two pages share, so that they differ just in how their picture was made.
        PdfEditorExportPage base;
        base.sourceSize = QSizeF(240, 320);
        base.rotation = rotation;
        base.crop = crop;
        base.size = size;
        base.texts = {PdfEditorTextAnnotation(QStringLiteral("t"), QStringLiteral("Both"), 0.3, 0.6,
                                              PdfEditorTextFontSize::large)};

        PdfEditorExportPage main = base;
        // The main page gets a picture that is already turned and cropped, together with the size
        // it should have in points.
        const auto prepared = preparePageImage(crop, picture, rotation, 320, 240);
        QVERIFY(prepared);
        main.picture = PdfImage::fromImage(prepared->image);
        main.contentSize = QSizeF(prepared->widthPoints, prepared->heightPoints);

        PdfEditorExportPage fallback = base;
        // Marks the picture as the raw source page, so turning and cropping are left to
        // writePdfEditorExportPage().
        fallback.prepared = false;
        fallback.picture = PdfImage::fromImage(picture);
        fallback.contentSize = pdfEditorFallbackContentSize(base.sourceSize, rotation, crop);
        // The content size decides the sheet and the scale, so the drawings can be compared only
        // if it is the same on both sides.
        QCOMPARE(fallback.contentSize, main.contentSize);

        PdfWriter writer;
        writePdfEditorExportPage(writer, main);
        writePdfEditorExportPage(writer, fallback);
        const QByteArray pdf = writer.finish();
        const QList<QSizeF> sizes = PdfInspect::pageSizes(pdf);
        QCOMPARE(sizes.size(), 2);
        QCOMPARE(sizes[0], sizes[1]);
        const QList<PdfInspect::Word> words = PdfInspect::words(pdf);
        QCOMPARE(words.size(), 2);
        // The text must sit in the same place whichever way the picture was made.
        QCOMPARE(words[0].box, words[1].box);
        const QImage a = PdfInspect::renderPage(pdf, 1, 72).convertToFormat(QImage::Format_RGB32);
        const QImage b = PdfInspect::renderPage(pdf, 2, 72).convertToFormat(QImage::Format_RGB32);
        // The loop below uses the coordinates of a for b as well, so the sizes have to match
        // first.
        QCOMPARE(a.size(), b.size());
        // Equal except along colour boundaries, where the renderer's smoothing may differ.
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (!near(a.pixelColor(x, y), b.pixelColor(x, y), 60))
                    ++differing;
        // The allowance grows with the page's edges, not its area: for 240 × 320 it is 560 * 3 =
        // 1680 of 76800 pixels, enough for blurred boundaries but far less than a misplaced
        // quadrant.
        QVERIFY2(differing < (a.width() + a.height()) * 3, qPrintable(QString::number(differing)));
    }

    void unrenderableAndDegeneratePagesAreLeftOutAndNamed()
    {
        // Kept in a local so that its settings can be changed again for the second half of the
        // test.
        auto rasterizer = std::make_shared<FakePdfRasterizer>();
        rasterizer->unrenderable = {1};
        rasterizer->degenerate = {2};
        PdfEditorDocumentPool pool(rasterizer);
        pool.addDocument(FakePdfRasterizer::fakePdf(3));
        Page turned = pageAt(0, 0);
        turned.rotation = 1;
        turned.size = PdfEditorPageSize::a5;
        // The zero-area page would fail the writer ("Invalid page size.") and
        // with it the good pages.
        const TaskOutcome<PdfEditorExportResult> outcome = runTask(PdfEditorExport::assemble(
            documentOf({turned, pageAt(0, 1), pageAt(0, 2), pageAt(0, 0)}), pool, PdfEditorExportQuality::medium));
        QVERIFY2(outcome.value, outcome.errorText().c_str());
        const QList<QSizeF> sizes = PdfInspect::pageSizes(outcome.value->bytes);
        QCOMPARE(sizes.size(), 2);
        // The 200 × 100 page turned stands tall, and so does its sheet.
        QVERIFY(sizeNear(sizes[0], QSizeF(419.5275590551181, 595.275590551181)));
        QVERIFY(sizeNear(sizes[1], QSizeF(200, 100)));
        // Both kinds of omission are reported in the same list, in page order.
        QCOMPARE(outcome.value->omittedPages, (QList<int>{1, 2}));

        // The fake now refuses its three pages, to cover an export in which nothing can be shown.
        rasterizer->unrenderable = {0, 1, 2};
        PdfEditorDocumentPool nothing(rasterizer);
        nothing.addDocument(FakePdfRasterizer::fakePdf(3));
        const TaskOutcome<PdfEditorExportResult> empty = runTask(
            PdfEditorExport::assemble(documentOf({pageAt(0, 0), pageAt(0, 1)}), nothing, PdfEditorExportQuality::low));
        // Leaving out the whole document is still a result, not an error: the bytes are empty and
        // the omitted pages are named.
        QVERIFY(empty.value);
        QVERIFY(empty.value->bytes.isEmpty());
        QCOMPARE(empty.value->omittedPages, (QList<int>{0, 1}));
    }

    void failuresReachTheCaller_data()
    {
        QTest::addColumn<QByteArray>("documentBytes");
        QTest::addColumn<int>("pageIndex");
        QTest::newRow("not a pdf") << QByteArray("definitely not a PDF") << 0;
        QTest::newRow("no such page") << QByteArray() << 7;
    }
    void failuresReachTheCaller()
    {
        QFETCH(QByteArray, documentBytes);
        QFETCH(int, pageIndex);
        PdfEditorDocumentPool pool;
        // The row without bytes of its own exports the quadrant source, which has two pages, so
        // index 7 does not exist.
        pool.addDocument(documentBytes.isEmpty() ? m_source : documentBytes);
        const TaskOutcome<PdfEditorExportResult> outcome =
            runTask(PdfEditorExport::assemble(documentOf({pageAt(0, 0), pageAt(0, pageIndex)}), pool,
                                              PdfEditorExportQuality::low),
                    60000);
        QVERIFY(outcome.finished);
        // Unlike a page that merely cannot be drawn, these failures end the export: the good first
        // page of the second row does not lead to a partial file.
        QVERIFY(!outcome.value);
        QVERIFY(outcome.errorAs<PdfRasterizerError>());
    }

    void poolMayGoAwayDuringTheExport()
    {
        // Held by pointer so that it can be destroyed at a chosen moment, between the start of the
        // export and its end.
        auto pool = std::make_unique<PdfEditorDocumentPool>();
        pool->addDocument(m_source);
        // Tasks run eagerly, so assemble() has already reached its first suspension when it
        // returns. What it needs from the pool after that must not depend on the pool object still
        // existing.
        QCoro::Task<PdfEditorExportResult> task =
            PdfEditorExport::assemble(documentOf({Page{}, pageAt(0, 1)}), *pool, PdfEditorExportQuality::low);
        pool.reset();
        const TaskOutcome<PdfEditorExportResult> outcome = runTask(std::move(task), 60000);
        QVERIFY(outcome.value);
        // Both pages have to arrive, including the one that follows the first.
        QCOMPARE(PdfInspect::pageCount(outcome.value->bytes), 2);
    }
};

QTEST_GUILESS_MAIN(TestPdfEditorExport)
#include "tst_pdf_editor_export.moc"
