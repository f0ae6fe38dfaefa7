/*
 * Checks how a page picture becomes export JPEG: decoding, turning in quarter steps, cropping, and
 * the resulting size in points. Pictures from quadrants() go either through
 * preparePageImageForExport(), which takes encoded bytes, or through preparePageImage(), which
 * takes a QImage and so allows exact pixel comparisons. The crop is applied to the turned page,
 * and the size in points follows the same turn and crop. The tests build their own input and do
 * not depend on each other's order.
 */
#include "services/pdf_editor/pdf_editor_image_codec.h"
#include "services/pdf_editor/pdf_editor_page_image.h"

#include <QBuffer>
#include <QtTest>

namespace {

constexpr double a4Width = 595.275590551181;
constexpr double a4Height = 841.8897637795275;

// Four coloured quadrants, so turns and crops can be told apart after JPEG.
QImage quadrants(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    const int hw = size.width() / 2, hh = size.height() / 2;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           x < hw ? (y < hh ? qRgb(255, 0, 0) : qRgb(0, 0, 255))
                                  : (y < hh ? qRgb(0, 255, 0) : qRgb(0, 0, 0)));
    return image;
}

QByteArray jpeg(const QImage &image)
{
    return encodePdfEditorJpeg(image, 95);
}

// Lets each channel be off by up to 39, which absorbs JPEG loss yet still tells the quadrant
// colours apart, as any two of them differ by 255 in at least one channel.
bool near(QColor c, QRgb expected)
{
    return qAbs(c.red() - qRed(expected)) < 40 && qAbs(c.green() - qGreen(expected)) < 40
           && qAbs(c.blue() - qBlue(expected)) < 40;
}

} // namespace

