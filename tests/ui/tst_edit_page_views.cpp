/*
 * Runs the whole editor screen on a fake rasteriser and checks that the toolbar, thumbnails and
 * workspace follow the state of the controller, and that input on them changes that state. Each
 * test calls open() with a page count and then acts through the controller, through simulated
 * mouse, wheel and key events, or both. Loading, drawing and scrolling finish later, so such
 * results are polled for. The rasteriser can hold back openings and a latch can hold back a save,
 * which lets a test look at the screen while the work is still under way.
 */
#include "controllers/pdf_editor_page_list_model.h"
#include "controllers/pdf_editor_view_state.h"
#include "pages/edit_page/edit_busy_overlay.h"
#include "pages/edit_page/edit_logical_pdf_page.h"
#include "pages/edit_page/edit_page.h"
#include "pages/edit_page/edit_page_controls.h"
#include "pages/edit_page/edit_page_picture.h"
#include "pages/edit_page/edit_thumbnails_panel.h"
#include "pages/edit_page/edit_toolbar.h"
#include "pages/edit_page/edit_workspace.h"
#include "pages/edit_page/settings/edit_settings_panel.h"
#include "services/pdf_editor/pdf_editor_render_scheduler.h"
#include "support/fake_pdf_rasterizer.h"
#include "support/snapshot.h"

#include <QMenu>
#include <QScrollBar>

#include <QtTest>
#include <qcoro/qcorofuture.h>

#include <functional>

