/*
 * Checks how colour filters change pixels, first on raw RGBA bytes and QImage, then through the
 * asynchronous path that decodes an encoded image, filters it and returns JPEG. Small helpers turn
 * lists of RGBA values into bytes or images and back, so that both routes can be compared with the
 * same expected numbers. The last tests cover the `none` shortcut and the way a decoding failure
 * reaches the caller through the future.
 */
#include "services/pdf_editor/pdf_editor_image_codec.h"
#include "services/pdf_editor/pdf_editor_page_filter_apply.h"
#include "support/encoded_image.h"

#include <QBuffer>
#include <QtTest>

using F = PdfEditorPageFilter;
using Pixel = QList<int>;
// The tables carry filters in columns, and Qt Test handles column types as meta types. The macro
// has to stay outside any namespace.
Q_DECLARE_METATYPE(PdfEditorPageFilter)

namespace {

Pixel px(int r, int g, int b, int a)
{
    return {r, g, b, a};
}

// Four bytes per pixel in the order R, G, B, A with no padding, the layout
// `applyColorMatrixInPlace` is given in these tests.
QByteArray pixelBytes(const QList<Pixel> &pixels)
{
    QByteArray bytes;
    for (const auto &p : pixels)
        for (int c : p)
            bytes.append(char(c));
    return bytes;
}

QList<Pixel> pixelsOf(const QByteArray &bytes)
{
    QList<Pixel> pixels;
    // `char` may be signed, so without the `uchar` cast 250 could read back as -6. An incomplete
    // pixel at the end is ignored.
    for (qsizetype i = 0; i + 3 < bytes.size(); i += 4)
        pixels.append(px(uchar(bytes[i]), uchar(bytes[i + 1]), uchar(bytes[i + 2]), uchar(bytes[i + 3])));
    return pixels;
}

QImage imageOf(const QList<Pixel> &pixels)
{
    // One row with a column per pixel. The format keeps straight alpha; a premultiplied one would
    // lose the colours of the fully transparent test pixel.
    QImage image(int(pixels.size()), 1, QImage::Format_RGBA8888);
    for (int x = 0; x < pixels.size(); ++x) {
        const auto &p = pixels.at(x);
        image.setPixelColor(x, 0, QColor(p[0], p[1], p[2], p[3]));
    }
    return image;
}

QList<Pixel> pixelsOf(const QImage &image)
{
    QList<Pixel> pixels;
    // Converting first fixes the byte order, so the result can be read the same way whatever
    // format the filter returned. Just the first row is read, which matches `imageOf`.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    for (int x = 0; x < rgba.width(); ++x) {
        const uchar *p = rgba.constScanLine(0) + 4 * x;
        pixels.append(px(p[0], p[1], p[2], p[3]));
    }
    return pixels;
}

QByteArray png(QColor colour, QSize size = QSize(16, 16))
{
    return encodeImage(solidImage(size, colour, QImage::Format_RGB32), "PNG");
}

} // namespace

