// The page overlays as widgets: what a press, a drag or a release on them
// reports. Their geometry (clamps, handles, font sizes) is tested as pure
// functions; here the gestures are driven through real mouse events.

#include "pages/edit_page/overlays/edit_crop_overlay.h"
#include "pages/edit_page/overlays/edit_signature_overlay.h"
#include "pages/edit_page/overlays/edit_text_overlay.h"
#include "pages/edit_page/overlays/signature_view.h"
#include "pages/edit_page/overlays/text_annotation_view.h"
#include "support/encoded_image.h"

#include <QSignalSpy>
#include <QtTest>

// Needed to keep the type in a QVariant, where QSignalSpy stores signal arguments, and in a table
// column.
Q_DECLARE_METATYPE(PdfEditorCropRect)

namespace {

// A press, moves in a few steps, and a release, as a hand makes them.
void drag(QWidget *widget, QPoint from, QPoint to)
{
    // The moves are built by hand so that they carry the left button as held down. The fourth step
    // lands exactly on the target, before the release at the same point. The global position is
    // worked out at each step, since the widget may itself have moved during the drag.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + (to - from) * step / 4;
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

// Compares page fractions by absolute difference. The default of 0.001 is half a pixel on a page
// 500 px wide, enough to absorb rounding.
bool near(double a, double b, double tolerance = 1e-3)
{
    return std::abs(a - b) <= tolerance;
}

QByteArray pngOf(QSize size)
{
    return encodeImage(solidImage(size, Qt::blue), "PNG");
}

} // namespace

class TestEditOverlays : public QObject
{
    Q_OBJECT

private slots:
    // Pixels become fractions of the page box, not of the overlay: x = 350 gives (350 - 50) / 500
    // = 0.6. In the first row the drag goes from 0.6 to 0.58 on both axes, a size of only 0.02.
    // The result keeps 0.58 as its left and top and is widened to 0.05.
    void cropDragsReportWhenTheyEnd_data()
    {
        QTest::addColumn<PdfEditorCropRect>("committed");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<PdfEditorCropRect>("expected");
        const PdfEditorCropRect full = PdfEditorCropRect::full();
        // The overlay is 600 × 500 with the page box at (50, 0), 500 × 500.
        QTest::newRow("draws a small rectangle up and left")
            << full << QPoint(350, 300) << QPoint(340, 290) << true << PdfEditorCropRect(0.58, 0.58, 0.05, 0.05);
        // With the whole page selected there is nothing to move, so a press inside starts a new
        // rectangle: from (0.1, 0.2) to (0.5, 0.6), which is 0.4 in both directions.
        QTest::newRow("inside the whole page draws instead of moving")
            << full << QPoint(100, 100) << QPoint(300, 300) << true << PdfEditorCropRect(0.1, 0.2, 0.4, 0.4);
        // 100 px is 0.2 of the page, so the left side goes from 0.6 to 0.8. A width of 0.3 would
        // then end at 1.1, and the expected result has it cut to 0.2 at the page's edge.
        QTest::newRow("moves the selection right to the edge")
            << PdfEditorCropRect(0.6, 0.2, 0.3, 0.3) << QPoint(400, 150) << QPoint(500, 150) << true
            << PdfEditorCropRect(0.8, 0.2, 0.2, 0.3);
        // The press is on the middle of the right side: x = 50 + 0.6 · 500 = 350 and y = 0.35 ·
        // 500 = 175. The edge stops at 1.0 however far the pointer goes, and top and height stay
        // as they were.
        QTest::newRow("right handle far out") << PdfEditorCropRect(0.1, 0.1, 0.5, 0.5) << QPoint(350, 175)
                                              << QPoint(5000, 175) << true << PdfEditorCropRect(0.1, 0.1, 0.9, 0.5);
        QTest::newRow("a drag ending on the whole page reports nothing")
            << full << QPoint(55, 5) << QPoint(-100, -100) << false << full;
        // x = 20 lies left of the page box, which begins at 50. The later moves across the page
        // must not start a drag either.
        QTest::newRow("a press on the margin starts nothing")
            << full << QPoint(20, 200) << QPoint(300, 300) << false << full;
    }
    void cropDragsReportWhenTheyEnd()
    {
        QFETCH(PdfEditorCropRect, committed);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, reported);
        QFETCH(PdfEditorCropRect, expected);
        EditCropOverlay overlay;
        overlay.resize(600, 500);
        overlay.setImageRect(QRectF(50, 0, 500, 500));
        overlay.setCrop(committed);
        QSignalSpy changes(&overlay, &EditCropOverlay::cropChanged);
        drag(&overlay, from, to);
        // One signal for the whole gesture despite its four moves: intermediate rectangles are not
        // reported.
        QCOMPARE(changes.size(), reported ? 1 : 0);
        // The mode has to be reset even when nothing was reported, or the next press would begin
        // in the middle of an old drag.
        QCOMPARE(overlay.dragMode(), CropDragMode::none);
        if (!reported)
            return;
        // Fractions that went through pixels and back are compared with a tolerance, and the
        // message prints the actual values because a plain failure would not show them.
        const auto crop = changes.first().first().value<PdfEditorCropRect>();
        QVERIFY2(
            near(crop.left(), expected.left()) && near(crop.top(), expected.top())
                && near(crop.width(), expected.width()) && near(crop.height(), expected.height()),
            qPrintable(
                QStringLiteral("%1 %2 %3 %4").arg(crop.left()).arg(crop.top()).arg(crop.width()).arg(crop.height())));
    }

