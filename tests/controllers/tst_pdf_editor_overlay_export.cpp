/*
 * Loads a one-page PDF, turns it, crops it and puts a text and a signature on it through
 * PdfEditorController, then saves and measures the exported bytes. The dialogs are coroutines that
 * answer at once, and the bytes given to writePdf land in a shared buffer that PdfInspect reads.
 * The turn comes before the crop, because the crop is dragged on the landscape page. The expected
 * text and signature positions are fractions of the cropped page, 633.6 × 489.6 points, not of the
 * full one.
 */
#include "controllers/pdf_editor_controller.h"
#include "models/pdf_editor/pdf_editor_overlay_geometry.h"
#include "support/encoded_image.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/task_outcome.h"

#include <QBuffer>
#include <QtTest>

#include <memory>

// Crop, text and signature set through the editor's commands on a turned page,
// exported by the real export, and read back with independent tools.
class TestPdfEditorOverlayExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString why;
        // Skipping here also skips the test below, which could not read the export back without
        // the inspection tools.
        if (!PdfInspect::available(&why))
            QSKIP(qPrintable(why));
    }

    void placedOverlaysLandWhereShown()
    {
        // A solid picture, so that its rendered footprint is easy to find.
        const QByteArray png = encodeImage(solidImage(QSize(200, 80), QColor(0, 0, 255)), "PNG");

        // Shared with the writePdf callback, which moves into the editor together with the config.
        auto saved = std::make_shared<QByteArray>();
        PdfEditorControllerConfig config;
        config.dialogs.chooseSavePath = [](QString) -> QCoro::Task<std::optional<QString>> {
            co_return std::optional<QString>(QStringLiteral("/tmp/out.pdf"));
        };
        config.dialogs.writePdf = [saved](QString, QByteArray bytes) -> QCoro::Task<> {
            *saved = bytes;
            co_return;
        };
        config.dialogs.createSignature = [png]() -> QCoro::Task<std::optional<PdfEditorSignatureImage>> {
            // 0.4 is the picture's height over its width, 80 / 200. The expected height further
            // down uses the same ratio.
            co_return std::optional<PdfEditorSignatureImage>(PdfEditorSignatureImage{png, 0.4});
        };
        PdfEditorController editor(std::move(config));
        // A white page: the fixture's fill is painted white too.
        QVERIFY(runTask(editor.loadDocument(makeTestPdf({QSizeF(612, 792)}, Qt::white))).finished);
        editor.rotateSelectedPage();
        QCOMPARE(editor.currentPage().rotation, 1);

        // The crop, as the overlay reports it after a drag on a 792 × 612 page box.
        const QRectF box = computeContainedImageRect(QSizeF(792, 612), 1, 612.0 / 792.0);
        // The drag runs from 10 % to 90 % of the box in both directions (79.2 = 0.1 × 792, 550.8 =
        // 0.9 × 612), so the crop keeps 0.8 of the width and of the height.
        const CropDrag drag = CropDrag::onBody(box, PdfEditorCropRect::full(), QPointF(79.2, 61.2));
        const auto crop = drag.update(box, QPointF(712.8, 550.8));
        QVERIFY(crop.has_value());
        editor.onCropChanged(0, *crop);

        const PdfEditorTextAnnotation text(QStringLiteral("t"), QStringLiteral("Marker"), 0.3, 0.4,
                                           PdfEditorTextFontSize::large);
        editor.onPageTextsChanged(0, {text});
        QVERIFY(runTask(editor.createSignature()).finished);
        editor.placeSignature(0.7, 0.75);

        QVERIFY(runTask(editor.savePdf()).finished);
        QVERIFY(!saved->isEmpty());

        // The exported page is the turned page's cropped part.
        const double wc = 792 * 0.8;
        const double hc = 612 * 0.8;
        const QList<QSizeF> sizes = PdfInspect::shownPageSizes(*saved);
        // Must hold before first() is called, which needs a non-empty list.
        QCOMPARE(sizes.size(), 1);
        QVERIFY2(qAbs(sizes.first().width() - wc) < 1 && qAbs(sizes.first().height() - hc) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(sizes.first().width()).arg(sizes.first().height())));

        // Text: at the large size of the content box, centred on its position
        // in the cropped page, as the page views show it.
        const QList<PdfInspect::Word> words = PdfInspect::words(*saved);
        QCOMPARE(words.size(), 1);
        const QRectF word = words.first().box;
        QCOMPARE(words.first().text, QStringLiteral("Marker"));
        const double fontSize = hc * fontSizeFraction(PdfEditorTextFontSize::large);
        QVERIFY2(qAbs(word.height() - fontSize) < fontSize * 0.3, qPrintable(QString::number(word.height())));
        // The position is the centre of the text, so half the measured width is taken off: 190.08
        // less half the word.
        const double expectedLeft = 0.3 * wc - word.width() / 2;
        QVERIFY2(qAbs(word.left() - expectedLeft) < 2,
                 qPrintable(QStringLiteral("%1 vs %2").arg(word.left()).arg(expectedLeft)));
        const double expectedCentreY = 0.4 * hc;
        QVERIFY2(qAbs(word.center().y() - expectedCentreY) < 3,
                 qPrintable(QStringLiteral("%1 vs %2").arg(word.center().y()).arg(expectedCentreY)));

        // Signature: the picture in full, 28 % of the content box wide.
        const QList<PdfInspect::ImageEntry> images = PdfInspect::images(*saved);
        // An entry of 200 × 80 pixels means the picture was embedded at its own resolution,
        // neither scaled nor cut. The type test keeps out entries of another kind with the same
        // size.
        const auto signature = std::find_if(images.begin(), images.end(), [](const auto &e) {
            return e.type == QStringLiteral("image") && e.width == 200 && e.height == 80;
        });
        QVERIFY(signature != images.end());
        // At 72 dpi one pixel is one point, so the blue rectangle can be compared directly with
        // sizes in points.
        const QImage rendered = PdfInspect::renderPage(*saved, 1, 72);
        // Starts null, and uniting with a null rectangle gives the other one, so it grows from the
        // first blue pixel. With no blue pixel it stays empty and the size check fails.
        QRect blue;
        for (int y = 0; y < rendered.height(); ++y)
            for (int x = 0; x < rendered.width(); ++x) {
                const QColor c = rendered.pixelColor(x, y);
                // White also has a high blue value; the limits on red and green are what exclude
                // the page.
                if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
                    blue |= QRect(x, y, 1, 1);
            }
        const double w = wc * 0.28;
        const double h = w * 0.4;
        // Centred on (0.7, 0.75) of the cropped page: w is 177.4 and h 71.0, so the left edge is
        // 443.5 − 88.7 = 354.8 and the top 367.2 − 35.5 = 331.7.
        const QRectF expected(0.7 * wc - w / 2, 0.75 * hc - h / 2, w, h);
        QVERIFY2(qAbs(blue.x() - expected.x()) <= 2 && qAbs(blue.y() - expected.y()) <= 2
                     && qAbs(blue.width() - expected.width()) <= 2 && qAbs(blue.height() - expected.height()) <= 2,
                 qPrintable(QStringLiteral("%1,%2 %3x%4 vs %5,%6 %7x%8")
                                .arg(blue.x())
                                .arg(blue.y())
                                .arg(blue.width())
                                .arg(blue.height())
                                .arg(expected.x())
                                .arg(expected.y())
                                .arg(expected.width())
                                .arg(expected.height())));
    }
};

QTEST_MAIN(TestPdfEditorOverlayExport)
#include "tst_pdf_editor_overlay_export.moc"