class TestPdfEditorPageFilter : public QObject
{
    Q_OBJECT

private slots:
    // Expected values worked out by hand (exact decimal sums, half away from
    // zero); the pixels are chosen so that no sum lies near a half. The second
    // pixel is fully transparent yet must keep its colours: the filter works on
    // straight, not premultiplied, alpha.
    void everyMatrix_data()
    {
        QTest::addColumn<F>("filter");
        QTest::addColumn<Pixel>("first");
        QTest::addColumn<Pixel>("second");
        // The two result pixels belong to the inputs (13, 26, 31, 128) and (250, 3, 131, 0).
        // Invert, for example, gives 255 - 13 = 242 and 255 - 250 = 5, and alpha stays 128 and 0.
        QTest::newRow("grayscale") << F::grayscale << px(24, 24, 24, 128) << px(65, 65, 65, 0);
        QTest::newRow("blackAndWhite") << F::blackAndWhite << px(0, 0, 0, 128) << px(54, 54, 54, 0);
        QTest::newRow("sepia") << F::sepia << px(31, 28, 21, 128) << px(125, 111, 87, 0);
        QTest::newRow("invert") << F::invert << px(242, 229, 224, 128) << px(5, 252, 124, 0);
        QTest::newRow("warm") << F::warm << px(26, 25, 26, 128) << px(255, 3, 111, 0);
        QTest::newRow("addictiveBlue") << F::addictiveBlue << px(14, 25, 69, 128) << px(194, 28, 208, 0);
        QTest::newRow("addictiveRed") << F::addictiveRed << px(46, 23, 28, 128) << px(255, 28, 118, 0);
        QTest::newRow("aden") << F::aden << px(34, 32, 38, 128) << px(245, 30, 127, 0);
        QTest::newRow("amaro") << F::amaro << px(34, 41, 39, 128) << px(255, 30, 144, 0);
        QTest::newRow("ashby") << F::ashby << px(30, 38, 31, 128) << px(255, 34, 108, 0);
        QTest::newRow("brannan") << F::brannan << px(27, 38, 25, 128) << px(244, 45, 105, 0);
        QTest::newRow("brooklyn") << F::brooklyn << px(28, 44, 55, 128) << px(255, 36, 155, 0);
        QTest::newRow("clarendon") << F::clarendon << px(13, 29, 38, 128) << px(255, 0, 160, 0);
        QTest::newRow("crema") << F::crema << px(35, 39, 35, 128) << px(255, 34, 116, 0);
        QTest::newRow("dogpatch") << F::dogpatch << px(6, 19, 28, 128) << px(255, 0, 137, 0);
    }
    void everyMatrix()
    {
        QFETCH(F, filter);
        QFETCH(Pixel, first);
        QFETCH(Pixel, second);
        const QList<Pixel> input{px(13, 26, 31, 128), px(250, 3, 131, 0)};
        const QList<Pixel> expected{first, second};

        QByteArray bytes = pixelBytes(input);
        // The filter is dereferenced without a check, so `none`, which has no matrix, must not be
        // added to this table or to `examples_data`.
        PdfEditorPageFilterApply::applyColorMatrixInPlace(bytes, *colorFilter(filter));
        QCOMPARE(pixelsOf(bytes), expected);

        // The image route has to give the same pixels as the byte route, including the colours
        // under zero alpha.
        QCOMPARE(pixelsOf(PdfEditorPageFilterApply::applyToImage(imageOf(input), filter)), expected);
    }

    void examples_data()
    {
        QTest::addColumn<F>("filter");
        QTest::addColumn<Pixel>("input");
        QTest::addColumn<Pixel>("expected");
        QTest::newRow("invert white") << F::invert << px(255, 255, 255, 255) << px(0, 0, 0, 255);
        // Black and white keeps paper white and ink black; mid-grey stays.
        QTest::newRow("b&w white paper") << F::blackAndWhite << px(255, 255, 255, 255) << px(255, 255, 255, 255);
        // Contrast is stretched as well as colour removed: 205 is pushed up to 255 and 60 down to
        // 0, while 128 stays in place.
        QTest::newRow("b&w greyish paper") << F::blackAndWhite << px(205, 205, 205, 255) << px(255, 255, 255, 255);
        QTest::newRow("b&w black ink") << F::blackAndWhite << px(0, 0, 0, 255) << px(0, 0, 0, 255);
        QTest::newRow("b&w dark grey ink") << F::blackAndWhite << px(60, 60, 60, 255) << px(0, 0, 0, 255);
        QTest::newRow("b&w mid grey") << F::blackAndWhite << px(128, 128, 128, 255) << px(128, 128, 128, 255);
        QTest::newRow("b&w yellow paper") << F::blackAndWhite << px(255, 250, 205, 255) << px(255, 255, 255, 255);
        QTest::newRow("warm white") << F::warm << px(255, 255, 255, 255) << px(255, 242, 217, 255);
        QTest::newRow("clarendon black") << F::clarendon << px(0, 0, 0, 255) << px(0, 0, 0, 255);
    }
    void examples()
    {
        QFETCH(F, filter);
        QFETCH(Pixel, input);
        QFETCH(Pixel, expected);
        QByteArray bytes = pixelBytes({input});
        PdfEditorPageFilterApply::applyColorMatrixInPlace(bytes, *colorFilter(filter));
        QCOMPARE(pixelsOf(bytes), QList<Pixel>{expected});
    }

