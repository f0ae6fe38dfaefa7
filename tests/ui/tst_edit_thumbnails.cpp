#include "controllers/pdf_editor_actions.h"
#include "controllers/pdf_editor_page_list_model.h"
#include "models/pdf_editor/pdf_editor_saved_page.h"
#include "pages/edit_page/edit_logical_pdf_page.h"
#include "pages/edit_page/edit_page.h"
#include "pages/edit_page/edit_page_controls.h"
#include "pages/edit_page/edit_page_painting.h"
#include "pages/edit_page/edit_page_picture.h"
#include "pages/edit_page/edit_thumbnails_panel.h"
#include "pages/edit_page/edit_toolbar.h"
#include "pages/edit_page/edit_workspace.h"
#include "services/pdf_render/pdf_writer.h"
#include "support/click_button.h"
#include "support/encoded_image.h"
#include "support/fake_pdf_rasterizer.h"
#include "support/pdf_inspect.h"
#include "support/snapshot.h"
#include "support/task_outcome.h"

#include <QtTest>

namespace {

QImage solid(QColor colour)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A 600 × 800 page in four coloured quadrants with a white band across its
// middle: turns, crops, sheets and filters all show in where colours end up.
QByteArray quadrantsPdf()
{
    PdfWriter writer;
    writer.addPage(QSizeF(600, 800));
    writer.drawImage(PdfImage::fromImage(solid(Qt::red)), QRectF(0, 0, 300, 380));
    writer.drawImage(PdfImage::fromImage(solid(Qt::green)), QRectF(300, 0, 300, 380));
    writer.drawImage(PdfImage::fromImage(solid(Qt::blue)), QRectF(0, 420, 300, 380));
    writer.drawImage(PdfImage::fromImage(solid(Qt::yellow)), QRectF(300, 420, 300, 380));
    return writer.finish();
}

// The largest difference of one channel between the mean colours of the two
// pictures' cells, on a `columns` × `rows` grid (both scaled to one size).
int worstCellDifference(const QImage &a, const QImage &b, int columns, int rows)
{
    const QSize size(columns * 8, rows * 8);
    const QImage x =
        a.convertToFormat(QImage::Format_RGB32).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage y =
        b.convertToFormat(QImage::Format_RGB32).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int worst = 0;
    for (int cy = 0; cy < rows; ++cy) {
        for (int cx = 0; cx < columns; ++cx) {
            int sum[2][3] = {};
            for (int py = 0; py < 8; ++py) {
                for (int px = 0; px < 8; ++px) {
                    const QRgb p = x.pixel(cx * 8 + px, cy * 8 + py);
                    const QRgb q = y.pixel(cx * 8 + px, cy * 8 + py);
                    sum[0][0] += qRed(p), sum[0][1] += qGreen(p), sum[0][2] += qBlue(p);
                    sum[1][0] += qRed(q), sum[1][1] += qGreen(q), sum[1][2] += qBlue(q);
                }
            }
            for (int c = 0; c < 3; ++c)
                worst = qMax(worst, qAbs(sum[0][c] - sum[1][c]) / 64);
        }
    }
    return worst;
}

} // namespace

// The thumbnails column as a list of any length, its multiple selection, and
// the page views showing each page as it will be saved.
class TestEditThumbnails : public QObject
{
    Q_OBJECT

    std::unique_ptr<EditPage> m_page;
    QByteArray m_saved;

    PdfEditorController &editor() { return *m_page->controller(); }
    EditThumbnailsPanel &panel() { return *m_page->thumbnailsPanel(); }
    QWidget *list() { return panel().listView()->viewport(); }

