// A user's session with the whole app and the real renderer: a three-page PDF
// dropped on a tool page opens the editor; every toolbar panel is opened; a
// page is turned, a thumbnail dragged, the view zoomed with Ctrl+wheel; the
// result is saved and printed to a PDF file, and both files are read back with
// poppler. Each step is kept as a screenshot when PAPERLANE_SNAPSHOT_DIR is set.

#include "app/paperlane_app.h"
#include "components/dotted_border_container.h"
#include "controllers/pdf_editor_controller.h"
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
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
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
        QVERIFY(editor->rotateMode());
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
        QVERIFY(editor->filterMode());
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

        // Ctrl+wheel over the page zooms in one step.
        QWidget *area = page->workspace()->pageArea();
        QWheelEvent wheel = ctrlWheelAt(QPointF(area->width() / 2.0, area->height() / 3.0));
        QApplication::sendEvent(area, &wheel);
        QCOMPARE(editor->zoom(), 1.1);
        QTRY_VERIFY_WITH_TIMEOUT(picturesShown(page), 30000);
        QVERIFY(saveSnapshotAfterLayout(window.get(), QStringLiteral("session-6-reordered-zoomed")));

        // Save through the settings panel's button.
        const QString saved = m_dir.filePath(QStringLiteral("saved.pdf"));
        setSaveLocationChooser([saved](QString) -> QCoro::Task<std::optional<QString>> { co_return saved; });
        auto *panel = page->findChild<EditSettingsPanel *>();
        QVERIFY(panel);
        clickButton(panel->saveButton());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(saved) && !editor->isBusy(), 60000);
        QFile savedFile(saved);
        QVERIFY(savedFile.open(QIODevice::ReadOnly));
        const QByteArray savedBytes = savedFile.readAll();
        const QList<QSizeF> sizes = PdfInspect::pageSizes(savedBytes);
        // The turned tall page now lies wide, at the end.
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
        QVERIFY(saveSnapshotAfterLayout(window.get(), QStringLiteral("session-7-after-print")));
    }
};

QTEST_MAIN(TestEditorSession)
#include "tst_editor_session.moc"