namespace {

// A wait the test ends by hand: a save or print dialog that stays open.
struct Latch {
    // Held by pointer because a QPromise cannot be copied; this way a Latch can be, and init() can
    // replace it by assignment.
    std::shared_ptr<QPromise<void>> promise = std::make_shared<QPromise<void>>();
    // The promise counts as running from the start, so whoever awaits the future waits until
    // open().
    Latch() { promise->start(); }
    // May be called again: cleanup() opens the latch even after a test has done so, and finishing
    // twice changes nothing.
    void open() { promise->finish(); }
    QFuture<void> future() const { return promise->future(); }
};

// An angle of 120 is one notch of a common wheel, and a negative one turns it towards the user.
// The pixel delta stays empty, so the receiver has to work from the angle.
QWheelEvent wheelAt(QPointF pos, int angle, Qt::KeyboardModifiers modifiers)
{
    return QWheelEvent(pos, pos, QPoint(), QPoint(0, angle), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
}

// Uses an absolute tolerance for each axis, because a relative comparison fails when a coordinate
// is close to zero.
bool nearlyEqual(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

} // namespace

// The editor screen's views against a controller with a fake rasteriser:
// what the toolbar offers in each state, the thumbnails, the workspace's
// zoom, scroll lock and page column, and what a page that cannot be drawn shows.
class TestEditPageViews : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakePdfRasterizer> m_rasterizer;
    std::unique_ptr<EditPage> m_page;
    Latch m_saveLatch;

    PdfEditorController &editor() { return *m_page->controller(); }
    PdfEditorViewState &view() { return *m_page->viewState(); }
    EditWorkspace &workspace() { return *m_page->workspace(); }

    // An editor screen of 1200 × 900 with `pages` fake pages (none: empty).
    void open(int pages, const QSize &size = QSize(1200, 900))
    {
        PdfEditorControllerConfig config;
        config.rasterizer = m_rasterizer;
        // Stands in for the file dialog and picks a document of two pages at once, so adding it to
        // 3 pages gives 5.
        config.dialogs.pickPdf = [](QString) -> QCoro::Task<std::optional<PickedFile>> {
            co_return PickedFile{QStringLiteral("more.pdf"), 10, std::nullopt, FakePdfRasterizer::fakePdf(2)};
        };
        // The stub gets its own copy of the future, because init() replaces m_saveLatch for each
        // test.
        const QFuture<void> latch = m_saveLatch.future();
        config.dialogs.chooseSavePath = [](QString) -> QCoro::Task<std::optional<QString>> {
            co_return std::optional<QString>(QStringLiteral("/saved.pdf"));
        };
        // Keeps the save unfinished until the latch opens, after the path stub above has answered
        // at once.
        config.dialogs.writePdf = [latch](QString, QByteArray) -> QCoro::Task<> {
            // The captured future belongs to the lambda object, not to the coroutine. The copy
            // lives in the coroutine and stays valid while it is suspended.
            QFuture<void> waiting = latch;
            co_await waiting;
        };
        // Stays empty for 0 pages, which opens the screen without a document.
        std::optional<PdfEditorSession> session;
        if (pages > 0)
            session = PdfEditorSession{QStringLiteral("a.pdf"), FakePdfRasterizer::fakePdf(pages)};
        m_page = std::make_unique<EditPage>(session, config);
        m_page->resize(size);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        if (pages > 0)
            QTRY_COMPARE(editor().pageCount(), pages);
    }

    // Collects labels in the fixed order below, so callers can compare the list directly. A label
    // with no button is passed over and so looks the same as a disabled one.
    QStringList enabledNormalButtons()
    {
        QStringList enabled;
        for (const char *label :
             {"Undo", "Redo", "Add Page", "Rotate", "Crop", "Filter", "Size", "Text", "Sign", "Print"}) {
            QAbstractButton *button = m_page->toolbar()->button(label);
            if (button && button->isEnabled())
                enabled << label;
        }
        return enabled;
    }

private slots:
    void init()
    {
        m_rasterizer = std::make_shared<FakePdfRasterizer>();
        // An opened latch cannot be closed again, so each test needs a new one.
        m_saveLatch = Latch();
    }

    void cleanup()
    {
        // Opened before the page goes away, so that a save still waiting is released and not left
        // suspended.
        m_saveLatch.open();
        m_page.reset();
    }

    void toolbarOffersWhatTheStateAllows()
    {
        open(0);
        QCOMPARE(m_page->toolbar()->currentPanel(), QStringLiteral("normal"));
        QCOMPARE(enabledNormalButtons(), QStringList{QStringLiteral("Add Page")});

        // Appending pages: "Add Page" is grey and inert (the opening is held).
        m_rasterizer->holdOpenings = true;
        // The hold set above applies to this load too. The first release lets the document in, and
        // the one further down lets in the pages being appended.
        editor().loadDocument(FakePdfRasterizer::fakePdf(3));
        m_rasterizer->releaseOpenings();
        QTRY_COMPARE(editor().pageCount(), 3);
        editor().onAddDocument();
        QTRY_VERIFY(editor().isAddingPages());
        QVERIFY(!m_page->toolbar()->button(QStringLiteral("Add Page"))->isEnabled());
        QVERIFY(m_page->busyOverlay()->isVisible());
        QVERIFY(m_page->thumbnailsPanel()->addButton()->isBusy());
        m_rasterizer->releaseOpenings();
        QTRY_COMPARE(editor().pageCount(), 5);
        QVERIFY(!m_page->busyOverlay()->isVisible());
        // Redo is missing from the list because nothing has been undone; Undo is there because
        // adding the pages can be.
        QCOMPARE(enabledNormalButtons(),
                 (QStringList{"Undo", "Add Page", "Rotate", "Crop", "Filter", "Size", "Text", "Sign", "Print"}));

        // Saving: print is disabled until the save dialog closes.
        editor().savePdf();
        // The path is chosen at once and the write then waits for the latch, so the editor stays
        // in its saving state while the button is checked.
        QTRY_VERIFY(editor().isSaving());
        QVERIFY(!m_page->toolbar()->button(QStringLiteral("Print"))->isEnabled());
        m_saveLatch.open();
        QTRY_VERIFY(!editor().isSaving());
        QVERIFY(m_page->toolbar()->button(QStringLiteral("Print"))->isEnabled());
    }

    void addPageMenuOffersBothWays()
    {
        open(0);
        // The click has to return while the menu is open, so the menu must be shown without
        // blocking.
        QTest::mouseClick(m_page->toolbar()->button(QStringLiteral("Add Page")), Qt::LeftButton);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList items;
        for (QAction *action : menu->actions())
            items << action->text();
        QCOMPARE(items, (QStringList{"Add Document", "Add Blank Page"}));
        menu->actions().at(1)->trigger();
        // Triggering an action from code does not close the popup, so it is closed by hand.
        menu->close();
        QTRY_COMPARE(editor().pageCount(), 1);
        QVERIFY(workspace().emptyState()->isHidden());
        QTRY_VERIFY(workspace().columnPage(0));
    }

    void toolPanelsReachTheirCommands()
    {
        open(3);
        // The buttons are looked up by label at each step, after the panel that holds them has
        // been opened.
        EditToolbar &bar = *m_page->toolbar();
        QTest::mouseClick(bar.button(QStringLiteral("Rotate")), Qt::LeftButton);
        QCOMPARE(bar.currentPanel(), QStringLiteral("rotate"));
        QTest::mouseClick(bar.button(QStringLiteral("Right Rotate")), Qt::LeftButton);
        QCOMPARE(editor().document().page(0).rotation, 1);
        QTest::mouseClick(bar.button(QStringLiteral("Done")), Qt::LeftButton);
        QCOMPARE(bar.currentPanel(), QStringLiteral("normal"));

        QTest::mouseClick(bar.button(QStringLiteral("Filter")), Qt::LeftButton);
        QCOMPARE(bar.height(), EditToolbar::filterBarHeight);
        QVERIFY(bar.button(QStringLiteral("All pages"))->property("selected").isNull());
        QTest::mouseClick(bar.button(QStringLiteral("Current page")), Qt::LeftButton);
        QVERIFY(!editor().tools().filterApplyToAll());
        QTest::mouseClick(bar.button(QStringLiteral("Done")), Qt::LeftButton);
        QCOMPARE(bar.height(), EditToolbar::barHeight);

        QTest::mouseClick(bar.button(QStringLiteral("Size")), Qt::LeftButton);
        QTest::mouseClick(bar.button(QStringLiteral("A4")), Qt::LeftButton);
        QCOMPARE(editor().selectedSize(), PdfEditorPageSize::a4);
        // The cast is unchecked and relies on the size buttons being chips.
        QVERIFY(static_cast<EditToolbarChip *>(bar.button(QStringLiteral("A4")))->isSelected());
        QTest::mouseClick(bar.button(QStringLiteral("Done")), Qt::LeftButton);

        QTest::mouseClick(bar.button(QStringLiteral("Sign")), Qt::LeftButton);
        QCOMPARE(bar.currentPanel(), QStringLiteral("sign"));
        // No signature yet (the dialog was cancelled): nothing to add or delete.
        QVERIFY(!bar.button(QStringLiteral("Add"))->isEnabled());
        QVERIFY(!bar.button(QStringLiteral("Delete"))->isEnabled());
        // The sign panel switches the workspace to a single page, and Done has to bring the column
        // back.
        QVERIFY(workspace().singlePageView());
        QTest::mouseClick(bar.button(QStringLiteral("Done")), Qt::LeftButton);
        QVERIFY(!workspace().singlePageView());
        saveSnapshot(m_page.get(), QStringLiteral("edit_page_three_pages"));
    }

    // The index counts from 0 and the label from 1, padded to two digits: index 6 gives "07". The
    // third digit of "123" needs the wider badge of 30.
    void badgeLabels_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("diameter");
        QTest::newRow("page 7") << 6 << "07" << 26;
        QTest::newRow("page 10") << 9 << "10" << 26;
        QTest::newRow("page 123") << 122 << "123" << 30;
    }

