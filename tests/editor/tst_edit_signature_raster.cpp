/*
 * Checks that strokes, typed text and loaded image bytes become signature pictures of the right
 * size, ratio and ink. A test waits for the raster call to finish, decodes the returned PNG and
 * then inspects its pixels through the small helpers at the top. Strokes and text are judged in
 * the logical units of a fixed frame, loaded pictures in real pixels. The tests share no changing
 * state, so they can run in any order.
 */
#include "services/pdf_editor/edit_signature_raster.h"
#include "services/pdf_editor/pdf_editor_image_codec.h"
#include "support/encoded_image.h"

#include <QBuffer>
#include <QtTest>

#include <qcoro/qcorotask.h>

namespace Raster = EditSignatureRaster;

namespace {
// The pad the dialog shows: wider and taller than the frame, and of another shape.
const QSizeF pad(472, 200);

QImage decoded(const PdfEditorSignatureImage &image)
{
    // Unreadable bytes give a null image rather than an error, so the size comparison made after
    // decoding is what reports a broken result.
    return QImage::fromData(image.bytes, "PNG");
}

// Bounds of every pixel with any ink, in logical pixels of the frame.
QRectF inkBounds(const QImage &image)
{
    // A null rectangle is ignored by the union, so the first inked pixel sets the bounds. An image
    // without ink ends with zero width and height.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                bounds |= QRect(x, y, 1, 1);
    const double d = Raster::pixelDensity;
    return QRectF(bounds.x() / d, bounds.y() / d, bounds.width() / d, bounds.height() / d);
}

// Only fully opaque pixels count, because smoothed edges mix the ink with transparency. The drawn
// line must therefore be thick enough to cover at least one whole pixel.
bool hasInkOf(const QImage &image, QColor color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255 && QColor(image.pixel(x, y)) == color)
                return true;
    return false;
}

QByteArray encoded(const QImage &image, const char *format)
{
    return encodeImage(image, format);
}

template <typename T> T awaited(QCoro::Task<T> task)
{
    // Runs a local event loop until the task ends, so an ordinary test function can use the result
    // directly.
    return QCoro::waitFor(std::move(task));
}
} // namespace

class TestEditSignatureRaster : public QObject
{
    Q_OBJECT

private slots:
    void nothingToDraw_data()
    {
        QTest::addColumn<QList<SignatureStroke>>("strokes");
        QTest::newRow("no strokes") << QList<SignatureStroke>{};
        QTest::newRow("only one-point strokes")
            << QList<SignatureStroke>{{{QPointF(10, 10)}, Qt::black}, {{QPointF(50, 40)}, Qt::red}};
    }
    void nothingToDraw()
    {
        QFETCH(QList<SignatureStroke>, strokes);
        QVERIFY(!awaited(Raster::fromStrokes(strokes, pad)).has_value());
    }

    // Ink anywhere on the pad, its corners included, reaches the picture, in
    // every stroke's own colour, at the higher density with the ratio 0.4.
    void strokesFillTheFrame()
    {
        const QList<SignatureStroke> strokes{
            {{QPointF(0, 0), QPointF(12, 8)}, QColor(0xFFED1B24)},
            {{QPointF(300, 176), QPointF(471, 199)}, QColor(0xFF2196F3)},
            {{QPointF(1, 1)}, Qt::green}, // a tap: not drawn
        };
        const auto result = awaited(Raster::fromStrokes(strokes, pad));
        QVERIFY(result.has_value());
        QCOMPARE(result->aspectRatio, 0.4);
        const QImage image = decoded(*result);
        QCOMPARE(image.size(), QSize(1200, 480));
        QVERIFY(image.hasAlphaChannel());
        // This pixel is the centre of the frame, which neither stroke comes near, so the
        // background must still be transparent there.
        QCOMPARE(qAlpha(image.pixel(600, 240)), 0);
        // In a 400 x 160 frame the pad is scaled by 160 / 200 = 0.8 to a width of 377.6, and
        // centring it adds 11.2 on the left. The point (471, 199) then lands near (388, 159), past
        // both limits below. Without the centring its x would be only about 377.
        const QRectF ink = inkBounds(image);
        // The pad fits the frame's height: its bottom-right corner lands at the frame's bottom.
        QVERIFY2(ink.bottom() > 158 && ink.right() > 385 && ink.top() < 3,
                 qPrintable(QStringLiteral("%1 %2").arg(ink.right()).arg(ink.bottom())));
        QVERIFY(hasInkOf(image, QColor(0xFFED1B24)));
        QVERIFY(hasInkOf(image, QColor(0xFF2196F3)));
        QVERIFY(!hasInkOf(image, Qt::green));
    }

