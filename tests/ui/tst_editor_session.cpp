// A user's session with the whole app and the real renderer: a three-page PDF
// dropped on a tool page opens the editor; every toolbar panel is opened; a
// page is turned, a thumbnail dragged, the view zoomed with Ctrl+wheel; the
// result is saved and printed to a PDF file, and both files are read back with
// poppler. The History panel takes the document back a step and forward
// again; with unsaved changes, "Convert" in the sidebar and quitting ask
// first (Cancel stays, Save saves and closes). Each step is kept as
// a screenshot when PAPERLANE_SNAPSHOT_DIR is set.

#include "app/paperlane_app.h"
#include "components/app_message_bar.h"
#include "components/dotted_border_container.h"
#include "controllers/pdf_editor_actions.h"
#include "controllers/pdf_editor_controller.h"
#include "controllers/pdf_editor_view_state.h"
#include "pages/edit_page/edit_logical_pdf_page.h"
#include "pages/edit_page/edit_page.h"
#include "pages/edit_page/edit_page_picture.h"
#include "pages/edit_page/edit_signature_dialog.h"
#include "pages/edit_page/edit_thumbnails_panel.h"
#include "pages/edit_page/edit_toolbar.h"
#include "pages/edit_page/edit_workspace.h"
#include "pages/edit_page/settings/edit_settings_panel.h"
#include "pages/edit_page/settings/filter_thumbnails_row.h"
#include "pages/pdf_tools/pdf_tool_hero_section.h"
#include "pages/pdf_tools/pdf_tool_pages.h"
#include "router/app_router.h"
#include "services/ui/conversion_download.h"
#include "support/click_button.h"
#include "support/drop_file.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/snapshot.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>
#include <QTemporaryDir>
#include <QUndoView>
#include <QtTest>

#include <memory>

namespace {

QWheelEvent ctrlWheelAt(QPointF pos)
{
    return QWheelEvent(pos, pos, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
}

bool sameSize(QSizeF a, QSizeF b)
{
    return qAbs(a.width() - b.width()) < 1.5 && qAbs(a.height() - b.height()) < 1.5;
}

QString describe(const QList<QSizeF> &sizes)
{
    QStringList parts;
    for (const QSizeF &size : sizes)
        parts << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    return parts.join(u' ');
}

// The "Save changes to NAME?" box, when one is up.
QMessageBox *saveChangesBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible() && box->objectName() == QStringLiteral("saveChangesMessageBox"))
            return box;
    }
    return nullptr;
}

// Clicks the row of the History panel that leads to stack index `index`.
void clickHistoryRow(QUndoView *view, int index)
{
    const QRect row = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
}

} // namespace