    void badgeLabels()
    {
        QFETCH(int, index);
        QFETCH(QString, label);
        QFETCH(int, diameter);
        // Opens 123 pages, so that the highest index in the table, 122, has a row.
        open(123);
        const QModelIndex row = m_page->thumbnailsPanel()->model()->index(index);
        QCOMPARE(row.data().toString(), label);
        QCOMPARE(row.data(Qt::ToolTipRole).toString(), QStringLiteral("Page %1").arg(index + 1));
        QCOMPARE(EditThumbnailDelegate::badgeDiameter(label), diameter);
    }

    void zoomScalesAboutTheFocalPoint()
    {
        // Page area 800 × 700: the workspace less its margins, between the
        // sidebar, the thumbnails and the settings panel.
        open(5, QSize(72 + 140 + 848 + EditSettingsPanel::panelWidth, 52 + 796));
        EditWorkspace &w = workspace();
        // The margins have to take 48 from the width of 848 and 96 from the height of 796. The
        // points used below count on this exact size.
        QTRY_COMPARE(w.pageArea()->size(), QSize(800, 700));
        QWidget *area = w.pageArea();

        // Ctrl+wheel at (300, 200): 1.0 → 1.1 about that point.
        QWheelEvent up = wheelAt(QPointF(300, 200), 120, Qt::ControlModifier);
        QApplication::sendEvent(area, &up);
        QCOMPARE(view().zoom(), 1.1);
        QTransform t = w.viewportTransform();
        QCOMPARE(t.m11(), 1.1);
        // Holding (300, 200) still at scale 1.1 takes a shift of -30 and -20: 300 * 1.1 - 30 = 300
        // and 200 * 1.1 - 20 = 200.
        QVERIFY(nearlyEqual(t.map(QPointF(300, 200)), QPointF(300, 200)));

        // The button zooms about the centre: the content point there stays.
        const QPointF centreContent = t.inverted().map(QPointF(400, 350));
        // The centre now shows content point (430 / 1.1, 370 / 1.1), about (390.9, 336.4). After
        // the step to 1.2 that point must still be at (400, 350).
        view().zoomIn();
        t = w.viewportTransform();
        QVERIFY(qFuzzyCompare(t.m11(), 1.2));
        QVERIFY(nearlyEqual(t.map(centreContent), QPointF(400, 350)));

        // Exactly 1.0 clears scale and pan.
        view().zoomReset();
        QCOMPARE(w.viewportTransform(), QTransform());

        // Scrolled by 1 400 px (two pages): the wheel zoom holds content point (300, 1 600).
        w.scrollBar()->setValue(1400);
        QCOMPARE(w.scrollOffset(), 1400.0);
        QApplication::sendEvent(area, &up);
        t = w.viewportTransform();
        QCOMPARE(t.m11(), 1.1);
        // The transform works on the visible area, so the scroll offset is taken off first: 1600 -
        // 1400 = 200, the height of the pointer.
        QVERIFY(nearlyEqual(t.map(QPointF(300, 1600) - QPointF(0, w.scrollOffset())), QPointF(300, 200)));

        // Zoomed in, a drag pans, but never past the pages' own bounds.
        view().zoomIn();
        const QTransform beforePan = w.viewportTransform();
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
        QTest::mouseMove(area, QPoint(380, 290));
        // Ends 500 to the right of the press and 600 below it. Scale 1.2 adds just 160 by 140 to
        // the area, so the pan has to stop at its limit, where both shifts are 0.
        QTest::mouseMove(area, QPoint(900, 900));
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, QPoint(900, 900));
        t = w.viewportTransform();
        QCOMPARE(t.m11(), beforePan.m11());
        QCOMPARE(t.dx(), 0.0);
        QCOMPARE(t.dy(), 0.0);
        QCOMPARE(w.scrollOffset(), 1400.0);