    // Commits without any mouse event. setCrop must not report by itself: the count of 1 covers
    // both the call to it and the commit that follows.
    void cropDoneReportsTheShownRectangle()
    {
        EditCropOverlay overlay;
        overlay.resize(500, 500);
        overlay.setImageRect(QRectF(0, 0, 500, 500));
        QSignalSpy changes(&overlay, &EditCropOverlay::cropChanged);
        overlay.commitCrop();
        QCOMPARE(changes.size(), 0); // the whole page is never reported
        const PdfEditorCropRect crop(0.2, 0.2, 0.5, 0.5);
        overlay.setCrop(crop);
        overlay.commitCrop();
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first().value<PdfEditorCropRect>(), crop);
    }

    // A tap is turned into fractions of the overlay: (250, 350) on 500 × 700 is (0.5, 0.5). Near a
    // border it is pulled in: 2 / 500 = 0.004 becomes 0.05.
    void tapAddsATextAndAsksForItsWords_data()
    {
        QTest::addColumn<QPoint>("tap");
        QTest::addColumn<QPointF>("position");
        QTest::newRow("centre") << QPoint(250, 350) << QPointF(0.5, 0.5);
        QTest::newRow("2 px from the left edge") << QPoint(2, 350) << QPointF(0.05, 0.5);
    }
    void tapAddsATextAndAsksForItsWords()
    {
        QFETCH(QPoint, tap);
        QFETCH(QPointF, position);
        EditTextOverlay overlay;
        overlay.resize(500, 700);
        // Starts with no texts, active, with nothing selected. The size given here is the one a
        // new text takes, which is why large is expected below.
        overlay.setState({}, true, std::nullopt, PdfEditorTextFontSize::large);
        QSignalSpy selections(&overlay, &EditTextOverlay::selectRequested);
        QSignalSpy changes(&overlay, &EditTextOverlay::textsChanged);
        QSignalSpy edits(&overlay, &EditTextOverlay::editRequested);
        QTest::mouseClick(&overlay, Qt::LeftButton, Qt::NoModifier, tap);
        QCOMPARE(changes.size(), 1);
        const auto texts = changes.first().at(0).value<QList<PdfEditorTextAnnotation>>();
        // The flag is true for a text that was added by a tap. The steps of a drag send false.
        QCOMPARE(changes.first().at(1).toBool(), true);
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts.first().text(), QStringLiteral("Text"));
        QCOMPARE(texts.first().fontSize(), PdfEditorTextFontSize::large);
        QVERIFY(near(texts.first().x(), position.x()) && near(texts.first().y(), position.y()));
        // The selection is cleared, then set to the new text, whose words are asked for.
        QCOMPARE(selections.size(), 2);
        QCOMPARE(selections.at(0).first().value<std::optional<QString>>(), std::nullopt);
        // The same id has to appear in the change, the selection and the edit request, so that the
        // words typed next go to the text just added.
        QCOMPARE(selections.at(1).first().value<std::optional<QString>>(), texts.first().id());
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.first().first().value<PdfEditorTextAnnotation>().id(), texts.first().id());
    }

    void textsFollowTheBoxAndDragInOneStep()
    {
        EditTextOverlay overlay;
        overlay.resize(500, 800);
        const PdfEditorTextAnnotation text(QStringLiteral("a"), QStringLiteral("Hello"), 0.5, 0.5,
                                           PdfEditorTextFontSize::large);
        overlay.setState({text}, true, std::nullopt, PdfEditorTextFontSize::medium);
        overlay.show();
        TextAnnotationView *view = overlay.viewOf(QStringLiteral("a"));
        QVERIFY(view);
        // Centred on its point, at 4.5 % of an 800 px box: 36 px.
        const QPointF centre = QRectF(view->geometry()).center();
        QVERIFY2(QLineF(centre, QPointF(250, 400)).length() <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
        // The lower bound is the font size itself. The upper one leaves room for line height and
        // padding but still rules out a second line.
        QVERIFY2(view->height() >= 36 && view->height() < 60, qPrintable(QString::number(view->height())));

        QSignalSpy starts(&overlay, &EditTextOverlay::dragStarted);
        QSignalSpy changes(&overlay, &EditTextOverlay::textsChanged);
        const QPoint grab = view->rect().center();
        // Pulls the text 1000 px to the right in a box only 500 px wide, so that the limit on x is
        // reached.
        drag(view, grab, grab + QPoint(1000, 0));
        // dragStarted comes once per gesture while the changes come for its steps, so a listener
        // can tell the start of a drag from the moves that follow.
        QCOMPARE(starts.size(), 1);
        QVERIFY(changes.size() >= 2);
        for (const QList<QVariant> &change : std::as_const(changes))
            QCOMPARE(change.at(1).toBool(), false);
        const auto last = changes.last().at(0).value<QList<PdfEditorTextAnnotation>>();
        // The limit 0.95 mirrors the 0.05 that a tap near the left border is pulled to. The
        // movement is purely horizontal, so y keeps its value.
        QVERIFY(near(last.first().x(), 0.95));
        QVERIFY(near(last.first().y(), 0.5));
    }

    // With the second argument of setState false, a click on the text, a click on the empty page
    // and a drag must all pass without a signal, while a double click still asks for an edit.
    void inactiveTextsOnlyAnswerADoubleTap()
    {
        EditTextOverlay overlay;
        overlay.resize(500, 700);
        const PdfEditorTextAnnotation text(QStringLiteral("a"), QStringLiteral("Hello"), 0.5, 0.5,
                                           PdfEditorTextFontSize::medium);
        overlay.setState({text}, false, std::nullopt, PdfEditorTextFontSize::medium);
        overlay.show();
        QSignalSpy selections(&overlay, &EditTextOverlay::selectRequested);
        QSignalSpy changes(&overlay, &EditTextOverlay::textsChanged);
        QSignalSpy edits(&overlay, &EditTextOverlay::editRequested);
        TextAnnotationView *view = overlay.viewOf(QStringLiteral("a"));
        QTest::mouseClick(view, Qt::LeftButton);
        // Qt Test sends this click straight to the overlay, whatever its mask, so the handler
        // itself must ignore it as well.
        QTest::mouseClick(&overlay, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        drag(view, view->rect().center(), view->rect().center() + QPoint(100, 0));
        QCOMPARE(selections.size(), 0);
        QCOMPARE(changes.size(), 0);
        // Sent after the counts were checked, because a double click also contains ordinary
        // presses and releases.
        QTest::mouseDClick(view, Qt::LeftButton);
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.first().first().value<PdfEditorTextAnnotation>(), text);
        // Only the text catches presses: the rest of the page lets them through.
        QVERIFY(overlay.mask().contains(view->geometry().center()));
        QVERIFY(!overlay.mask().contains(QPoint(50, 50)));
    }

    // Signatures keep a wider margin than texts: 10 / 500 = 0.02 is raised to 0.08, where a text
    // would stop at 0.05. In the last row no signature is waiting, so the tap places nothing.
    void signaturesSitOnTheirPointAndPlaceWithinTheMargin_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QPoint>("tap");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<QPointF>("position");
        QTest::newRow("10 px from the left edge") << true << QPoint(10, 350) << true << QPointF(0.08, 0.5);
        QTest::newRow("centre") << true << QPoint(250, 350) << true << QPointF(0.5, 0.5);
        QTest::newRow("nothing pending") << false << QPoint(250, 350) << false << QPointF();
    }
    void signaturesSitOnTheirPointAndPlaceWithinTheMargin()
    {
        QFETCH(bool, pending);
        QFETCH(QPoint, tap);
        QFETCH(bool, placed);
        QFETCH(QPointF, position);
        EditSignatureOverlay overlay;
        overlay.resize(500, 700);
        // The last argument is height over width and matches the image: 80 / 200 = 0.4.
        const PdfEditorSignatureAnnotation signature(QStringLiteral("s"), pngOf(QSize(200, 80)), 0.3, 0.2, 0.4);
        overlay.setState({signature}, true, std::nullopt, pending);
        overlay.show();
        SignatureView *view = overlay.viewOf(QStringLiteral("s"));
        QVERIFY(view);
        // 28 % of 500 px wide, 0.4 of that high, centred on (150, 140).
        QCOMPARE(view->geometry(), QRect(80, 112, 140, 56));

        QSignalSpy selections(&overlay, &EditSignatureOverlay::selectRequested);
        QSignalSpy places(&overlay, &EditSignatureOverlay::placeRequested);
        QTest::mouseClick(&overlay, Qt::LeftButton, Qt::NoModifier, tap);
        // A tap beside the signature clears the selection whether or not something is then placed.
        QCOMPARE(selections.size(), 1);
        QCOMPARE(selections.first().first().value<std::optional<QString>>(), std::nullopt);
        QCOMPARE(places.size(), placed ? 1 : 0);
        if (placed) {
            QVERIFY(near(places.first().at(0).toDouble(), position.x()));
            QVERIFY(near(places.first().at(1).toDouble(), position.y()));
        }
    }

    // Dragging 5000 px down ends at y = 0.92, which leaves the same margin of 0.08 as at the left
    // border. The movement is vertical, so x stays at 0.5.
    void signatureDragStopsAtTheBottomMargin()
    {
        EditSignatureOverlay overlay;
        overlay.resize(500, 700);
        const PdfEditorSignatureAnnotation signature(QStringLiteral("s"), pngOf(QSize(200, 80)), 0.5, 0.5, 0.4);
        overlay.setState({signature}, true, std::nullopt, false);
        overlay.show();
        QSignalSpy starts(&overlay, &EditSignatureOverlay::dragStarted);
        QSignalSpy selections(&overlay, &EditSignatureOverlay::selectRequested);
        QSignalSpy changes(&overlay, &EditSignatureOverlay::signaturesChanged);
        SignatureView *view = overlay.viewOf(QStringLiteral("s"));
        drag(view, view->rect().center(), view->rect().center() + QPoint(0, 5000));
        QCOMPARE(starts.size(), 1);
        // The press selects the signature it grabs, so the first selection carries its id and is
        // not a cleared one.
        QCOMPARE(selections.first().first().value<std::optional<QString>>(),
                 std::optional<QString>(QStringLiteral("s")));
        const auto last = changes.last().at(0).value<QList<PdfEditorSignatureAnnotation>>();
        QVERIFY(near(last.first().y(), 0.92));
        QVERIFY(near(last.first().x(), 0.5));
        QCOMPARE(changes.last().at(1).toBool(), false);
    }

    void inTheSignToolADoubleTapOnATextEditsItAndPlacesNothing()
    {
        EditSignatureOverlay overlay;
        overlay.resize(500, 700);
        // The last argument leaves a signature pending, so an ordinary tap would place it. That
        // makes an empty list of places meaningful.
        overlay.setState({}, true, std::nullopt, true);
        const QRect text(200, 330, 100, 40);
        // Tells the overlay where a text lies, since it holds none itself. The rectangle is
        // captured by value, so the probe does not depend on the local variable.
        overlay.setTextProbe([text](QPointF p) { return QRectF(text).contains(p); });
        overlay.show();
        QSignalSpy places(&overlay, &EditSignatureOverlay::placeRequested);
        QSignalSpy edits(&overlay, &EditSignatureOverlay::textDoubleTapped);
        // The single click comes first, as it does when a hand double taps. The overlay cannot act
        // on it before it knows whether a second one follows.
        QTest::mouseClick(&overlay, Qt::LeftButton, Qt::NoModifier, text.center());
        QTest::mouseDClick(&overlay, Qt::LeftButton, Qt::NoModifier, text.center());
        QCOMPARE(edits.size(), 1);
        // Waits longer than the double click interval, so a placement that was only put off would
        // have happened by now and be counted.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QCOMPARE(places.size(), 0);
        // A single tap there still places, once the double tap did not come.
        QTest::mouseClick(&overlay, Qt::LeftButton, Qt::NoModifier, text.center());
        // The placement arrives after a delay, so it is polled for. Checked at once, the count
        // would still be 0.
        QTRY_COMPARE(places.size(), 1);
    }
};

QTEST_MAIN(TestEditOverlays)
#include "tst_edit_overlays.moc"
