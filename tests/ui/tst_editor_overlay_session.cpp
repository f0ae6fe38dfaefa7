// A user's session with the page tools of the editor, through the real app
// and real pointer events routed by the window: a turned page is cropped by
// dragging, a text is added by tapping, typed in the text dialog and dragged,
// a signature is drawn in the signature dialog, placed by tapping and
// dragged, and the document is saved. The saved page, rendered by poppler, is
// then laid beside the editor's own picture of that page: the crop, the text
// and the signature must be in the same places. Each step is kept as a
// screenshot when PAPERLANE_SNAPSHOT_DIR is set.

#include "app/paperlane_app.h"
#include "controllers/pdf_editor_controller.h"
#include "controllers/pdf_editor_view_state.h"
#include "pages/edit_page/edit_logical_pdf_page.h"
#include "pages/edit_page/edit_page.h"
#include "pages/edit_page/edit_toolbar.h"
#include "pages/edit_page/edit_workspace.h"
#include "pages/edit_page/overlays/edit_annotatable_page.h"
#include "pages/edit_page/overlays/edit_crop_overlay.h"
#include "pages/edit_page/overlays/edit_croppable_page.h"
#include "pages/edit_page/overlays/edit_signature_overlay.h"
#include "pages/edit_page/overlays/edit_text_overlay.h"
#include "pages/edit_page/overlays/signature_view.h"
#include "pages/edit_page/overlays/text_annotation_view.h"
#include "pages/edit_page/settings/edit_settings_panel.h"
#include "pages/pdf_tools/pdf_tool_hero_section.h"
#include "pages/pdf_tools/pdf_tool_pages.h"
#include "router/app_router.h"
#include "services/ui/conversion_download.h"
#include "support/click_button.h"
#include "support/drop_file.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/snapshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QColor pageFill(255, 200, 120);

QWidget *shownTopLevel(const QString &objectName)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == objectName)
            return widget;
    }
    return nullptr;
}

// Pointer events given to the window system, which routes each one to the
// widget under the pointer (or the one holding the pointer), as for a hand.
void dragInWindow(QWidget *window, QPoint from, QPoint to)
{
    QWindow *handle = window->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(handle, from + (to - from) * step / 6);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, to);
}

void tapInWindow(QWidget *window, QPoint at)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

QPoint inWindow(QWidget *widget, QPointF local)
{
    return widget->mapTo(widget->window(), local.toPoint());
}