    void halvesRoundAwayFromZero()
    {
        // The braces zero all entries, so blue comes out as 0; just red, green and alpha are set
        // up below.
        PdfEditorColorMatrix halve{};
        halve[0] = 0.5;  // red: r / 2
        halve[6] = -0.5; // green: -g / 2 + 3
        halve[9] = 3;
        halve[18] = 1;
        // Red gives 5 / 2 = 2.5 and 1 / 2 = 0.5. Green gives -2.5 + 3 = 0.5 and -0.5 + 3 = 2.5.
        // Rounding to even would turn these into 2 and 0.
        QByteArray bytes = pixelBytes({px(5, 5, 0, 255), px(1, 1, 0, 9)});
        PdfEditorPageFilterApply::applyColorMatrixInPlace(bytes, halve);
        // 2.5 → 3 and 0.5 → 1 (not to even); 0.5 → 1 and 2.5 → 3 on green too.
        QCOMPARE(pixelsOf(bytes), (QList<Pixel>{px(3, 1, 0, 255), px(1, 3, 0, 9)}));
    }

    void noneReturnsTheVeryBytes()
    {
        // These bytes cannot be decoded, so getting them back shows that `none` skips decoding and
        // encoding, in the direct call and through the future.
        const QByteArray bytes("not even an image");
        const QByteArray result = PdfEditorPageFilterApply::applyToRenderedImageNow(bytes, F::none, 72);
        QCOMPARE(result.constData(), bytes.constData());
        auto future = PdfEditorPageFilterApply::applyToRenderedImage(bytes, F::none);
        QCOMPARE(future.result().constData(), bytes.constData());
    }

    void renderedImageIsFilteredAndEncodedAsJpeg()
    {
        // The sides differ, so swapped dimensions would show up in the size check.
        auto future = PdfEditorPageFilterApply::applyToRenderedImage(png(Qt::white, QSize(20, 10)), F::warm, 95);
        const QByteArray jpeg = future.result();
        // FF D8 is the marker that opens a JPEG stream, so the PNG input must have been
        // re-encoded.
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        const QImage decoded = decodePdfEditorImage(jpeg);
        QCOMPARE(decoded.size(), QSize(20, 10));
        const QColor c = decoded.pixelColor(10, 5);
        // The target is the "warm white" result from `examples_data`, (255, 242, 217). JPEG is
        // lossy, so each channel may be off by 2.
        QVERIFY2(qAbs(c.red() - 255) <= 2 && qAbs(c.green() - 242) <= 2 && qAbs(c.blue() - 217) <= 2,
                 qPrintable(c.name()));
    }

    void undecodableBytesFailThroughTheFuture()
    {
        // Starting the work must not throw here, outside the `try`; the error is expected when the
        // future is waited on.
        auto future = PdfEditorPageFilterApply::applyToRenderedImage(QByteArray("garbage"), F::invert);
        bool failed = false;
        try {
            future.waitForFinished();
            future.result();
        } catch (const PdfEditorImageError &) {
            // Just `PdfEditorImageError` counts. An exception of another type is not caught here,
            // so callers can rely on this one for bad image data.
            failed = true;
        }
        QVERIFY(failed);
    }
};

// QImage works without a GUI application, so the guiless main is enough for these pixel tests.
QTEST_GUILESS_MAIN(TestPdfEditorPageFilter)
#include "tst_pdf_editor_page_filter.moc"
