/*
 * Checks the arithmetic that ties pixels to page fractions, where 0 to 1 spans the shown page on
 * each axis. The cases start with fitting the page into a view, go on to crop drags, handle hits
 * and nudges, then to text and signature placement, and end with a round trip through zoom and
 * pan. Expected values are literal numbers worked out from each row's input, so a changed limit,
 * margin or rounding shows up as a failing row. The tests share no state: each builds its own
 * boxes and crops, and a drag object lives for one row.
 */
#include "models/pdf_editor/pdf_editor_overlay_geometry.h"

#include <QtTest>

// addColumn and QFETCH look a cell up by its meta type, so these types are declared here, at
// global scope and ahead of the first table that uses them.
Q_DECLARE_METATYPE(PdfEditorCropRect)
Q_DECLARE_METATYPE(CropHandle)
Q_DECLARE_METATYPE(PdfEditorTextFontSize)

namespace {
// The tolerance is absolute, which suits fractions near 1 and pixel values in the hundreds alike.
// A NaN on either side makes the comparison false, so a division by zero in the tested code cannot
// pass as a match.
bool near(double a, double b, double tolerance = 1e-9)
{
    return std::abs(a - b) <= tolerance;
}

// Compares with a tolerance because results such as 0.6 + 0.1 are not exact in binary. Width and
// height are compared rather than right and bottom, so a crop that was shifted and one that was
// resized both differ.
bool sameCrop(const PdfEditorCropRect &a, const PdfEditorCropRect &b)
{
    return near(a.left(), b.left()) && near(a.top(), b.top()) && near(a.width(), b.width())
           && near(a.height(), b.height());
}

QString describe(const PdfEditorCropRect &c)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(c.left()).arg(c.top()).arg(c.width()).arg(c.height());
}
} // namespace