    void open(const QByteArray &pdf, int pages, std::shared_ptr<PdfRasterizer> rasterizer,
              QSize size = QSize(1200, 900))
    {
        PdfEditorControllerConfig config;
        config.rasterizer = std::move(rasterizer);
        config.dialogs.chooseSavePath = [](QString proposed) -> QCoro::Task<std::optional<QString>> {
            co_return std::optional<QString>(proposed);
        };
        config.dialogs.writePdf = [this](QString, QByteArray bytes) -> QCoro::Task<> {
            m_saved = bytes;
            co_return;
        };
        config.dialogs.editText = [](QString) -> QCoro::Task<std::optional<QString>> {
            co_return std::optional<QString>(QStringLiteral("WWWWWW"));
        };
        config.dialogs.createSignature = []() -> QCoro::Task<std::optional<PdfEditorSignatureImage>> {
            QImage ink(200, 80, QImage::Format_ARGB32);
            ink.fill(Qt::black);
            co_return PdfEditorSignatureImage{encodeImage(ink, "PNG"), 0.4};
        };
        m_page = std::make_unique<EditPage>(PdfEditorSession{QStringLiteral("a.pdf"), pdf}, config);
        m_page->resize(size);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        QTRY_COMPARE(editor().pageCount(), pages);
    }

    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(list(), Qt::LeftButton, modifiers, panel().frameRect(row).center());
    }

    QList<int> rotations()
    {
        QList<int> turns;
        for (int i = 0; i < editor().pageCount(); ++i)
            turns.append(editor().document().page(i).rotation);
        return turns;
    }

    QList<int> sources()
    {
        QList<int> order;
        for (int i = 0; i < editor().pageCount(); ++i)
            order.append(editor().document().page(i).ref.pageIndex);
        return order;
    }