    void typedName_data()
    {
        QTest::addColumn<QString>("text");
        // A minimum of 70 is well above the 48 pixel font size, so it stands for more than one
        // line, while 10 only asks that something visible was drawn.
        QTest::addColumn<double>("minimumInkHeight");
        QTest::newRow("short name, one line") << QStringLiteral("  Ann  ") << 10.0;
        // Far wider than the frame at 48 px: it wraps onto a second line.
        QTest::newRow("long name wraps") << QStringLiteral("Maximiliana Wolkenstein-Oberhaus") << 70.0;
        // So long that at 48 px it would need many more lines than fit.
        QTest::newRow("very long name fits") << QStringLiteral("Bartholomew ").repeated(12) << 70.0;
    }
    void typedName()
    {
        QFETCH(QString, text);
        QFETCH(double, minimumInkHeight);
        // Taking the first font requires that the list of signature fonts is not empty.
        const auto result = awaited(Raster::fromText(text, signatureFonts().first().font(48), QColor(Qt::red)));
        QVERIFY(result.has_value());
        QCOMPARE(result->aspectRatio, 0.4);
        const QImage image = decoded(*result);
        QCOMPARE(image.size(), QSize(1200, 480));
        const QRectF ink = inkBounds(image);
        QVERIFY2(ink.height() >= minimumInkHeight, qPrintable(QString::number(ink.height())));
        // Nothing is clipped: the ink keeps clear of the frame's edges.
        QVERIFY2(ink.top() > 2 && ink.bottom() < 158 && ink.left() > 2 && ink.right() < 398,
                 qPrintable(
                     QStringLiteral("%1 %2 %3 %4").arg(ink.left()).arg(ink.top()).arg(ink.right()).arg(ink.bottom())));
        QVERIFY(hasInkOf(image, Qt::red));
    }

    void blankTextGivesNothing()
    {
        // The string has characters but none that leave ink, so testing for an empty string alone
        // would not be enough.
        QVERIFY(!awaited(Raster::fromText(QStringLiteral(" \t "), QFont(), Qt::black)).has_value());
    }

    void loadedImage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("expectedSize");
        QTest::addColumn<double>("ratio");
        QImage jpeg(300, 600, QImage::Format_RGB32);
        jpeg.fill(Qt::darkBlue);
        // The ratio is height over width: 600 / 300 = 2.0.
        QTest::newRow("300 x 600 JPEG") << encoded(jpeg, "JPG") << QSize(300, 600) << 2.0;
        QImage big(5000, 1000, QImage::Format_ARGB32);
        big.fill(Qt::transparent);
        // The longer side goes from 5000 to 2000, a factor of 0.4, and the height follows from
        // 1000 to 400, which keeps the ratio at 0.2.
        QTest::newRow("large transparent PNG is brought down") << encoded(big, "PNG") << QSize(2000, 400) << 0.2;
    }
    void loadedImage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, expectedSize);
        QFETCH(double, ratio);
        const PdfEditorSignatureImage result = awaited(Raster::fromImageBytes(bytes));
        QCOMPARE(result.aspectRatio, ratio);
        const QImage image = decoded(result);
        QCOMPARE(image.size(), expectedSize);
        const QImage original = QImage::fromData(bytes);
        // Transparency has to match the source both ways: the JPEG must not gain an alpha channel
        // and the PNG must not lose its own.
        QCOMPARE(image.hasAlphaChannel(), original.hasAlphaChannel());
        if (original.hasAlphaChannel())
            QCOMPARE(qAlpha(image.pixel(10, 10)), 0);
    }

    void unreadableImageFails()
    {
        // The exception leaves the call itself, so there is no task to wait for.
        QVERIFY_THROWS_EXCEPTION(PdfEditorImageError, Raster::imageFromBytes("not a picture"));
    }
};

// Drawing text with fonts needs a GUI application object, which this macro creates.
QTEST_MAIN(TestEditSignatureRaster)
#include "tst_edit_signature_raster.moc"