// Qt Test pairs the slots by name: a slot ending in _data fills the table, and the slot without
// the suffix then runs once per row. Column names given as strings must match the QFETCH variable
// names and types exactly, since a mismatch is only found at run time.
class TestPdfEditorOverlayGeometry : public QObject
{
    Q_OBJECT

private slots:
    void containedImageRect_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("quarterTurns");
        QTest::addColumn<double>("aspect");
        QTest::addColumn<QRectF>("expected");
        // The height limits: 700 × 0.75 = 525 wide, and the 475 left over is split into 237.5 on
        // each side.
        QTest::newRow("portrait in a wide view") << QSizeF(1000, 700) << 0 << 0.75 << QRectF(237.5, 0, 525, 700);
        // An odd number of turns inverts the aspect: 700 / 0.75 = 933.33 wide, leaving 66.67 to
        // share, so the box starts at 33.33.
        QTest::newRow("portrait turned once")
            << QSizeF(1000, 700) << 1 << 0.75 << QRectF(100.0 / 3.0, 0, 2800.0 / 3.0, 700);
        QTest::newRow("turned twice is not swapped") << QSizeF(1000, 700) << 2 << 0.75 << QRectF(237.5, 0, 525, 700);
        // Here the width limits: 400 / 2 = 200 high, centred at (800 - 200) / 2 = 300.
        QTest::newRow("wide page in a tall view") << QSizeF(400, 800) << 0 << 2.0 << QRectF(0, 300, 400, 200);
        // An empty view gives an empty box centred at 300 / 2 = 150, not a NaN or a negative size.
        QTest::newRow("zero height view") << QSizeF(300, 0) << 0 << 1.0 << QRectF(150, 0, 0, 0);
    }
    void containedImageRect()
    {
        QFETCH(QSizeF, size);
        QFETCH(int, quarterTurns);
        QFETCH(double, aspect);
        QFETCH(QRectF, expected);
        const QRectF box = computeContainedImageRect(size, quarterTurns, aspect);
        QVERIFY2(near(box.left(), expected.left(), 1e-6) && near(box.top(), expected.top(), 1e-6)
                     && near(box.width(), expected.width(), 1e-6) && near(box.height(), expected.height(), 1e-6),
                 qPrintable(
                     QStringLiteral("%1 %2 %3 %4").arg(box.left()).arg(box.top()).arg(box.width()).arg(box.height())));
    }

    // Every gesture of one crop drag: where it starts, where the pointer
    // goes, what the screen would receive.
    void cropDrag_data()
    {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<PdfEditorCropRect>("crop");
        QTest::addColumn<int>("handle"); // -1: the body
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<QPointF>("to");
        // The mode travels as an int, as the handle does, so CropDragMode needs no meta type
        // declaration.
        QTest::addColumn<int>("mode");
        QTest::addColumn<PdfEditorCropRect>("expected");
        const QRectF box(0, 0, 500, 500);
        const auto full = PdfEditorCropRect::full();
        const auto c = [](double l, double t, double w, double h) { return PdfEditorCropRect(l, t, w, h); };
        // The pointer goes from 0.6 to 0.58, a selection of only 0.02. It grows to the minimum of
        // 0.05 from its top-left corner, so it ends at 0.63, past the point of the press.
        QTest::newRow("draw up-left, clamped to minimum") << box << full << -1 << QPointF(300, 300) << QPointF(290, 290)
                                                          << int(CropDragMode::create) << c(0.58, 0.58, 0.05, 0.05);
        QTest::newRow("draw down-right") << box << full << -1 << QPointF(100, 50) << QPointF(350, 300)
                                         << int(CropDragMode::create) << c(0.2, 0.1, 0.5, 0.5);
        // The pointer is limited to the box before the rectangle is formed: x 9000 becomes 1 and y
        // -40 becomes 0, giving a span of 0.5 to 1 across and 0 to 0.5 down.
        QTest::newRow("draw past the box stops at its edge")
            << box << full << -1 << QPointF(250, 250) << QPointF(9000, -40) << int(CropDragMode::create)
            << c(0.5, 0, 0.5, 0.5);
        // A full crop has no room to move, so a press inside it begins a new selection, here 50 /
        // 500 = 0.1 on each side.
        QTest::newRow("inside a full crop draws instead of moving")
            << box << full << -1 << QPointF(250, 250) << QPointF(300, 300) << int(CropDragMode::create)
            << c(0.5, 0.5, 0.1, 0.1);
        // The left edge stays at 0.1, so the width can grow to 1 - 0.1 = 0.9 and no further.
        QTest::newRow("right handle far right")
            << box << c(0.1, 0.1, 0.5, 0.5) << int(CropHandle::right) << QPointF(300, 175) << QPointF(10300, 175)
            << int(CropDragMode::resize) << c(0.1, 0.1, 0.9, 0.5);
        // The corner moves by 400 / 500 = 0.8 to 0.9, beyond the old right and bottom edges at
        // 0.6. The crop does not flip over: the dragged corner keeps its place and the opposite
        // edges give way to 0.95, which holds the minimum size.
        QTest::newRow("top-left handle past the bottom-right")
            << box << c(0.1, 0.1, 0.5, 0.5) << int(CropHandle::topLeft) << QPointF(50, 50) << QPointF(450, 450)
            << int(CropDragMode::resize) << c(0.9, 0.9, 0.05, 0.05);
        // The 225 px of sideways movement are ignored; only 50 / 500 = 0.1 is added to the height.
        QTest::newRow("bottom handle moves only the bottom")
            << box << c(0.1, 0.1, 0.5, 0.5) << int(CropHandle::bottom) << QPointF(175, 300) << QPointF(400, 350)
            << int(CropDragMode::resize) << c(0.1, 0.1, 0.5, 0.6);
        // A move by 100 / 500 = 0.2 puts the left edge at 0.8. Only 0.2 is left up to the page
        // edge, so the width drops from 0.3 to 0.2 instead of the crop stopping. A keyboard-style
        // nudge behaves differently, see nudgeCropStaysWhole.
        QTest::newRow("move against the right edge shrinks")
            << box << c(0.6, 0.2, 0.3, 0.3) << -1 << QPointF(375, 175) << QPointF(475, 175) << int(CropDragMode::move)
            << c(0.8, 0.2, 0.2, 0.3);
        // The target equals the press, so the net movement is zero. The row has meaning because
        // cropDrag first pushes the same drag far to the right: a width lost there must come back.
        QTest::newRow("move back in the same drag restores")
            << box << c(0.6, 0.2, 0.3, 0.3) << -1 << QPointF(375, 175) << QPointF(375, 175) << int(CropDragMode::move)
            << c(0.6, 0.2, 0.3, 0.3);
        // Each axis is divided by its own box side: 20 / 200 = 0.1 and -40 / 400 = -0.1. The box's
        // offset cancels out, as only the distance from the press counts.
        QTest::newRow("offset box, move within")
            << QRectF(100, 50, 200, 400) << c(0.25, 0.25, 0.5, 0.5) << -1 << QPointF(200, 250) << QPointF(220, 210)
            << int(CropDragMode::move) << c(0.35, 0.15, 0.5, 0.5);
    }
    void cropDrag()
    {
        QFETCH(QRectF, box);
        QFETCH(PdfEditorCropRect, crop);
        QFETCH(int, handle);
        QFETCH(QPointF, press);
        QFETCH(QPointF, to);
        QFETCH(int, mode);
        QFETCH(PdfEditorCropRect, expected);
        // A press on the body needs the box to decide between drawing, moving and doing nothing. A
        // handle press has that decision already made, so it takes just the crop, the handle and
        // the press.
        const CropDrag drag =
            handle < 0 ? CropDrag::onBody(box, crop, press) : CropDrag::onHandle(crop, CropHandle(handle), press);
        QCOMPARE(int(drag.mode()), mode);
        // A move pushed against an edge and brought back starts again from the press.
        if (drag.mode() == CropDragMode::move)
            QVERIFY(drag.update(box, press + QPointF(10000, 0)).has_value());
        // The pointer position is passed as an absolute point, and the result is worked out from
        // the crop at the press, not from the previous update.
        const auto result = drag.update(box, to);
        QVERIFY(result.has_value());
        QVERIFY2(sameCrop(*result, expected), qPrintable(describe(*result)));
    }

    void cropDragStartsNothing_data()
    {
        QTest::addColumn<QPointF>("press");
        // The box starts at x = 100, so 50 lies to its left although y is in range.
        QTest::newRow("page margin outside the box") << QPointF(50, 300);
        // With the box below, the crop covers (200, 100) to (400, 300) in pixels. This press is 10
        // and 5 px from its top-left corner and belongs to that handle, even though it is inside
        // the crop.
        QTest::newRow("on a corner handle") << QPointF(210, 105);
        // The bottom handle is centred at (300, 300), and this press is 10 px away on both axes.
        QTest::newRow("on an edge handle") << QPointF(290, 310);
    }
    void cropDragStartsNothing()
    {
        QFETCH(QPointF, press);
        const QRectF box(100, 0, 500, 500);
        // An ignored press still yields a drag object, but an inactive one. Callers can go on
        // sending it pointer positions and get an empty optional back, not a crop.
        const CropDrag drag = CropDrag::onBody(box, PdfEditorCropRect(0.2, 0.2, 0.4, 0.4), press);
        QVERIFY(!drag.isActive());
        QVERIFY(!drag.update(box, press + QPointF(40, 40)).has_value());
    }

    void handleHitPrefersCorners()
    {
        // A selection so small that all squares overlap: the first corner wins.
        const QRectF selection(100, 100, 10, 10);
        // The point is the exact centre of the top edge handle, yet the corner, 5 px away, is
        // chosen. On a small selection the corners would otherwise be hard to reach.
        QCOMPARE(hitCropHandle(selection, QPointF(105, 100)), std::optional(CropHandle::topLeft));
        // The bottom-right square reaches from 96 up to 124, so it is the one that still contains
        // 123.
        QCOMPARE(hitCropHandle(selection, QPointF(123, 123)), std::optional(CropHandle::bottomRight));
        const QRectF big(0, 0, 300, 300);
        QCOMPARE(hitCropHandle(big, QPointF(150, 300)), std::optional(CropHandle::bottom));
        // The square's right and bottom edges are outside it.
        QCOMPARE(hitCropHandle(big, QPointF(14, 0)), std::nullopt);
        // The squares extend 14 px each way from their centre, and the left and top edges count as
        // inside.
        QCOMPARE(hitCropHandle(big, QPointF(-14, -14)), std::optional(CropHandle::topLeft));
        QCOMPARE(hitCropHandle(big, QPointF(150, 150)), std::nullopt);
    }

    void fullPageCrop_data()
    {
        QTest::addColumn<PdfEditorCropRect>("crop");
        QTest::addColumn<bool>("full");
        QTest::newRow("exactly full") << PdfEditorCropRect::full() << true;
        // A gap of 0.001 still counts as full and one of 0.003 does not, so the limit lies between
        // the two.
        QTest::newRow("within tolerance") << PdfEditorCropRect(0.001, 0, 0.999, 1) << true;
        QTest::newRow("just outside") << PdfEditorCropRect(0.003, 0, 0.997, 1) << false;
        QTest::newRow("short") << PdfEditorCropRect(0, 0, 1, 0.99) << false;
    }
    void fullPageCrop()
    {
        QFETCH(PdfEditorCropRect, crop);
        QFETCH(bool, full);
        QCOMPARE(isFullPageCrop(crop), full);
    }

    void cropConversions()
    {
        // A box without width cannot be divided by, so the answer is the full page.
        QCOMPARE(pixelsToCrop(QRectF(0, 0, 10, 10), QRectF(0, 0, 0, 100)), PdfEditorCropRect::full());
        const QRectF box(20, 40, 400, 200);
        const PdfEditorCropRect crop(0.25, 0.5, 0.5, 0.25);
        // The box offset is added after scaling: 20 + 0.25 × 400 = 120 and 40 + 0.5 × 200 = 140.
        QCOMPARE(cropToPixels(crop, box), QRectF(120, 140, 200, 50));
        QVERIFY(sameCrop(pixelsToCrop(cropToPixels(crop, box), box), crop));
    }

    void nudgeCropStaysWhole_data()
    {
        QTest::addColumn<PdfEditorCropRect>("crop");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<PdfEditorCropRect>("expected");
        QTest::newRow("inside") << PdfEditorCropRect(0.2, 0.2, 0.3, 0.3) << QPointF(0.05, -0.05)
                                << PdfEditorCropRect(0.25, 0.15, 0.3, 0.3);
        // 0.6 + 0.5 would be 1.1, so the left edge stops at 1 - 0.3 = 0.7 and the width is kept,
        // unlike in a pointer move.
        QTest::newRow("against the right edge keeps its size")
            << PdfEditorCropRect(0.6, 0.2, 0.3, 0.3) << QPointF(0.5, 0) << PdfEditorCropRect(0.7, 0.2, 0.3, 0.3);
        QTest::newRow("against the top") << PdfEditorCropRect(0.2, 0.01, 0.3, 0.3) << QPointF(0, -0.05)
                                         << PdfEditorCropRect(0.2, 0, 0.3, 0.3);
    }
    void nudgeCropStaysWhole()
    {
        QFETCH(PdfEditorCropRect, crop);
        QFETCH(QPointF, delta);
        QFETCH(PdfEditorCropRect, expected);
        const auto result = nudgeCrop(crop, delta);
        QVERIFY2(sameCrop(result, expected), qPrintable(describe(result)));
    }

    void tapAndDragClamps_data()
    {
        QTest::addColumn<double>("margin");
        QTest::addColumn<QPointF>("tap");
        QTest::addColumn<QPointF>("drag");
        QTest::addColumn<QPointF>("expectedTap");
        QTest::addColumn<QPointF>("expectedDrag");
        // Page box (100, 50) 500 × 700.
        QTest::newRow("text, centre; dragged far right")
            << textEdgeMargin << QPointF(350, 400) << QPointF(1000, 0) << QPointF(0.5, 0.5) << QPointF(0.95, 0.5);
        QTest::newRow("text, 2 px from the left edge")
            << textEdgeMargin << QPointF(102, 400) << QPointF(-50, 70) << QPointF(0.05, 0.5) << QPointF(0.05, 0.6);
        QTest::newRow("signature, 10 px from the left; dragged far down")
            << signatureEdgeMargin << QPointF(110, 400) << QPointF(0, 5000) << QPointF(0.08, 0.5)
            << QPointF(0.08, 0.92);
        // The tap is held at (0.92, 0.08) first, and the drag starts from there: 0.92 - 0.2 =
        // 0.72. Starting from the raw tap at 1.6 would leave x at the margin.
        QTest::newRow("signature, outside the box top-right")
            << signatureEdgeMargin << QPointF(900, 0) << QPointF(-100, -70) << QPointF(0.92, 0.08)
            << QPointF(0.72, 0.08);
    }
    void tapAndDragClamps()
    {
        QFETCH(double, margin);
        QFETCH(QPointF, tap);
        QFETCH(QPointF, drag);
        QFETCH(QPointF, expectedTap);
        QFETCH(QPointF, expectedDrag);
        const QRectF box(100, 50, 500, 700);
        const QPointF placed = tapPosition(box, tap, margin);
        QVERIFY(near(placed.x(), expectedTap.x()) && near(placed.y(), expectedTap.y()));
        const QPointF moved = draggedPosition(box, placed, drag, margin);
        QVERIFY2(near(moved.x(), expectedDrag.x()) && near(moved.y(), expectedDrag.y()),
                 qPrintable(QStringLiteral("%1 %2").arg(moved.x()).arg(moved.y())));
    }

    void textFontFollowsBoxHeight_data()
    {
        QTest::addColumn<double>("boxHeight");
        QTest::addColumn<PdfEditorTextFontSize>("size");
        QTest::addColumn<double>("pixels");
        // Size follows the box height in proportion: 36 / 800 and 18 / 400 are both 0.045. The
        // box's offset and width play no part.
        QTest::newRow("large, 800") << 800.0 << PdfEditorTextFontSize::large << 36.0;
        QTest::newRow("large, 400") << 400.0 << PdfEditorTextFontSize::large << 18.0;
        QTest::newRow("small, 1000") << 1000.0 << PdfEditorTextFontSize::small << 22.0;
        QTest::newRow("medium, 500") << 500.0 << PdfEditorTextFontSize::medium << 16.0;
    }
    void textFontFollowsBoxHeight()
    {
        QFETCH(double, boxHeight);
        QFETCH(PdfEditorTextFontSize, size);
        QFETCH(double, pixels);
        QVERIFY(near(textFontPixels(QRectF(7, 3, 300, boxHeight), size), pixels));
    }

    void signatureBox()
    {
        const QRectF box(10, 20, 500, 700);
        const QRectF rect = signatureRect(box, QPointF(0.5, 0.5), 0.4);
        // The last argument is height over width: 140 × 0.4 = 56.
        QVERIFY(near(rect.width(), 140) && near(rect.height(), 56));
        QVERIFY(near(rect.center().x(), 260) && near(rect.center().y(), 370));
    }

    // Centred on the position unless that reaches past an edge of the page;
    // then moved inwards just enough (to the box's start when it is larger).
    void annotationsStayInsideThePage_data()
    {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("topLeft");
        // The box is at (10, 20), 500 × 700.
        QTest::newRow("centred") << QPointF(0.5, 0.5) << QSizeF(140, 56) << QPointF(190, 342);
        // Centring would put the left side at 50 - 70 = -20, so it is moved to the box's edge at
        // 10.
        QTest::newRow("left edge") << QPointF(0.08, 0.5) << QSizeF(140, 56) << QPointF(10, 342);
        // Centred, it would end at (540, 741), past the page's end at (510, 720), so it starts at
        // 510 - 140 = 370 and 720 - 56 = 664.
        QTest::newRow("bottom right") << QPointF(0.92, 0.99) << QSizeF(140, 56) << QPointF(370, 664);
        QTest::newRow("wider than the page") << QPointF(0.5, 0.5) << QSizeF(600, 20) << QPointF(10, 360);
    }
    void annotationsStayInsideThePage()
    {
        QFETCH(QPointF, position);
        QFETCH(QSizeF, size);
        QFETCH(QPointF, topLeft);
        const QRectF rect = annotationRect(QRectF(10, 20, 500, 700), position, size);
        QCOMPARE(rect.size(), size);
        QVERIFY2(near(rect.left(), topLeft.x()) && near(rect.top(), topLeft.y()),
                 qPrintable(QStringLiteral("%1,%2").arg(rect.left()).arg(rect.top())));
    }

    // The same page shown at another zoom, pan and turn: a pointer position on
    // screen gives the same page fraction, and a fraction maps back.
    void mappingThroughZoomAndPan_data()
    {
        QTest::addColumn<int>("quarterTurns");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("pan");
        QTest::newRow("plain") << 0 << 1.0 << QPointF();
        QTest::newRow("zoomed in, panned") << 0 << 2.0 << QPointF(-350, -120);
        QTest::newRow("turned, zoomed out") << 1 << 0.5 << QPointF(40, 10);
        QTest::newRow("upside down, zoomed") << 2 << 1.7 << QPointF(-900, 33);
    }
    void mappingThroughZoomAndPan()
    {
        QFETCH(int, quarterTurns);
        QFETCH(double, zoom);
        QFETCH(QPointF, pan);
        PageBoxMapping mapping;
        mapping.box = computeContainedImageRect(QSizeF(800, 600), quarterTurns, 612.0 / 792.0);
        // QTransform applies the scale to a point before the translation, so the pan is in screen
        // pixels and is not multiplied by the zoom.
        mapping.viewToScreen = QTransform::fromTranslate(pan.x(), pan.y()).scale(zoom, zoom);
        // Two opposite corners catch offset and scale errors, and the uneven third point catches
        // swapped axes.
        for (const QPointF n : {QPointF(0, 0), QPointF(1, 1), QPointF(0.3, 0.8)}) {
            const QPointF screen = mapping.toScreen(n);
            const QPointF back = mapping.toNormalized(screen);
            QVERIFY(near(back.x(), n.x()) && near(back.y(), n.y()));
        }
        // The page's bottom-right corner lies the box's size times the zoom from its top-left.
        const QPointF span = mapping.toScreen(QPointF(1, 1)) - mapping.toScreen(QPointF(0, 0));
        QVERIFY(near(span.x(), mapping.box.width() * zoom) && near(span.y(), mapping.box.height() * zoom));
        // A pointer movement of a quarter of the shown page is a quarter of the page.
        const QPointF delta = mapping.normalizedDelta(span / 4);
        QVERIFY(near(delta.x(), 0.25) && near(delta.y(), 0.25));
    }
};

// No application object is created, so the tested code must work without one.
QTEST_APPLESS_MAIN(TestPdfEditorOverlayGeometry)
#include "tst_pdf_editor_overlay_geometry.moc"
