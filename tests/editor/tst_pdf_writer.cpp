/*
 * The tests write small PDFs in memory with PdfWriter and read the finished bytes back through
 * PdfInspect, so they judge the file and not the writer's inner state. A writer is used in a fixed
 * order: add a page, draw on it, add further pages, then finish once to get the bytes. Pictures
 * come in as PdfImage, made from encoded bytes or from a QImage, and text comes with a style. The
 * remaining tests cover the helpers around the writer: the blank page, the centred fit and the
 * signature checks.
 */
#include "services/pdf_editor/pdf_editor_blank_page.h"
#include "services/pdf_render/pdf_writer.h"
#include "support/encoded_image.h"
#include "support/pdf_inspect.h"

#include <QBuffer>
#include <QPainter>
#include <QtConcurrent>
#include <QtTest>

namespace {

// Red grows with x and green with y, so a shifted, mirrored or turned picture would not compare
// equal. With alpha, the opacity is x + y modulo 256: at 64 by 48 it runs from 0 in the first
// corner to 63 + 47 = 110 in the last, so no pixel there is opaque.
QImage gradient(QSize size, bool alpha)
{
    // ARGB32 keeps colours unmultiplied, so nearly transparent pixels retain their full colour
    // values.
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qRgba(x * 255 / size.width(), y * 255 / size.height(), 90, alpha ? (x + y) % 256 : 255));
    return image;
}

QByteArray encode(const QImage &image, const char *format, int quality = -1)
{
    return encodeImage(image, format, quality);
}

QByteArray onePageWithText(const QString &text, const PdfTextStyle &style, QSizeF page = QSizeF(400, 300))
{
    PdfWriter writer;
    writer.addPage(page);
    writer.drawText(text, style, QPointF(20, 20));
    return writer.finish();
}

} // namespace

class TestPdfWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString why;
        // When initTestCase() fails, Qt Test runs none of the test functions, so a machine without
        // the tools gets a failed run and not a row of misleading errors.
        if (!PdfInspect::available(&why))
            QFAIL(qPrintable(why)); // setup installs the tools: their absence is a fault
    }

    void pagesKeepTheirSizesInPoints()
    {
        PdfWriter writer;
        // Each page has a different size, so a size kept once for the whole document would be
        // noticed.
        writer.addPage(QSizeF(595.275590551181, 841.8897637795275));
        writer.addPage(QSizeF(841.8897637795275, 595.275590551181));
        writer.addPage(QSizeF(100, 50.5));
        QCOMPARE(writer.pageCount(), 3);
        const QByteArray pdf = writer.finish();
        QVERIFY(pdf.startsWith("%PDF-"));
        const QList<QSizeF> sizes = PdfInspect::pageSizes(pdf);
        QCOMPARE(sizes.size(), 3);
        // Sizes are compared in hundredths of a point, because decimals may be shortened on the
        // way into the file and out again: 595.2756 becomes 59528 and 841.8898 becomes 84189. The
        // third page has few decimals and is compared directly.
        QCOMPARE(qRound(sizes[0].width() * 100), 59528);
        QCOMPARE(qRound(sizes[0].height() * 100), 84189);
        QCOMPARE(qRound(sizes[1].width() * 100), 84189);
        QCOMPARE(qRound(sizes[1].height() * 100), 59528);
        QCOMPARE(sizes[2], QSizeF(100, 50.5));
    }

    void jpegBytesAreEmbeddedUnchanged()
    {
        // One picture reused on two pages must also be stored only once.
        const QByteArray jpeg = encode(gradient(QSize(123, 77), false), "JPEG", 83);
        const PdfImage image = PdfImage::fromEncoded(jpeg);
        QVERIFY(image.isPassThroughJpeg());
        QCOMPARE(image.pixelSize(), QSize(123, 77));
        PdfWriter writer;
        writer.addPage(QSizeF(300, 200));
        writer.drawImage(image, QRectF(10, 10, 200, 100));
        writer.addPage(QSizeF(300, 200));
        writer.drawImage(image, QRectF(0, 0, 300, 200));
        const QByteArray pdf = writer.finish();

        const QList<PdfInspect::ImageEntry> entries = PdfInspect::images(pdf);
        // The listing has one entry for each use of the picture, so two pages give two entries
        // even when one image object is stored. The count of "/Subtype /Image" in the raw file at
        // the end tells sharing from duplication.
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].encoding, QStringLiteral("jpeg"));
        QCOMPARE(QSize(entries[0].width, entries[0].height), QSize(123, 77));
        const QList<QByteArray> streams = PdfInspect::jpegStreams(pdf);
        QVERIFY(!streams.isEmpty());
        // Equality byte for byte rules out decoding and encoding again, which would lose quality
        // even if the picture looked the same.
        QCOMPARE(streams.first(), jpeg);
        QCOMPARE(pdf.count("/Subtype /Image"), 1);
    }

    void grayscaleJpegIsKeptToo()
    {
        // A Grayscale8 image is encoded as a JPEG with one colour channel, which needs another
        // colour space in the PDF than the three-channel JPEG of the previous test.
        const QByteArray jpeg =
            encode(gradient(QSize(40, 30), false).convertToFormat(QImage::Format_Grayscale8), "JPEG", 90);
        PdfWriter writer;
        writer.addPage(QSizeF(40, 30));
        writer.drawImage(PdfImage::fromEncoded(jpeg), QRectF(0, 0, 40, 30));
        const QList<QByteArray> streams = PdfInspect::jpegStreams(writer.finish());
        QCOMPARE(streams.size(), 1);
        QCOMPARE(streams.first(), jpeg);
    }

    void otherPicturesAreLosslessWithAlpha()
    {
        const QImage source = gradient(QSize(64, 48), true);
        const PdfImage image = PdfImage::fromEncoded(encode(source, "PNG"));
        QVERIFY(!image.isNull());
        QVERIFY(!image.isPassThroughJpeg());
        PdfWriter writer;
        writer.addPage(QSizeF(64, 48));
        writer.drawImage(image, QRectF(0, 0, 64, 48));
        const QByteArray pdf = writer.finish();

        const QList<PdfInspect::ImageEntry> entries = PdfInspect::images(pdf);
        // One picture gives two image objects here, because PDF stores transparency as a separate
        // grey image, the soft mask, next to the colours.
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].type, QStringLiteral("image"));
        QVERIFY(entries[0].encoding != QStringLiteral("jpeg"));
        QCOMPARE(entries[1].type, QStringLiteral("smask"));
        QVERIFY(PdfInspect::jpegStreams(pdf).isEmpty());

        // Colour samples and the alpha channel come back exactly.
        const QList<QImage> decoded = PdfInspect::decodedImages(pdf);
        QCOMPARE(decoded.size(), 2);
        const QImage mask = decoded[1].convertToFormat(QImage::Format_Grayscale8);
        // The grey value of the mask must equal the alpha at the same place: 0 at (0, 0), 12 at
        // (5, 7), 110 at (63, 47) and 50 at (30, 20). Including both corners catches rows that are
        // flipped or shifted.
        for (const QPoint p : {QPoint(0, 0), QPoint(5, 7), QPoint(63, 47), QPoint(30, 20)})
            QCOMPARE(qGray(mask.pixel(p)), qAlpha(source.pixel(p)));

        // Without an alpha channel there must be no mask, hence a single decoded image, and here
        // the whole picture is compared.
        const QImage opaque = gradient(QSize(64, 48), false);
        PdfWriter plain;
        plain.addPage(QSizeF(64, 48));
        plain.drawImage(PdfImage::fromImage(opaque), QRectF(0, 0, 64, 48));
        const QList<QImage> plainImages = PdfInspect::decodedImages(plain.finish());
        QCOMPARE(plainImages.size(), 1);
        QCOMPARE(plainImages[0].convertToFormat(QImage::Format_RGB32), opaque);
    }

    void undecodableBytesGiveNullImage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("not a picture");
        // This row and the next begin with a complete signature, so looking at the first bytes is
        // not enough to reject them: the decoding itself has to fail and give a null image.
        QTest::newRow("jpeg magic only") << QByteArray("\xFF\xD8\xFF\xE0garbage", 11);
        QTest::newRow("png magic only") << QByteArray("\x89PNG\r\n\x1a\n", 8);
    }
    void undecodableBytesGiveNullImage()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(PdfImage::fromEncoded(bytes).isNull());
    }

    void textRoundTripsInAnyScript_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("latin") << QStringLiteral("Hello World");
        QTest::newRow("mixed scripts") << QStringLiteral("Grüße 日本語 مرحبا");
        QTest::newRow("markup is literal") << QStringLiteral("<b>a & b</b>");
    }
    void textRoundTripsInAnyScript()
    {
        QFETCH(QString, text);
        const QByteArray pdf = onePageWithText(text, PdfTextStyle{18, QColor(0x1B, 0x1B, 0x1B), true});
        // simplified() folds runs of white space and trims the ends, so line ends or page breaks
        // added by the extraction do not matter.
        QCOMPARE(PdfInspect::text(pdf).simplified(), text);
        // Every face is embedded, and the Latin text is set in bold Roboto.
        const QStringList fonts = PdfInspect::fonts(pdf);
        QVERIFY(!fonts.isEmpty());
        for (const QString &line : fonts)
            QVERIFY2(line.contains(QLatin1String(" yes ")), qPrintable(line));
        // Of the rows, only "Hello World" begins with H, so the name of the face is checked for
        // that one. The mixed row needs glyphs from several scripts, and nothing is assumed about
        // which font is listed first.
        if (text.startsWith(QLatin1Char('H')))
            QVERIFY2(fonts.first().contains(QLatin1String("Roboto-Bold")), qPrintable(fonts.first()));
    }

    void lineBreaksStartNewLines()
    {
        PdfWriter writer;
        writer.addPage(QSizeF(400, 300));
        const PdfTextStyle style{20, QColor(0, 0, 0), true};
        const QSizeF one = writer.textSize(QStringLiteral("Alpha"), style);
        const QSizeF two = writer.textSize(QStringLiteral("Alpha\nBeta"), style);
        // The height of a line exceeds the font size of 20, as it includes the room between lines,
        // but stays below one and a half times that size.
        QVERIFY(one.height() > 20 && one.height() < 30);
        QVERIFY(qAbs(two.height() - 2 * one.height()) < 1);
        // The width of a block is that of its widest line, and "Beta" is narrower than "Alpha".
        QCOMPARE(two.width(), one.width());
        writer.drawText(QStringLiteral("Alpha\nBeta"), style, QPointF(50, 60));
        const QList<PdfInspect::Word> words = PdfInspect::words(writer.finish());
        QCOMPARE(words.size(), 2);
        QCOMPARE(words[0].text, QStringLiteral("Alpha"));
        QCOMPARE(words[1].text, QStringLiteral("Beta"));
        QVERIFY(qAbs(words[0].box.left() - 50) < 2);
        QVERIFY(qAbs(words[1].box.left() - 50) < 2);
        // Word boxes of neighbouring lines may touch, so one point of overlap is allowed.
        QVERIFY(words[1].box.top() > words[0].box.bottom() - 1);
        // The position given to drawText() is the top left corner of the block and not the
        // baseline: both lines must lie between y = 60 and 60 plus the measured height, give or
        // take a point.
        QVERIFY(words[0].box.top() >= 59 && words[1].box.bottom() <= 60 + two.height() + 1);
    }

    void textColourAndAlphaArePainted()
    {
        // U+2588 is the full block, which yields a large area of one flat colour to measure.
        const QByteArray pdf =
            onePageWithText(QStringLiteral("\u2588"), PdfTextStyle{80, QColor(255, 0, 0, 128), true});
        // At 72 dpi one pixel is one point, so the page comes out at about 400 by 300 pixels.
        const QImage page = PdfInspect::renderPage(pdf, 1, 72).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!page.isNull());
        // The glyph's inside is its most frequent colour: half-transparent red over white.
        QHash<QRgb, int> counts;
        // White paper is left out of the count, as it would win. Smoothed pixels at the edge have
        // mixed colours, but each of those is rarer than the inside of the block.
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixel(x, y) != qRgb(255, 255, 255))
                    ++counts[page.pixel(x, y)];
        QVERIFY(!counts.isEmpty());
        // Any key will do as the start, since the loop replaces it by a more frequent one. The map
        // has to be non-empty here, which the check above ensures.
        QRgb inside = counts.constBegin().key();
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
            if (it.value() > counts.value(inside))
                inside = it.key();
        QCOMPARE(qRed(inside), 255);
        // Opacity 128 of 255 lets 127 of the white through in green and blue, while red stays at
        // 255 because both layers have it full. Two steps are allowed for rounding.
        QVERIFY2(qAbs(qGreen(inside) - 127) <= 2, qPrintable(QString::number(qGreen(inside))));
        QVERIFY(qAbs(qBlue(inside) - 127) <= 2);
    }

    void transformsAndClipsApply()
    {
        // A 100x100 picture scaled by 0.5 about the origin and clipped to its left half.
        QImage red(10, 10, QImage::Format_RGB32);
        red.fill(Qt::red);
        PdfWriter writer;
        writer.addPage(QSizeF(100, 100));
        writer.save();
        // QTransform scales a point before it moves it, so x becomes 50 + x / 2 and likewise y:
        // the picture covers 50 to 100 on both axes.
        writer.transform(QTransform::fromTranslate(50, 50).scale(0.5, 0.5));
        // The clip is set after the transform and is therefore measured in the new coordinates: 0
        // to 50 across becomes 50 to 75 on the page. Set before the transform, it would cut at x =
        // 50 and hide the whole picture.
        writer.clipRect(QRectF(0, 0, 50, 100));
        writer.drawImage(PdfImage::fromImage(red), QRectF(0, 0, 100, 100));
        writer.restore();
        const QImage page = PdfInspect::renderPage(writer.finish(), 1, 72);
        QCOMPARE(page.pixelColor(60, 60), QColor(Qt::red));
        QCOMPARE(page.pixelColor(90, 60), QColor(Qt::white)); // clipped away
        QCOMPARE(page.pixelColor(40, 40), QColor(Qt::white)); // outside the scaled box
    }

    void stateErrors()
    {
        PdfWriter empty;
        // Finishing without any page is no exception: it gives empty bytes.
        QVERIFY(empty.finish().isEmpty());

        PdfWriter writer;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, writer.drawText(QStringLiteral("x"), {}, QPointF()));
        // A side of zero and one that is not a number are both refused. The writer stays usable
        // after these errors, as the valid page below is accepted.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, writer.addPage(QSizeF(0, 100)));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, writer.addPage(QSizeF(qQNaN(), 100)));
        writer.addPage(QSizeF(10, 10));
        // There is no save() to undo on this page yet.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, writer.restore());
        writer.save(); // left open: the page end must still succeed
        QVERIFY(!writer.finish().isEmpty());
        // finish() ends the life of the writer, so a further page is refused.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, writer.addPage(QSizeF(10, 10)));
    }

    void writersOnSeveralThreadsAreIndependent()
    {
        const QByteArray jpeg = encode(gradient(QSize(50, 50), false), "JPEG", 80);
        QList<int> jobs{0, 1, 2, 3, 4, 5};
        // blockingMapped() keeps the order of its input, so the result at index n belongs to job
        // n, which writes pages 0 to n. The jobs differ in length, so a mix-up between writers
        // would show in the page count.
        const QList<QByteArray> pdfs = QtConcurrent::blockingMapped(jobs, [jpeg](int n) {
            PdfWriter writer;
            for (int p = 0; p <= n; ++p) {
                writer.addPage(QSizeF(200, 200));
                writer.drawImage(PdfImage::fromEncoded(jpeg), QRectF(0, 0, 200, 200));
                writer.drawText(QStringLiteral("Seite %1 日本").arg(p), PdfTextStyle{14, QColor(0, 0, 0), true},
                                QPointF(10, 10));
            }
            return writer.finish();
        });
        for (int n = 0; n < pdfs.size(); ++n) {
            QCOMPARE(PdfInspect::pageCount(pdfs[n]), n + 1);
            // "Seite n" stands on the last page of job n, so finding it shows that the text
            // reached the end of the document.
            QVERIFY(PdfInspect::text(pdfs[n]).contains(QStringLiteral("Seite %1 日本").arg(n)));
        }
    }

    void blankPageIsOneEmptyA4Page()
    {
        // The asynchronous call is started first so that it can overlap with the direct one. Page
        // sizes are compared, not bytes, so the two files need not be identical.
        QFuture<QByteArray> async = pdfEditorBlankPagePdfAsync();
        const QByteArray pdf = pdfEditorBlankPagePdf();
        QCOMPARE(PdfInspect::pageSizes(async.result()), PdfInspect::pageSizes(pdf));
        const QList<QSizeF> sizes = PdfInspect::pageSizes(pdf);
        QCOMPARE(sizes.size(), 1);
        QCOMPARE(qRound(sizes[0].width() * 100), 59528);
        QCOMPARE(qRound(sizes[0].height() * 100), 84189);
        QVERIFY(PdfInspect::images(pdf).isEmpty());
        QVERIFY(PdfInspect::text(pdf).trimmed().isEmpty());
        // Ten dpi is enough to look for marks: an A4 page is then only about 83 by 117 pixels.
        const QImage page = PdfInspect::renderPage(pdf, 1, 10);
        QVERIFY(page.allGray() && page.pixelColor(page.width() / 2, page.height() / 2) == QColor(Qt::white));
    }

    void fitCentredKeepsProportions_data()
    {
        QTest::addColumn<QSizeF>("content");
        QTest::addColumn<QSizeF>("sheet");
        QTest::addColumn<QRectF>("expected");
        // The smaller of the two ratios sets the scale: 100 / 200 = 0.5 against 300 / 100 = 3. The
        // content becomes 100 by 50, and the 250 left over in height is split into 125 above and
        // below.
        QTest::newRow("wide into tall") << QSizeF(200, 100) << QSizeF(100, 300) << QRectF(0, 125, 100, 50);
        QTest::newRow("tall into wide") << QSizeF(100, 200) << QSizeF(300, 100) << QRectF(125, 0, 50, 100);
        // Small content is enlarged as well: the ratios are 10 and 5, so 5 applies and gives 50 by
        // 50, with 25 free on either side.
        QTest::newRow("grows") << QSizeF(10, 10) << QSizeF(100, 50) << QRectF(25, 0, 50, 50);
        // A side of zero allows no ratio. The result is an empty rectangle at the centre of the
        // sheet.
        QTest::newRow("empty content") << QSizeF(0, 10) << QSizeF(100, 50) << QRectF(50, 25, 0, 0);
    }
    void fitCentredKeepsProportions()
    {
        QFETCH(QSizeF, content);
        QFETCH(QSizeF, sheet);
        QFETCH(QRectF, expected);
        QCOMPARE(fitCentred(content, sheet), expected);
    }

    void signatureChecks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("jpeg");
        QTest::addColumn<bool>("png");
        QTest::newRow("jpeg") << QByteArray("\xFF\xD8\xFF", 3) << true << false;
        // A JPEG is recognised from three bytes and a PNG from all eight of its signature; the
        // short rows stop one byte before that and must be refused without reading past the end.
        QTest::newRow("short jpeg") << QByteArray("\xFF\xD8", 2) << false << false;
        QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n", 8) << false << true;
        QTest::newRow("short png") << QByteArray("\x89PNG\r\n\x1a", 7) << false << false;
        QTest::newRow("gif") << QByteArray("GIF89a..") << false << false;
    }
    void signatureChecks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, jpeg);
        QFETCH(bool, png);
        QCOMPARE(looksLikeJpeg(bytes), jpeg);
        QCOMPARE(looksLikePng(bytes), png);
    }
};

QTEST_GUILESS_MAIN(TestPdfWriter)
#include "tst_pdf_writer.moc"