// The bounding box of the pixels that `match` picks.
QRect boxOf(const QImage &image, const std::function<bool(QColor)> &match)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (match(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

bool isInk(QColor c)
{
    // The signature's blue ink (0x2196F3), faint anti-aliased edges too: on
    // the white and orange of the page only the ink is bluer than it is red.
    return c.blue() - c.red() > 40;
}

bool isText(QColor c)
{
    return c.red() < 90 && c.green() < 90 && c.blue() < 90;
}

bool isFill(QColor c)
{
    return qAbs(c.red() - pageFill.red()) < 30 && qAbs(c.green() - pageFill.green()) < 30
           && qAbs(c.blue() - pageFill.blue()) < 30;
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestEditorOverlaySession : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(PdfInspect::available());
        PaperlaneApp::applyTheme(*qApp);
        PaperlaneApp::registerPages(appRouter());
    }

    void cleanupTestCase() { setSaveLocationChooser({}); }

    void cropTextSignatureAndTheSavedPageMatchesTheScreen_data()
    {
        QTest::addColumn<int>("width");
        for (int width : {800, 1280, 1920})
            QTest::addRow("%d px", width) << width;
    }
    void cropTextSignatureAndTheSavedPageMatchesTheScreen()
    {
        QFETCH(int, width);
        const QString shot = QStringLiteral("overlay-session-%1-").arg(width);
        std::unique_ptr<QWidget> window(PaperlaneApp::createMainWindow(appRouter()));
        window->resize(width, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        appRouter().go(QStringLiteral("/pdf-rotate"));
        auto *tool = qobject_cast<PdfToolPage *>(appRouter().currentPage());
        QVERIFY(tool);
        QVERIFY(dropFile(tool->hero()->card(), m_dir.filePath(QStringLiteral("Letter%1.pdf").arg(width)),
                         makeTestPdf({QSizeF(612, 792)}, pageFill)));
        QTRY_VERIFY(qobject_cast<EditPage *>(appRouter().currentPage()));
        auto *page = qobject_cast<EditPage *>(appRouter().currentPage());
        PdfEditorController *editor = page->controller();
        QTRY_COMPARE(editor->pageCount(), 1);
        QTRY_VERIFY(!editor->isBusy());
        EditToolbar &bar = *page->toolbar();
        clickButton(bar.button(QStringLiteral("Right Rotate")));
        clickButton(bar.button(QStringLiteral("Done")));
        QCOMPARE(editor->currentPage().rotation, 1);

        // ---- crop: a rectangle drawn from 10 % to 90 % of the page, zoomed in ----
        clickButton(bar.button(QStringLiteral("Crop")));
        page->viewState()->zoomIn();
        page->viewState()->zoomIn();
        EditCroppablePage *croppable = nullptr;
        QTRY_VERIFY((croppable = page->workspace()->croppablePage()));
        QTRY_VERIFY(!croppable->pageView()->picture().image().isNull());
        QTRY_VERIFY(!croppable->overlay()->imageRect().isEmpty());
        const QRectF box = croppable->overlay()->imageRect();
        // The page lies wide after its turn.
        QVERIFY2(qAbs(box.width() / box.height() - 792.0 / 612.0) < 0.01, qPrintable(describe(box.toRect())));
        const auto at = [&box](double x, double y) {
            return QPointF(box.left() + x * box.width(), box.top() + y * box.height());
        };
        dragInWindow(window.get(), inWindow(croppable->overlay(), at(0.1, 0.1)),
                     inWindow(croppable->overlay(), at(0.9, 0.9)));
        const PdfEditorCropRect crop = editor->currentPage().crop;
        QVERIFY2(
            qAbs(crop.left() - 0.1) < 0.005 && qAbs(crop.width() - 0.8) < 0.005 && qAbs(crop.top() - 0.1) < 0.005
                && qAbs(crop.height() - 0.8) < 0.005,
            qPrintable(
                QStringLiteral("%1 %2 %3 %4").arg(crop.left()).arg(crop.top()).arg(crop.width()).arg(crop.height())));
        QVERIFY(saveSnapshotAfterLayout(window.get(), shot + QStringLiteral("1-crop")));
        clickButton(bar.button(QStringLiteral("Done")));
        page->viewState()->zoomReset();

        // ---- text: a tap adds it, the dialog names it, a drag moves it ----
        clickButton(bar.button(QStringLiteral("Text")));
        EditAnnotatablePage *annotatable = nullptr;
        QTRY_VERIFY((annotatable = page->workspace()->annotatablePage()));
        EditTextOverlay *texts = annotatable->textOverlay();
        QTRY_VERIFY(texts->isVisible() && texts->width() > 100);
        const auto onPage = [](QWidget *overlay, double x, double y) {
            return inWindow(overlay, QPointF(x * overlay->width(), y * overlay->height()));
        };
        tapInWindow(window.get(), onPage(texts, 0.3, 0.4));
        QWidget *textDialog = nullptr;
        QTRY_VERIFY((textDialog = shownTopLevel(QStringLiteral("editTextDialog"))));
        QVERIFY(saveSnapshotAfterLayout(textDialog, shot + QStringLiteral("2-text-dialog")));
        auto *field = textDialog->findChild<QPlainTextEdit *>(QStringLiteral("editTextField"));
        QVERIFY(field);
        field->setPlainText(QStringLiteral("  Marker  "));
        const QList<QAbstractButton *> dialogButtons = textDialog->findChildren<QAbstractButton *>();
        const auto ok = std::find_if(dialogButtons.begin(), dialogButtons.end(),
                                     [](QAbstractButton *b) { return b->text() == QStringLiteral("OK"); });
        QVERIFY(ok != dialogButtons.end());
        clickButton(*ok);
        QTRY_COMPARE(editor->currentPage().texts.size(), 1);
        QTRY_COMPARE(editor->currentPage().texts.first().text(), QStringLiteral("Marker"));
        const QString textId = editor->currentPage().texts.first().id();
        QTRY_VERIFY(texts->viewOf(textId));
        const int undoBefore = editor->undoStack()->index();
        // Dragged a fifth of the page to the right: from 0.3 to 0.5.
        TextAnnotationView *textView = texts->viewOf(textId);
        const QPoint grab = inWindow(textView, textView->rect().center());
        dragInWindow(window.get(), grab, grab + QPoint(int(std::lround(0.2 * texts->width())), 0));
        const PdfEditorTextAnnotation moved = editor->currentPage().texts.first();
        QVERIFY2(qAbs(moved.x() - 0.5) < 0.01 && qAbs(moved.y() - 0.4) < 0.01,
                 qPrintable(QStringLiteral("%1 %2").arg(moved.x()).arg(moved.y())));
        QCOMPARE(editor->undoStack()->index(), undoBefore + 1);
        // Arrow keys nudge it: Shift+Left twice and Right (small steps) once,
        // one undo step for the burst. Keys are the actions' shortcuts, which
        // answer in the active window, as the user's typing does.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(window.get(), Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(window.get(), Qt::Key_Right);
        const double nudgedX = editor->currentPage().texts.first().x();
        QVERIFY2(qAbs(nudgedX - (moved.x() - 0.095)) < 1e-6, qPrintable(QString::number(nudgedX)));
        QCOMPARE(editor->undoStack()->index(), undoBefore + 2);
        editor->undo();
        QTRY_COMPARE(editor->currentPage().texts.first(), moved);
        // With the hand tool on, a tap on the page pans instead of adding a
        // text, also after a zoom has laid the page out anew.
        page->viewState()->onTogglePanMode();
        tapInWindow(window.get(), onPage(texts, 0.7, 0.2));
        page->viewState()->zoomIn();
        tapInWindow(window.get(), onPage(texts, 0.7, 0.2));
        QCOMPARE(editor->currentPage().texts.size(), 1);
        page->viewState()->zoomReset();
        page->viewState()->onTogglePanMode();
        QVERIFY(saveSnapshotAfterLayout(window.get(), shot + QStringLiteral("3-text")));
        clickButton(bar.button(QStringLiteral("Done")));

        // ---- signature: drawn in blue, placed by a tap, then dragged ----
        clickButton(bar.button(QStringLiteral("Sign")));
        QWidget *signDialog = nullptr;
        QTRY_VERIFY((signDialog = shownTopLevel(QStringLiteral("editSignatureDialog"))));
        clickButton(signDialog->findChild<QAbstractButton *>(QStringLiteral("signatureColor5")));
        QWidget *pad = signDialog->findChild<QWidget *>(QStringLiteral("signaturePad"));
        QVERIFY(pad);
        const QPoint start(pad->width() / 8, pad->height() * 2 / 3);
        QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, start);
        for (int i = 1; i <= 12; ++i) {
            const int x = start.x() + i * pad->width() * 3 / 4 / 12;
            const int y = i % 2 ? pad->height() / 4 : pad->height() * 3 / 4;
            QTest::mouseMove(pad, QPoint(x, y));
        }
        QTest::mouseRelease(pad, Qt::LeftButton, Qt::NoModifier, QPoint(pad->width() * 7 / 8, pad->height() * 3 / 4));
        QVERIFY(saveSnapshotAfterLayout(signDialog, shot + QStringLiteral("4-signature-dialog")));
        clickButton(signDialog->findChild<QAbstractButton *>(QStringLiteral("signatureCreate")));
        QTRY_VERIFY_WITH_TIMEOUT(editor->tools().hasSignatureImage(), 30000);
        QTRY_VERIFY(!shownTopLevel(QStringLiteral("editSignatureDialog")));
        QTRY_VERIFY((annotatable = page->workspace()->annotatablePage()));
        EditSignatureOverlay *signatures = annotatable->signatureOverlay();
        QTRY_VERIFY(signatures->isVisible() && signatures->width() > 100);
        tapInWindow(window.get(), onPage(signatures, 0.6, 0.7));
        QTRY_COMPARE(editor->currentPage().signatures.size(), 1);
        const QString signatureId = editor->currentPage().signatures.first().id();
        QTRY_VERIFY(signatures->viewOf(signatureId));
        SignatureView *signatureView = signatures->viewOf(signatureId);
        const QPoint hold = inWindow(signatureView, signatureView->rect().center());
        dragInWindow(
            window.get(), hold,
            hold + QPoint(int(std::lround(0.35 * signatures->width())), int(std::lround(0.05 * signatures->height()))));
        const PdfEditorSignatureAnnotation placed = editor->currentPage().signatures.first();
        // Dragged towards the right edge: its centre stops 8 % inside, and the
        // picture, wider than that, is drawn moved inwards to stay on the page.
        QVERIFY2(qAbs(placed.x() - 0.92) < 1e-9 && qAbs(placed.y() - 0.75) < 0.01,
                 qPrintable(QStringLiteral("%1 %2").arg(placed.x()).arg(placed.y())));
        // The text stays where it was, and is not selected by the sign tool.
        QCOMPARE(editor->currentPage().texts.first(), moved);
        QVERIFY(saveSnapshotAfterLayout(window.get(), shot + QStringLiteral("5-signature")));
        clickButton(bar.button(QStringLiteral("Done")));

        // ---- the page as the column shows it, against the saved page ----
        EditAnnotatablePage *shown = nullptr;
        QTRY_VERIFY((shown = page->workspace()->columnPageHost(0)));
        QTRY_VERIFY(!shown->pageView()->picture().image().isNull());
        QTRY_VERIFY(shown->signatureOverlay()->viewOf(signatureId) && shown->textOverlay()->viewOf(textId));
        // The sharp drawing for the current size, once the size settled.
        QTest::qWait(400);
        QCoreApplication::processEvents();
        QVERIFY(saveSnapshotAfterLayout(window.get(), shot + QStringLiteral("6-column")));
        const QRect content = shown->pageView()->contentRect().toRect();
        const QImage screen = shown->grab(content).toImage().convertToFormat(QImage::Format_RGB32);

        const QString saved = m_dir.filePath(QStringLiteral("saved%1.pdf").arg(width));
        setSaveLocationChooser([saved](QString) -> QCoro::Task<std::optional<QString>> { co_return saved; });
        auto *panel = page->findChild<EditSettingsPanel *>();
        QVERIFY(panel);
        clickButton(panel->saveButton());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(saved) && !editor->isBusy(), 60000);
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        const QList<QSizeF> sizes = PdfInspect::shownPageSizes(pdf);
        QCOMPARE(sizes.size(), 1);
        // The turned page's cropped part.
        QVERIFY2(qAbs(sizes.first().width() - 792 * crop.width()) < 1
                     && qAbs(sizes.first().height() - 612 * crop.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(sizes.first().width()).arg(sizes.first().height())));
        // Rendered at about the screen's size, so thin ink stays as thin on both.
        const int dpi = qMax(10, int(std::lround(72.0 * screen.width() / sizes.first().width())));
        const QImage rendered = PdfInspect::renderPage(pdf, 1, dpi)
                                    .scaled(screen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_RGB32);

        // Both side by side, for a look.
        QImage pair(screen.width() * 2 + 10, screen.height(), QImage::Format_RGB32);
        pair.fill(Qt::gray);
        {
            QPainter painter(&pair);
            painter.drawImage(0, 0, screen);
            painter.drawImage(screen.width() + 10, 0, rendered);
        }
        if (const QString dir = qEnvironmentVariable("PAPERLANE_SNAPSHOT_DIR"); !dir.isEmpty())
            pair.save(QDir(dir).filePath(shot + QStringLiteral("7-screen-vs-saved.png")));

        // Within 1 % of the page's width, 2 % for the text's extent (the
        // screen's and the writer's type differ slightly in weight).
        const double tolerance = qMax(3.0, screen.width() * 0.01);
        const auto close = [&](const QRect &a, const QRect &b, double sizeTolerance) {
            return a.isValid() && b.isValid() && QLineF(QRectF(a).center(), QRectF(b).center()).length() <= tolerance
                   && qAbs(a.width() - b.width()) <= sizeTolerance && qAbs(a.height() - b.height()) <= sizeTolerance;
        };
        const QRect screenFill = boxOf(screen, isFill), savedFill = boxOf(rendered, isFill);
        QVERIFY2(close(screenFill, savedFill, tolerance),
                 qPrintable(describe(screenFill) + " vs " + describe(savedFill)));
        const QRect screenInk = boxOf(screen, isInk), savedInk = boxOf(rendered, isInk);
        // Thin strokes lose their faint ends unevenly when small: the extent may differ by a tenth.
        QVERIFY2(close(screenInk, savedInk, qMax(tolerance, screenInk.width() * 0.1)),
                 qPrintable(describe(screenInk) + " vs " + describe(savedInk)));
        const QRect screenText = boxOf(screen, isText), savedText = boxOf(rendered, isText);
        QVERIFY2(close(screenText, savedText, qMax(4.0, screen.width() * 0.02)),
                 qPrintable(describe(screenText) + " vs " + describe(savedText)));

        // In the page column a double tap on the text edits it for real.
        TextAnnotationView *columnText = shown->textOverlay()->viewOf(textId);
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           inWindow(columnText, columnText->rect().center()));
        QTRY_VERIFY((textDialog = shownTopLevel(QStringLiteral("editTextDialog"))));
        field = textDialog->findChild<QPlainTextEdit *>(QStringLiteral("editTextField"));
        QVERIFY(field);
        QCOMPARE(field->toPlainText(), QStringLiteral("Marker"));
        field->setPlainText(QStringLiteral("Approved"));
        const QList<QAbstractButton *> again = textDialog->findChildren<QAbstractButton *>();
        clickButton(*std::find_if(again.begin(), again.end(), [](QAbstractButton *b) { return b->text() == "OK"; }));
        QTRY_COMPARE(editor->document().page(0).texts.first().text(), QStringLiteral("Approved"));
    }
};

QTEST_MAIN(TestEditorOverlaySession)
#include "tst_editor_overlay_session.moc"