class TestEditorSession : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Waits until the pages and thumbnails in sight show their pictures, so
    // that a screenshot shows what the user sees once drawing has caught up.
    static bool picturesShown(EditPage *page)
    {
        for (int index : page->workspace()->columnPageIndexes()) {
            const EditPagePicture &picture = page->workspace()->columnPage(index)->picture();
            if (picture.image().isNull() && !picture.failed())
                return false;
        }
        if (EditLogicalPdfPage *single = page->workspace()->singlePageView()) {
            if (single->picture().image().isNull() && !single->picture().failed())
                return false;
        }
        for (int i = 0; i < page->controller()->pageCount(); ++i) {
            const EditPagePicture *picture = page->thumbnailsPanel()->picture(i);
            if (picture && picture->image().isNull() && !picture->failed())
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(PdfInspect::available());
        PaperlaneApp::applyTheme(*qApp);
        PaperlaneApp::registerPages(appRouter());
    }

    void cleanupTestCase() { setSaveLocationChooser({}); }

    void aUserEditsSavesAndPrints()
    {
        std::unique_ptr<QWidget> window(PaperlaneApp::createMainWindow(appRouter()));
        window->resize(1280, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        // Three pages told apart by their sizes.
        const QSizeF tall(300, 400), wide(400, 300), square(200, 200);
        appRouter().go(QStringLiteral("/pdf-rotate"));
        auto *tool = qobject_cast<PdfToolPage *>(appRouter().currentPage());
        QVERIFY(tool);
        QVERIFY(saveSnapshotAfterLayout(window.get(), QStringLiteral("session-1-landing")));
        QVERIFY(dropFile(tool->hero()->card(), m_dir.filePath(QStringLiteral("Report.pdf")),
                         makeTestPdf({tall, wide, square})));

        QTRY_VERIFY(qobject_cast<EditPage *>(appRouter().currentPage()));
        auto *page = qobject_cast<EditPage *>(appRouter().currentPage());
        PdfEditorController *editor = page->controller();
        QTRY_COMPARE(editor->pageCount(), 3);
        QVERIFY(editor->tools().rotateMode());
        EditToolbar &bar = *page->toolbar();
        QTRY_VERIFY(!editor->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(picturesShown(page), 30000);
        QVERIFY(saveSnapshotAfterLayout(window.get(), QStringLiteral("session-2-rotate-panel")));

        // Rotate: the first page a quarter turn to the right.
        clickButton(bar.button(QStringLiteral("Right Rotate")));
        QCOMPARE(editor->document().page(0).rotation, 1);
        clickButton(bar.button(QStringLiteral("Done")));

        // Filter: a preview card for the current page, then back.
        clickButton(bar.button(QStringLiteral("Filter")));
        QVERIFY(editor->tools().filterMode());
        auto *row = page->findChild<FilterThumbnailsRow *>();
        QVERIFY(row);
        QTRY_VERIFY(row->cards().size() > 1);
        QTRY_COMPARE(bar.height(), EditToolbar::filterBarHeight);
        QTRY_VERIFY_WITH_TIMEOUT(picturesShown(page), 30000);
        QVERIFY(saveSnapshotAfterLayout(window.get(), QStringLiteral("session-3-filter-panel")));
        clickButton(bar.button(QStringLiteral("Done")));

        // Crop, size and text: each panel opens and closes again.
        for (const char *panel : {"Crop", "Size", "Text"}) {
            clickButton(bar.button(QString::fromLatin1(panel)));
            QCOMPARE(bar.currentPanel(), QString::fromLatin1(panel).toLower());
            QVERIFY(
                saveSnapshotAfterLayout(window.get(), QStringLiteral("session-4-%1-panel").arg(QLatin1String(panel))));
            clickButton(bar.button(QStringLiteral("Done")));
            QCOMPARE(bar.currentPanel(), QStringLiteral("normal"));
        }

        // Sign: without a signature the dialog comes at once; cancelled, nothing changes.
        clickButton(bar.button(QStringLiteral("Sign")));
        // A window of its own, modal to the application.
        const auto signatureDialog = [] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<EditSignatureDialog *>(widget); found && found->isVisible())
                    return found;
            }
            return static_cast<EditSignatureDialog *>(nullptr);
        };
        EditSignatureDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = signatureDialog()));
        QVERIFY(saveSnapshotAfterLayout(dialog, QStringLiteral("session-5-signature-dialog")));
        dialog->reject();
        QTRY_VERIFY(!signatureDialog());
        clickButton(bar.button(QStringLiteral("Done")));

        // Drag the first thumbnail below the third: order wide, square, tall.
        EditThumbnailsPanel &thumbnails = *page->thumbnailsPanel();
        QWidget *list = thumbnails.listView()->viewport();
        const QPoint grab = thumbnails.frameRect(0).center();
        const QPoint target = thumbnails.frameRect(2).center() + QPoint(0, 20);
        QTest::mousePress(list, Qt::LeftButton, Qt::NoModifier, grab);
        QTest::mouseMove(list, grab + QPoint(0, 12));
        QTest::mouseMove(list, target);
        QTest::mouseRelease(list, Qt::LeftButton, Qt::NoModifier, target);
        QCOMPARE(editor->document().page(2).ref.pageIndex, 0);
        // The undo button names the step it takes back.
        QCOMPARE(bar.button(QStringLiteral("Undo"))->toolTip(), QStringLiteral("Undo Move page 1"));

        // Ctrl+wheel over the page zooms in one step.
        QWidget *area = page->workspace()->pageArea();
        QWheelEvent wheel = ctrlWheelAt(QPointF(area->width() / 2.0, area->height() / 3.0));
        QApplication::sendEvent(area, &wheel);
        QCOMPARE(page->viewState()->zoom(), 1.1);
        QTRY_VERIFY_WITH_TIMEOUT(picturesShown(page), 30000);
        QVERIFY(saveSnapshotAfterLayout(window.get(), QStringLiteral("session-6-reordered-zoomed")));

        // Save through the settings panel's button.
        const QString saved = m_dir.filePath(QStringLiteral("saved.pdf"));
        setSaveLocationChooser([saved](QString) -> QCoro::Task<std::optional<QString>> { co_return saved; });
        auto *panel = page->findChild<EditSettingsPanel *>();
        QVERIFY(panel);
        clickButton(panel->saveButton());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(saved) && !editor->isBusy(), 60000);
        QVERIFY(!editor->isModified());
        QVERIFY(!panel->modifiedMark()->isVisible());
        // "Saved saved.pdf" lies beside the Save button, never over it, and
        // a click there reaches the button.
        auto *messages = window->findChild<AppMessageBar *>();
        QVERIFY(messages && messages->isVisible());
        QCOMPARE(messages->text(), QStringLiteral("Saved saved.pdf"));
        const QRect saveInWindow(panel->saveButton()->mapTo(window.get(), QPoint(0, 0)), panel->saveButton()->size());
        QVERIFY(!messages->geometry().intersects(saveInWindow));
        QWidget *underSave = window->childAt(saveInWindow.center());
        QVERIFY(underSave == panel->saveButton() || panel->saveButton()->isAncestorOf(underSave));
        QVERIFY(saveSnapshotAfterLayout(window.get(), QStringLiteral("session-6b-saved")));
        QFile savedFile(saved);
        QVERIFY(savedFile.open(QIODevice::ReadOnly));
        const QByteArray savedBytes = savedFile.readAll();
        const QList<QSizeF> sizes = PdfInspect::shownPageSizes(savedBytes);
        // The turned tall page now lies wide, at the end; every page is its
        // source page (drawn, not pictured).
        QVERIFY(PdfInspect::images(savedBytes).isEmpty());
        QVERIFY2(sizes.size() == 3 && sameSize(sizes[0], wide) && sameSize(sizes[1], square)
                     && sameSize(sizes[2], QSizeF(400, 300)),
                 qPrintable(describe(sizes)));

        // Print to a PDF file through the print dialog.
        clickButton(bar.button(QStringLiteral("Print")));
        QPrintDialog *print = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((print = window->findChild<QPrintDialog *>()) && print->isVisible(), 60000);
        const QString printed = m_dir.filePath(QStringLiteral("printed.pdf"));
        // The dialog sets the printer up from its own fields when accepted:
        // "print to file" is what it offers where no printer is installed.
        auto *fileField = print->findChild<QLineEdit *>(QStringLiteral("filename"));
        QVERIFY(fileField);
        fileField->setText(printed);
        print->accept();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(printed).size() > 0 && !editor->isBusy(), 60000);
        // The printer writes the file page by page: read it afresh until whole.
        const auto printedPages = [printed] {
            QFile file(printed);
            return file.open(QIODevice::ReadOnly) ? PdfInspect::pageCount(file.readAll()) : -1;
        };
        QTRY_COMPARE_WITH_TIMEOUT(printedPages(), 3, 60000);
        // Printed to a file, the pages are the saved ones themselves.
        QFile printedFile(printed);
        QVERIFY(printedFile.open(QIODevice::ReadOnly));
        const QByteArray printedBytes = printedFile.readAll();
        QCOMPARE(PdfInspect::shownPageSizes(printedBytes), sizes);
        QVERIFY(PdfInspect::images(printedBytes).isEmpty());
        QVERIFY(saveSnapshotAfterLayout(window.get(), QStringLiteral("session-7-after-print")));

        // The History panel: one row per step after "Opened"; a click on the
        // turn's row takes the reorder back, the last row brings it again.
        QUndoView *history = panel->historyView();
        QCOMPARE(history->model()->rowCount(), 3);
        QCOMPARE(history->model()->index(1, 0).data().toString(), QStringLiteral("Turn page 1"));
        QCOMPARE(history->model()->index(2, 0).data().toString(), QStringLiteral("Move page 1"));
        clickHistoryRow(history, 1);
        QCOMPARE(editor->document().page(0).ref.pageIndex, 0); // back in its place, still turned
        QCOMPARE(editor->document().page(0).rotation, 1);
        QVERIFY(editor->isModified()); // not what was saved
        QVERIFY(panel->modifiedMark()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(picturesShown(page), 30000);
        QVERIFY(saveSnapshotAfterLayout(window.get(), QStringLiteral("session-8-history")));
        clickHistoryRow(history, 2);
        QCOMPARE(editor->document().page(2).ref.pageIndex, 0);
        QVERIFY(!editor->isModified());

        // Unsaved changes: "Convert" asks first; Cancel keeps the editor.
        page->actions()->deletePage()->trigger();
        QCOMPARE(editor->pageCount(), 2);
        auto *convert = page->findChild<QAbstractButton *>(QStringLiteral("sidebarItem_Convert"));
        QVERIFY(convert);
        clickButton(convert);
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = saveChangesBox()));
        QCOMPARE(box->text(), QStringLiteral("Save changes to Report.pdf?"));
        QVERIFY(saveSnapshotAfterLayout(box, QStringLiteral("session-9-save-changes")));
        box->button(QMessageBox::Cancel)->click();
        QTRY_VERIFY(!saveChangesBox() && !appRouter().isAskingToLeave());
        QCOMPARE(appRouter().currentPage(), page);
        QCOMPARE(editor->pageCount(), 2);

        // Quitting asks too; Save writes the file, then the window closes.
        const QString closing = m_dir.filePath(QStringLiteral("on-close.pdf"));
        setSaveLocationChooser([closing](QString) -> QCoro::Task<std::optional<QString>> { co_return closing; });
        // Ctrl+Q quits by closing the window, so it asks like the close button.
        auto *quit = window->findChild<QShortcut *>(QStringLiteral("quitShortcut"));
        QVERIFY(quit);
        emit quit->activated();
        QVERIFY(window->isVisible());
        QTRY_VERIFY((box = saveChangesBox()));
        box->button(QMessageBox::Save)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 60000);
        QFile closed(closing);
        QVERIFY(closed.open(QIODevice::ReadOnly));
        QCOMPARE(PdfInspect::pageCount(closed.readAll()), 2);
    }
};

QTEST_MAIN(TestEditorSession)
#include "tst_editor_session.moc"