        // The bottom of the range shows the page at half size, not reset.
        for (int i = 0; i < 10; ++i)
            view().zoomOut();
        // Ten steps of 0.1 down from 1.2 would reach 0.2, so this shows that the zoom stops at
        // 0.5.
        QCOMPARE(view().zoom(), 0.5);
        QVERIFY(qFuzzyCompare(w.viewportTransform().m11(), 0.5));
    }

    void ctrlLocksPageScrolling()
    {
        open(5);
        EditWorkspace &w = workspace();
        QWidget *area = w.pageArea();
        // The key goes to the page and the wheel to the page area, so the lock has to pass from
        // one to the other through the shared view state.
        QTest::keyPress(m_page.get(), Qt::Key_Control, Qt::ControlModifier);
        QVERIFY(view().zoomModifierPressed());
        QVERIFY(!w.scrollBar()->isEnabled());
        // With Ctrl held the wheel zooms and the pages stay.
        QWheelEvent down = wheelAt(QPointF(100, 100), -120, Qt::ControlModifier);
        QApplication::sendEvent(area, &down);
        QCOMPARE(w.scrollOffset(), 0.0);
        QCOMPARE(view().zoom(), 0.9);
        // Released: scrolling is back at once, no wait.
        QTest::keyRelease(m_page.get(), Qt::Key_Control, Qt::NoModifier);
        QVERIFY(w.scrollBar()->isEnabled());
        view().zoomReset();
        QWheelEvent plain = wheelAt(QPointF(100, 100), -120, Qt::NoModifier);
        QApplication::sendEvent(area, &plain);
        // One notch without Ctrl moves the column by a whole slot, and the page that comes to rest
        // there becomes the selected one.
        QTRY_COMPARE(w.scrollOffset(), double(w.slotHeight()));
        QTRY_COMPARE(editor().selectedIndex(), 1);
    }

    void columnSettlingSelectsThePage()
    {
        open(6);
        EditWorkspace &w = workspace();
        // Dropped between pages 2 and 3, nearer page 3: the column snaps to
        // index 2 and tells the editor page 3.
        w.scrollBar()->setValue(int(w.slotHeight() * 2.2));
        // An offset of 2.2 slots rounds to slot 2, so the column moves back by 0.2 and the counter
        // reads one more than the index.
        QTRY_COMPARE(editor().selectedIndex(), 2);
        QTRY_COMPARE(w.scrollOffset(), 2.0 * w.slotHeight());
        QCOMPARE(m_page->workspace()->pageControls()->counterText(), QStringLiteral("3/6"));
        // Only the pages near sight exist as views.
        QVERIFY(w.columnPageIndexes().size() <= 4);

        // Selecting a page elsewhere brings the column there.
        editor().selectPage(5);
        // The opposite direction: the selection moves the column, here to the last of six slots.
        QTRY_COMPARE(w.scrollOffset(), 5.0 * w.slotHeight());
    }

    void selectedThumbnailIsScrolledToTheMiddle()
    {
        // With 60 rows, row 40 is far enough from both ends for the list to centre it without
        // running out of thumbnails.
        open(60);
        EditThumbnailsPanel &panel = *m_page->thumbnailsPanel();
        QCOMPARE(panel.rowCount(), 60);
        editor().selectPage(40);
        const auto centreOffset = [&] {
            // Worked out again at each poll, since the frame moves within the viewport while the
            // list scrolls.
            return std::abs(panel.frameRect(40).center().y() - panel.listView()->viewport()->height() / 2);
        };
        QTRY_VERIFY(centreOffset() <= 1);
        QCOMPARE(panel.selectedRows(), QList<int>{40});
        // The mini toolbar hangs over the top of the selected page's frame.
        QTRY_VERIFY(panel.miniToolbar()->isVisible());
        const QRect bar = panel.miniToolbar()->geometry();
        // The bar has to straddle the frame's upper edge, with its top above the edge and its
        // bottom below it.
        QVERIFY(bar.bottom() > panel.frameRect(40).top() && bar.top() < panel.frameRect(40).top());
    }

    void draggingAThumbnailReordersThePages()
    {
        open(4);
        EditThumbnailsPanel &panel = *m_page->thumbnailsPanel();
        QWidget *list = panel.listView()->viewport();
        const QPoint grab = panel.frameRect(0).center();
        // Down past the middle of the third thumbnail: page 1 goes after page 3.
        const QPoint target = panel.frameRect(2).center() + QPoint(0, 20);
        QTest::mousePress(list, Qt::LeftButton, Qt::NoModifier, grab);
        // A short move comes first, so that the press has become a drag by the time the pointer
        // reaches the target.
        QTest::mouseMove(list, grab + QPoint(0, 12));
        QTest::mouseMove(list, target);
        QVERIFY(panel.isDragging());
        QTest::mouseRelease(list, Qt::LeftButton, Qt::NoModifier, target);
        // pageIndex is the page's place in the source document and so identifies it. The source
        // order 0, 1, 2, 3 becomes 1, 2, 0, 3, in a single undo step.
        QCOMPARE(editor().document().page(2).ref.pageIndex, 0);
        QCOMPARE(editor().document().page(0).ref.pageIndex, 1);
        QCOMPARE(editor().undoStack()->index(), 1);
        // The moved page stays selected where it went.
        QCOMPARE(panel.selectedRows(), QList<int>{2});

        // A tap without moving only selects.
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, panel.frameRect(3).center());
        QCOMPARE(editor().selectedIndex(), 3);
        // Page 3 is still in its place, so the click did not count as a drag.
        QCOMPARE(editor().document().page(3).ref.pageIndex, 3);
    }

    void aPageThatCannotBeDrawnShowsTheFailureMark()
    {
        // Set before open(), because drawing can start as soon as the document has loaded.
        m_rasterizer->unrenderable = {0};
        open(2);
        EditLogicalPdfPage *view = workspace().columnPage(0);
        QVERIFY(view);
        QTRY_VERIFY(view->picture().failed());
        QTRY_VERIFY(m_page->thumbnailsPanel()->picture(0)->failed());
        // The page next to it draws normally.
        QTRY_VERIFY(!m_page->thumbnailsPanel()->picture(1)->image().isNull());
        QVERIFY(!m_page->thumbnailsPanel()->picture(1)->failed());
        saveSnapshot(m_page.get(), QStringLiteral("edit_page_failed_page"));
    }

    void pagesAreDrawnForTheSizeShown()
    {
        open(2);
        EditLogicalPdfPage *view = workspace().columnPage(0);
        QVERIFY(view);
        // Fake pages are 200 × 100 points, fitted to the slot's width.
        const double fitted = view->width() / 200.0 * view->devicePixelRatioF();
        // The sharpness needed is the width in device pixels over the 200 points of the page: a
        // view 600 wide on a screen with ratio 2 needs 6 pixels per point. Less would look
        // blurred, and the check below keeps the drawing from being far larger than needed.
        QTRY_VERIFY(view->picture().pixelsPerPoint() >= fitted);
        QVERIFY(view->picture().pixelsPerPoint() < fitted * 1.2);
        const double before = view->picture().pixelsPerPoint();
        // Zoomed to 2.0 the page is drawn again, about twice as sharp, once the zoom settles.
        for (int i = 0; i < 10; ++i)
            m_page->viewState()->zoomIn();
        // Ten steps of 0.1 take the zoom from 1.0 to 2.0. The factor 1.9 instead of 2 leaves room
        // for rounding.
        QTRY_VERIFY(view->picture().pixelsPerPoint() >= before * 1.9);
        QVERIFY(view->picture().image().width() <= 4096);
    }

    void aRotationRepaintsOnePageAndOneThumbnail()
    {
        open(4);
        EditThumbnailsPanel &panel = *m_page->thumbnailsPanel();
        // Waits for the first drawings before counting, since a late one would raise the count and
        // look like a redraw caused by the rotation.
        QTRY_VERIFY(!panel.picture(3)->image().isNull());
        QTRY_VERIFY(workspace().columnPage(0) && !workspace().columnPage(0)->picture().image().isNull());
        const int drawings = m_rasterizer->drawings;
        editor().rotateSelectedPage();
        QCOMPARE(editor().document().page(0).rotation, 1);
        QCOMPARE(workspace().columnPage(0)->page().rotation, 1);
        // Turning is a painting matter: nothing is drawn again.
        QTest::qWait(0);
        // The wait of 0 ms has run the event loop once, so a redraw queued by the rotation had a
        // chance to start.
        QCOMPARE(m_rasterizer->drawings, drawings);
    }
};

QTEST_MAIN(TestEditPageViews)
#include "tst_edit_page_views.moc"