class TestPdfEditorPageImage : public QObject
{
    Q_OBJECT

private slots:
    void turnsAndSizes_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<double>("widthPoints");
        QTest::addColumn<double>("heightPoints");
        QTest::addColumn<QRgb>("topLeft");
        // A clockwise turn brings the bottom-left corner to the top left, so one turn shows blue,
        // two show black and three show green. Odd counts also swap width and height.
        QTest::newRow("none") << 0 << QSize(595, 842) << a4Width << a4Height << qRgb(255, 0, 0);
        QTest::newRow("quarter") << 1 << QSize(842, 595) << a4Height << a4Width << qRgb(0, 0, 255);
        QTest::newRow("half") << 2 << QSize(595, 842) << a4Width << a4Height << qRgb(0, 0, 0);
        QTest::newRow("three quarters") << 3 << QSize(842, 595) << a4Height << a4Width << qRgb(0, 255, 0);
        // Turns count modulo four, negatives included: 5 acts as 1, and -1 acts as 3, although -1
        // % 4 is -1 in C++.
        QTest::newRow("five is one") << 5 << QSize(842, 595) << a4Height << a4Width << qRgb(0, 0, 255);
        QTest::newRow("minus one is three") << -1 << QSize(842, 595) << a4Height << a4Width << qRgb(0, 255, 0);
    }
    void turnsAndSizes()
    {
        QFETCH(int, turns);
        QFETCH(QSize, pixels);
        QFETCH(double, widthPoints);
        QFETCH(double, heightPoints);
        QFETCH(QRgb, topLeft);
        // The page height comes before the width in this call. Both describe the page before
        // turning, hence the swap expected for odd turns.
        const auto prepared = preparePageImageForExport(PdfEditorCropRect::full(), jpeg(quadrants({595, 842})), turns,
                                                        a4Height, a4Width, 92);
        QVERIFY(prepared);
        QCOMPARE(prepared->widthPoints, widthPoints);
        QCOMPARE(prepared->heightPoints, heightPoints);
        QVERIFY(prepared->jpegBytes.startsWith("\xFF\xD8"));
        const QImage decoded = decodePdfEditorImage(prepared->jpegBytes);
        QCOMPARE(decoded.size(), pixels);
        QVERIFY(near(decoded.pixelColor(10, 10), topLeft));
    }

    void quarterTurnMovesWholePixels()
    {
        // The red channel numbers the pixels row by row, 0 1 2 over 3 4 5. Turned clockwise the
        // rows become 3 0, then 4 1, then 5 2.
        QImage image(3, 2, QImage::Format_RGB32);
        for (int i = 0; i < 6; ++i)
            image.setPixel(i % 3, i / 3, qRgb(i, 0, 0));
        const QImage turned = rotatePdfEditorImage(image, 1);
        QCOMPARE(turned.size(), QSize(2, 3));
        // Clockwise: the bottom-left pixel comes to the top-left.
        QCOMPARE(qRed(turned.pixel(0, 0)), 3);
        QCOMPARE(qRed(turned.pixel(1, 0)), 0);
        QCOMPARE(qRed(turned.pixel(1, 2)), 2);
    }

    void cropKeepsTheBottomRightQuarter()
    {
        const auto prepared =
            preparePageImage(PdfEditorCropRect(0.5, 0.5, 0.5, 0.5), quadrants({600, 800}), 0, 800, 600);
        QVERIFY(prepared);
        QCOMPARE(prepared->image.size(), QSize(300, 400));
        QCOMPARE(prepared->image.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(prepared->image.pixel(299, 399), qRgb(0, 0, 0));
        QCOMPARE(prepared->widthPoints, 300.0);
        QCOMPARE(prepared->heightPoints, 400.0);
    }

    void cropIsRelativeToTheTurnedPage()
    {
        // Left half of the page turned a quarter: the former bottom half.
        const auto prepared = preparePageImage(PdfEditorCropRect(0, 0, 0.5, 1), quadrants({600, 800}), 1, 800, 600);
        QVERIFY(prepared);
        // The turn makes the 600x800 page 800x600, and its left half is 400x600 with blue (former
        // bottom left) above black (former bottom right). Cropping before turning would give
        // 800x300 instead.
        QCOMPARE(prepared->image.size(), QSize(400, 600));
        QCOMPARE(prepared->image.pixel(10, 10), qRgb(0, 0, 255));
        QCOMPARE(prepared->image.pixel(10, 590), qRgb(0, 0, 0));
        QCOMPARE(prepared->widthPoints, 400.0);
        QCOMPARE(prepared->heightPoints, 600.0);
    }

    void cropPixelRects_data()
    {
        QTest::addColumn<PdfEditorCropRect>("crop");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("quarter") << PdfEditorCropRect(0.5, 0.5, 0.5, 0.5) << QSize(600, 800)
                                 << QRect(300, 400, 300, 400);
        // 0.2 * 9 = 1.8 rounds to 2, while 0.05 * 9 = 0.45 rounds to 0 and is raised to 1, since a
        // crop keeps at least one pixel.
        QTest::newRow("width rounds to zero")
            << PdfEditorCropRect(0.2, 0.2, 0.05, 0.05) << QSize(9, 9) << QRect(2, 2, 1, 1);
        // 0.95 * 10 = 9.5 would round to 10, one past the last index, so the start is held at 9.
        QTest::newRow("edge at the last pixel")
            << PdfEditorCropRect(0.95, 0.95, 0.05, 0.05) << QSize(10, 10) << QRect(9, 9, 1, 1);
        QTest::newRow("halves round up") << PdfEditorCropRect(0.25, 0.25, 0.5, 0.5) << QSize(10, 10)
                                         << QRect(3, 3, 5, 5);
        QTest::newRow("side larger than rest")
            << PdfEditorCropRect(0.5, 0, 0.9, 1) << QSize(10, 10) << QRect(5, 0, 5, 10);
    }
    void cropPixelRects()
    {
        QFETCH(PdfEditorCropRect, crop);
        QFETCH(QSize, image);
        QFETCH(QRect, expected);
        QCOMPARE(pdfEditorCropPixelRect(crop, image), expected);
    }

    void tinyCropStillKeepsOnePixelColumn()
    {
        const auto prepared =
            preparePageImageForExport(PdfEditorCropRect(0.5, 0, 0.01, 1), jpeg(quadrants({20, 20})), 0, 20, 20);
        QVERIFY(prepared);
        QCOMPARE(decodePdfEditorImage(prepared->jpegBytes).size(), QSize(1, 20));
        // The points come from the crop fraction, 0.01 * 20 = 0.2, and not from the pixel column
        // that was raised to 1.
        QCOMPARE(prepared->widthPoints, 0.2);
    }

    void undecodableBytesGiveNothing()
    {
        QVERIFY(!preparePageImageForExport(PdfEditorCropRect::full(), QByteArray("garbage"), 0, 10, 10));
        QVERIFY(!preparePageImageForExport(PdfEditorCropRect::full(), QByteArray(), 1, 10, 10));
        QVERIFY(!preparePageImage(PdfEditorCropRect::full(), QImage(), 0, 10, 10));
    }

    // JPEG has no alpha: it is dropped, not blended into black.
    void encodingDropsAlpha()
    {
        QImage clear(8, 8, QImage::Format_RGBA8888);
        // RGBA8888 is not premultiplied, so the colour survives in memory at alpha 0; a
        // premultiplied format would already hold black here.
        clear.fill(QColor(250, 20, 130, 0));
        const QColor c = decodePdfEditorImage(encodePdfEditorJpeg(clear, 95)).pixelColor(4, 4);
        QVERIFY2(near(c, qRgb(250, 20, 130)), qPrintable(c.name()));
        QVERIFY_THROWS_EXCEPTION(PdfEditorImageError, encodePdfEditorJpeg(QImage(), 90));
    }

    void higherQualityGivesMoreBytes()
    {
        QImage noise(200, 200, QImage::Format_RGB32);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) % 256));
        QVERIFY(encodePdfEditorJpeg(noise, 95).size() > encodePdfEditorJpeg(noise, 72).size());
    }
};

// The class is declared in a .cpp file, so the moc output has to be included below it, or the code
// that Q_OBJECT declares would have no definition.
QTEST_GUILESS_MAIN(TestPdfEditorPageImage)
#include "tst_pdf_editor_page_image.moc"