private slots:
    void cleanup()
    {
        m_page.reset();
        m_saved.clear();
    }

    void clicksBuildASelectionThatCommandsActOn()
    {
        // Tall enough for every thumbnail to be in sight.
        open(FakePdfRasterizer::fakePdf(6), 6, std::make_shared<FakePdfRasterizer>(), QSize(1200, 1300));
        click(1);
        click(3, Qt::ShiftModifier);
        QCOMPARE(panel().selectedRows(), (QList<int>{1, 2, 3}));
        click(5, Qt::ControlModifier);
        click(2, Qt::ControlModifier);
        QCOMPARE(panel().selectedRows(), (QList<int>{1, 3, 5}));
        // The mini toolbar's buttons are the page actions, which the
        // toolbar and the keys share: a Ctrl-click took the current page
        // out, and they all act on the selection still.
        PdfEditorActions *actions = m_page->actions();
        QCOMPARE(panel().miniToolbar()->rotateButton()->toolTip(), actions->turnRight()->toolTip());
        QCOMPARE(panel().miniToolbar()->deleteButton()->toolTip(), actions->deletePage()->toolTip());

        // Turn: every selected page, one undo step.
        clickButton(panel().miniToolbar()->rotateButton());
        QCOMPARE(rotations(), (QList<int>{0, 1, 0, 1, 0, 1}));
        QCOMPARE(editor().undoStack()->index(), 1);
        QCOMPARE(panel().selectedRows(), (QList<int>{1, 3, 5}));
        editor().undo();
        QTRY_COMPARE(rotations(), (QList<int>{0, 0, 0, 0, 0, 0}));

        // Duplicate: each copy after its page, the copies selected.
        panel().listView()->selectionModel()->clearSelection();
        click(0);
        click(4, Qt::ControlModifier);
        clickButton(panel().miniToolbar()->duplicateButton());
        QCOMPARE(sources(), (QList<int>{0, 0, 1, 2, 3, 4, 4, 5}));
        QCOMPARE(panel().selectedRows(), (QList<int>{1, 6}));
        QCOMPARE(editor().undoStack()->index(), 1);

        // Delete: the selection goes, one step; undo brings both back.
        clickButton(panel().miniToolbar()->deleteButton());
        QCOMPARE(sources(), (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(editor().undoStack()->index(), 2);
        editor().undo();
        QTRY_COMPARE(editor().pageCount(), 8);
    }

    void selectAllAndDeleteKeepsAPage()
    {
        open(FakePdfRasterizer::fakePdf(5), 5, std::make_shared<FakePdfRasterizer>());
        panel().listView()->setFocus();
        QTest::keyClick(panel().listView(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(panel().selectedRows(), (QList<int>{0, 1, 2, 3, 4}));
        clickButton(panel().miniToolbar()->deleteButton());
        QCOMPARE(editor().pageCount(), 5);
        QCOMPARE(editor().undoStack()->index(), 0);
        // All but the first go at once.
        click(0, Qt::ControlModifier);
        clickButton(panel().miniToolbar()->deleteButton());
        QCOMPARE(sources(), QList<int>{0});
        QCOMPARE(editor().undoStack()->index(), 1);
    }

    void keysAndToolbarActOnTheSelection()
    {
        open(FakePdfRasterizer::fakePdf(5), 5, std::make_shared<FakePdfRasterizer>());
        m_page->activateWindow();
        click(1);
        click(3, Qt::ControlModifier);
        // The toolbar's turn takes every selected page as one step.
        editor().rotateSelectedPageLeft();
        QCOMPARE(rotations(), (QList<int>{0, 3, 0, 3, 0}));
        QCOMPARE(editor().undoStack()->index(), 1);
        QCOMPARE(editor().undoStack()->text(0), QStringLiteral("Turn 2 pages"));
        // Delete from the keyboard: the selection, not only the current page.
        panel().listView()->setFocus();
        QTest::keyClick(panel().listView(), Qt::Key_Delete);
        QCOMPARE(sources(), (QList<int>{0, 2, 4}));
        QCOMPARE(editor().undoStack()->index(), 2);
        editor().undo();
        QCOMPARE(sources(), (QList<int>{0, 1, 2, 3, 4}));
        // One page selected again: the commands act on the current page alone.
        click(2);
        editor().duplicateSelectedPage();
        QCOMPARE(sources(), (QList<int>{0, 1, 2, 2, 3, 4}));
    }

    void aDragMovesTheSelectionTogether()
    {
        open(FakePdfRasterizer::fakePdf(6), 6, std::make_shared<FakePdfRasterizer>(), QSize(1200, 1300));
        click(0);
        click(2, Qt::ControlModifier);
        // Grabbed by one selected page, dropped below the middle of page 5.
        const QPoint grab = panel().frameRect(2).center();
        const QPoint target = panel().frameRect(4).center() + QPoint(0, 20);
        QTest::mousePress(list(), Qt::LeftButton, Qt::NoModifier, grab);
        // The press alone keeps the selection, so that the whole of it drags.
        QCOMPARE(panel().selectedRows(), (QList<int>{0, 2}));
        QTest::mouseMove(list(), grab + QPoint(0, 12));
        QTest::mouseMove(list(), target);
        QVERIFY(panel().isDragging());
        QTest::mouseRelease(list(), Qt::LeftButton, Qt::NoModifier, target);
        QCOMPARE(sources(), (QList<int>{1, 3, 4, 0, 2, 5}));
        QCOMPARE(panel().selectedRows(), (QList<int>{3, 4}));
        QCOMPARE(editor().undoStack()->index(), 1);

        // A tap on a page of the selection, without a drag, selects it alone.
        click(4);
        QCOMPARE(panel().selectedRows(), QList<int>{4});
        QCOMPARE(editor().selectedIndex(), 4);

        // The list has the keyboard now; the editor's shortcuts still work.
        QCOMPARE(QApplication::focusWidget(), panel().listView());
        QTest::keyClick(panel().listView(), Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(sources(), (QList<int>{0, 1, 2, 3, 4, 5}));
    }

    // What the workspace and the thumbnail show of a turned, cropped,
    // filtered page on an A5 sheet is what the saved file shows.
    void pageViewsMatchTheSavedPage()
    {
        open(quadrantsPdf(), 1, defaultPdfRasterizer());
        editor().rotateSelectedPage();
        // The top half of the turned page: a wide strip, so a wide sheet.
        editor().onCropChanged(0, PdfEditorCropRect(0, 0, 1, 0.5));
        editor().onFilterSelected(PdfEditorPageFilter::invert);
        editor().onSizeSelected(PdfEditorPageSize::a5);
        const PdfEditorDocumentPage page = editor().document().page(0);
        QCOMPARE(page.rotation, 1);

        editor().savePdf();
        QTRY_VERIFY_WITH_TIMEOUT(!m_saved.isEmpty(), 30000);
        const QList<QSizeF> sizes = PdfInspect::pageSizes(m_saved);
        QCOMPARE(sizes.size(), 1);
        QVERIFY(sizes[0].width() > sizes[0].height());
        const QImage saved = PdfInspect::renderPage(m_saved, 1, 72);

        EditLogicalPdfPage *view = m_page->workspace()->columnPage(0);
        QVERIFY(view);
        QTRY_VERIFY(!view->picture().image().isNull() && view->paintedImage() != view->picture().image());
        const QRect sheet = view->pictureRect().toAlignedRect();
        QVERIFY(qAbs(sheet.width() * sizes[0].height() / sizes[0].width() - sheet.height()) <= 1.0);
        const QImage shown = view->grab(sheet).toImage();
        QVERIFY2(worstCellDifference(shown, saved, 12, 8) < 40,
                 qPrintable(QString::number(worstCellDifference(shown, saved, 12, 8))));

        const EditPagePicture *thumbnail = panel().picture(0);
        QTRY_VERIFY(!thumbnail->image().isNull());
        const PdfEditorSavedPageGeometry geometry = pdfEditorSavedPageGeometry(thumbnail->pointSize(), page);
        const QRect frame = panel().frameRect(0);
        const QRect thumbSheet =
            EditPagePainting::containedRect(frame, geometry.sheet.width() / geometry.sheet.height()).toAlignedRect();
        // The thumbnail is filtered off the UI thread: shown once that is done.
        const QImage savedInside = saved.copy(saved.rect().adjusted(4, 4, -4, -4));
        const auto thumbnailDifference = [&] {
            const QImage small = list()->grab(thumbSheet.adjusted(2, 2, -2, -2)).toImage();
            return worstCellDifference(small, savedInside, 6, 3);
        };
        QTRY_VERIFY2(thumbnailDifference() < 48, qPrintable(QString::number(thumbnailDifference())));
        saveSnapshot(m_page.get(), QStringLiteral("edit_page_saved_views"));
    }

    void thumbnailsShowTextsAndSignatures()
    {
        // What is placed on a page shows on its thumbnail, as it will be saved.
        open(FakePdfRasterizer::fakePdf(2), 2, std::make_shared<FakePdfRasterizer>());
        QTRY_VERIFY(!panel().picture(0)->image().isNull());
        // Counted on the page's sheet alone, clear of the frame and its badge.
        const EditPagePicture *thumbnail = panel().picture(0);
        const auto darkPixels = [this, thumbnail] {
            const PdfEditorSavedPageGeometry geometry =
                pdfEditorSavedPageGeometry(thumbnail->pointSize(), editor().document().page(0));
            const QRect sheet =
                EditPagePainting::containedRect(panel().frameRect(0), geometry.sheet.width() / geometry.sheet.height())
                    .toAlignedRect()
                    .adjusted(5, 5, -5, -5);
            const QImage shown = list()->grab(sheet).toImage();
            int dark = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    dark += qGray(shown.pixel(x, y)) < 200; // ink, not paper or frame
            return dark;
        };
        const int plain = darkPixels();
        editor().onTextFontSizeSelected(PdfEditorTextFontSize::large);
        editor().onAddText();
        QTRY_COMPARE(editor().document().page(0).texts.size(), 1);
        QTRY_VERIFY2(darkPixels() > plain + 5, qPrintable(QStringLiteral("%1 %2").arg(plain).arg(darkPixels())));
        const int withText = darkPixels();
        runTask(editor().createSignature());
        editor().placeSignature(0.5, 0.8);
        QTRY_COMPARE(editor().document().page(0).signatures.size(), 1);
        QTRY_VERIFY2(darkPixels() > withText + 50, qPrintable(QStringLiteral("%1 %2").arg(withText).arg(darkPixels())));
    }

    // Below 1100 px the page gets the width: nothing is cut off at the
    // right, the thumbnails narrow, the settings panel is a drawer.
    void narrowWindowsClipNothing_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("narrow");
        QTest::newRow("800") << 800 << true;
        QTest::newRow("1000") << 1000 << true;
        QTest::newRow("1280") << 1280 << false;
        QTest::newRow("1920") << 1920 << false;
    }
    void narrowWindowsClipNothing()
    {
        QFETCH(int, width);
        QFETCH(bool, narrow);
        open(FakePdfRasterizer::fakePdf(3), 3, std::make_shared<FakePdfRasterizer>(), QSize(width, 900));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(m_page->isNarrow(), narrow);
        QCOMPARE(panel().isCompact(), narrow);
        QCOMPARE(m_page->settingsPanelSlot()->isVisible(), !narrow);
        const auto clipped = [this] {
            QStringList out;
            const QRect page = m_page->rect();
            for (QWidget *child : m_page->findChildren<QWidget *>()) {
                if (!child->isVisibleTo(m_page.get()) || child->width() <= 0)
                    continue;
                const QRect inPage(child->mapTo(m_page.get(), QPoint()), child->size());
                // The page column scrolls its pages in from below: only its
                // sides must fit. What a scroll area scrolls (the filter
                // row's cards) may lie outside; the area itself may not.
                const bool scrolled = m_page->workspace()->pageArea()->isAncestorOf(child);
                bool inScrollArea = false;
                for (QWidget *up = child->parentWidget(); up && up != m_page.get(); up = up->parentWidget()) {
                    if (auto *area = qobject_cast<QAbstractScrollArea *>(up->parentWidget()))
                        inScrollArea = inScrollArea || area->viewport() == up;
                }
                const bool fits = scrolled ? inPage.left() >= 0 && inPage.right() <= page.right()
                                           : inScrollArea || page.contains(inPage);
                if (!fits)
                    out << child->metaObject()->className() + QStringLiteral(" ") + child->objectName()
                               + QStringLiteral(" %1,%2 %3x%4")
                                     .arg(inPage.x())
                                     .arg(inPage.y())
                                     .arg(inPage.width())
                                     .arg(inPage.height());
            }
            return out;
        };
        QVERIFY2(clipped().isEmpty(), qPrintable(clipped().join(QStringLiteral("; "))));
        // The page area takes most of what the sidebar leaves.
        const int area = m_page->workspace()->pageArea()->width();
        QVERIFY2(area > (width - 72) / 2, qPrintable(QString::number(area)));
        saveSnapshot(m_page.get(), QStringLiteral("edit_page_%1").arg(width));
        // Every tool's panel fits as well.
        const QList<std::pair<const char *, void (PdfEditorController::*)()>> tools{
            {"rotate", &PdfEditorController::enterRotateMode}, {"crop", &PdfEditorController::enterCropMode},
            {"filter", &PdfEditorController::enterFilterMode}, {"size", &PdfEditorController::enterSizeMode},
            {"text", &PdfEditorController::enterTextMode},
        };
        for (const auto &[name, enter] : tools) {
            (editor().*enter)();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QVERIFY2(clipped().isEmpty(), qPrintable(QString::fromLatin1(name) + QStringLiteral(": ")
                                                     + clipped().join(QStringLiteral("; "))));
            saveSnapshot(m_page.get(), QStringLiteral("edit_page_%1_%2").arg(width).arg(QLatin1String(name)));
            editor().leaveTool();
        }
        if (!narrow)
            return;
        clickButton(m_page->settingsDrawerButton());
        QVERIFY(m_page->isSettingsDrawerOpen());
        QVERIFY(m_page->settingsPanelSlot()->isVisible());
        QVERIFY2(clipped().isEmpty(), qPrintable(clipped().join(QStringLiteral("; "))));
        saveSnapshot(m_page.get(), QStringLiteral("edit_page_%1_drawer").arg(width));
        clickButton(m_page->settingsDrawerButton());
        QVERIFY(!m_page->settingsPanelSlot()->isVisible());
    }

    void wideningPutsTheSettingsPanelBackInTheRow()
    {
        open(FakePdfRasterizer::fakePdf(2), 2, std::make_shared<FakePdfRasterizer>(), QSize(800, 900));
        clickButton(m_page->settingsDrawerButton());
        QVERIFY(m_page->isSettingsDrawerOpen());
        m_page->resize(1280, 900);
        QTRY_VERIFY(!m_page->isNarrow());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY(!m_page->settingsDrawerButton()->isVisible());
        QVERIFY(!panel().isCompact());
        QWidget *settings = m_page->settingsPanelSlot();
        QTRY_COMPARE(settings->geometry().right(), m_page->width() - 1);
        // Beside the workspace, not over it.
        QCOMPARE(m_page->workspace()->geometry().right() + 1, settings->geometry().left());
        // Narrow again: the drawer starts closed.
        m_page->resize(900, 900);
        QTRY_VERIFY(m_page->isNarrow());
        QVERIFY(!settings->isVisible());
        QVERIFY(m_page->settingsDrawerButton()->isVisible());
    }
};

QTEST_MAIN(TestEditThumbnails)
#include "tst_edit_thumbnails.moc"
