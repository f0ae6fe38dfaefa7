/*
 * Drives the editor's settings widgets with simulated clicks and keys against a
 * PdfEditorController whose pages come from a fake rasterizer. Each test calls makeEditor() first,
 * which builds a window, hangs the controller under it and plugs scripted save steps and the real
 * rename dialog into the controller's config. The tests then act on a widget and check the
 * controller, or change the controller and check the widget. Asynchronous work is either run to
 * its end with runTask() or awaited with the QTRY macros. Counters in the rasterizer and the
 * script show how often drawing and saving were really asked for.
 */
#include "components/custom_button.h"
#include "components/select_file_button.h"
#include "controllers/pdf_editor_controller.h"
#include "core/app_messages.h"
#include "pages/edit_page/empty_upload_panel.h"
#include "pages/edit_page/settings/busy_spinner.h"
#include "pages/edit_page/settings/edit_settings_panel.h"
#include "pages/edit_page/settings/filter_thumbnails_row.h"
#include "pages/edit_page/settings/option_chips.h"
#include "pages/edit_page/settings/quality_card.h"
#include "pages/edit_page/settings/rename_file_dialog.h"
#include "support/fake_pdf_rasterizer.h"
#include "support/task_outcome.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <qcoro/qcorofuture.h>

#include <memory>

namespace {

// What the editor's dialogs were asked; the save dialog can be held open.
struct Script {
    // Raised when the save path is asked for, before any writing, so 1 means that a save has begun
    // and not that it has ended.
    int saves = 0;
    // Null lets writePdf finish at once. A started promise holds each write until finish() is
    // called on it.
    std::shared_ptr<QPromise<void>> saveGate;
};

} // namespace

// init() makes a new rasterizer and script for each test or data row, so counts start at zero and
// no gate is left over from the test before.
class TestEditorSettings : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakePdfRasterizer> m_rasterizer;
    // Shared with the callbacks that makeEditor() installs, so a test can still set saveGate after
    // the controller has been built.
    std::shared_ptr<Script> m_script;
    // Parent of the controller, of the heap-made panels and of the rename dialogs; resetting it
    // deletes them all.
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as a child object, so it must not be deleted separately or used once the
    // window is gone.
    PdfEditorController *m_editor = nullptr;

    // An editor holding `pages` fake pages, in a shown window whose rename
    // dialog is the real one.
    void makeEditor(int pages)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 700);
        PdfEditorControllerConfig config;
        config.rasterizer = m_rasterizer;
        // The callbacks capture this copy instead of the test object, which keeps the script alive
        // for as long as the controller holds them.
        const std::shared_ptr<Script> script = m_script;
        config.dialogs.chooseSavePath = [script](QString) -> QCoro::Task<std::optional<QString>> {
            ++script->saves;
            co_return std::optional<QString>(QStringLiteral("/saved.pdf"));
        };
        config.dialogs.writePdf = [script](QString, QByteArray) -> QCoro::Task<> {
            // Looked up at each write, not when the controller is built, so the gate that counts
            // is the one in place when the save reaches this point.
            if (script->saveGate) {
                const QFuture<void> gate = script->saveGate->future();
                co_await gate;
            }
        };
        // A plain pointer, since the controller that holds the callback is itself a child of this
        // window and goes with it.
        QWidget *window = m_window.get();
        config.dialogs.renameFile = [window](QString name) { return RenameFileDialog::show(window, name); };
        m_editor = new PdfEditorController(std::move(config), m_window.get());
        // With 0 pages nothing is loaded and the editor stays empty, as the upload panel's test
        // needs. Otherwise the load has ended by the time makeEditor() returns.
        if (pages > 0)
            QVERIFY(runTask(m_editor->loadDocument(FakePdfRasterizer::fakePdf(pages))).finished);
    }

    // Lists the filters of the highlighted cards in row order. Comparing the whole list proves
    // both that the right card is lit and that no second one is.
    static QList<PdfEditorPageFilter> selectedFilters(const FilterThumbnailsRow &row)
    {
        QList<PdfEditorPageFilter> selected;
        for (const FilterThumbnailCard *card : row.cards()) {
            if (card->isSelected())
                selected.append(card->filter());
        }
        return selected;
    }

private slots:
    void init()
    {
        m_rasterizer = std::make_shared<FakePdfRasterizer>();
        m_script = std::make_shared<Script>();
    }

    void cleanup()
    {
        // Deletes the controller too. Panels and rows made on a test's stack are gone by now, so
        // none of them outlives the editor it points to.
        m_window.reset();
        m_editor = nullptr;
    }

    // ---- filter previews ----

    void filterRowDrawsOncePerPageNotPerCard()
    {
        makeEditor(3);
        FilterThumbnailsRow row(m_editor);
        QTRY_VERIFY(!row.isLoading());
        // The request count belongs to the row and the drawing count to the rasterizer; the two
        // part ways below, once the cache starts to answer.
        QCOMPARE(row.renderRequests(), 1);
        QCOMPARE(m_rasterizer->drawings, 1);
        // A 200 × 100 point page at 0.4 px per point, shared by all sixteen cards.
        QCOMPARE(row.thumbnail().size(), QSize(80, 40));
        QCOMPARE(row.cards().size(), 16);
        // Equal cache keys mean that the cards hold the very same picture data, not sixteen equal
        // copies.
        for (const FilterThumbnailCard *card : row.cards())
            QCOMPARE(card->thumbnail().cacheKey(), row.thumbnail().cacheKey());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Giving a widget a new parent hides it, hence the show() that follows. The row still
        // lives on the stack: it is destroyed at the end of the test and leaves the window's
        // children before cleanup() deletes the window.
        row.setParent(m_window.get());
        row.show();
        row.grab(); // painting every card filters in the cards, never draws again
        QCOMPARE(m_rasterizer->drawings, 1);

        // Choosing a filter moves the highlight only.
        QCOMPARE(selectedFilters(row), QList<PdfEditorPageFilter>{PdfEditorPageFilter::none});
        // Relies on the cards standing in the order of the enum's values.
        FilterThumbnailCard *sepia = row.cards().at(int(PdfEditorPageFilter::sepia));
        QTest::mouseClick(sepia, Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(m_editor->selectedFilter(), PdfEditorPageFilter::sepia);
        QCOMPARE(selectedFilters(row), QList<PdfEditorPageFilter>{PdfEditorPageFilter::sepia});
        QCOMPARE(row.renderRequests(), 1);

        // Another page is drawn once; coming back to a page asks again but
        // the editor's cache answers.
        m_editor->selectPage(1);
        // The request is counted as soon as the page changes, while the drawing count can be
        // trusted only after loading has ended.
        QCOMPARE(row.renderRequests(), 2);
        QTRY_VERIFY(!row.isLoading());
        QCOMPARE(m_rasterizer->drawings, 2);
        // A turn makes the row ask again, 2 to 3 requests, yet the drawings stay at 2 because the
        // page's picture is already cached.
        m_editor->rotateSelectedPage();
        QCOMPARE(row.renderRequests(), 3);
        QTRY_VERIFY(!row.isLoading());
        QCOMPARE(m_rasterizer->drawings, 2);
        // Filters are applied by the cards themselves, so choosing one leaves the request count at
        // 3.
        m_editor->onFilterSelected(PdfEditorPageFilter::warm);
        QCOMPARE(row.renderRequests(), 3);

        // Another PDF reuses the indices of the first one's pages.
        m_editor->selectPage(0);
        QTRY_VERIFY(!row.isLoading());
        QCOMPARE(row.renderRequests(), 4);
        QVERIFY(runTask(m_editor->loadDocument(FakePdfRasterizer::fakePdf(4))).finished);
        // The index is 0 before and after the load, so the row cannot rely on a changed index to
        // notice the new document. The fifth request and third drawing show that neither the old
        // thumbnail nor the old cache entry was reused.
        QCOMPARE(m_editor->currentIndex(), 0);
        QTRY_VERIFY(!row.isLoading());
        QCOMPARE(row.renderRequests(), 5);
        QCOMPARE(m_rasterizer->drawings, 3);
    }

    void filterRowKeepsGoingOnAPageThatCannotBeDrawn()
    {
        // Index 1 is the second page. The first one still draws, so the row has a good thumbnail
        // that must be dropped when the failing page is selected.
        m_rasterizer->unrenderable.insert(1);
        makeEditor(2);
        FilterThumbnailsRow row(m_editor);
        QTRY_VERIFY(!row.isLoading());
        QVERIFY(!row.thumbnail().isNull());
        m_editor->selectPage(1);
        QTRY_VERIFY(!row.isLoading());
        // No picture and no spinner: the cards fall back to the image symbol.
        QVERIFY(row.thumbnail().isNull());
        for (const FilterThumbnailCard *card : row.cards())
            QVERIFY(!card->isLoading());
    }

    // ---- settings panel ----

    void qualityCardsChooseTheExportQuality()
    {
        makeEditor(1);
        EditSettingsPanel panel(m_editor);
        QCOMPARE(panel.width(), EditSettingsPanel::panelWidth);
        QCOMPARE(panel.qualityCards().size(), 3);
        QCOMPARE(panel.qualityCards().at(0)->title(), QStringLiteral("Low Quality"));
        QCOMPARE(panel.qualityCards().at(2)->subtitle(), QStringLiteral("Higher Quality, Larger File Size"));
        // Low is the quality a new editor starts with; savingMakesThePanelInert() relies on this
        // as well.
        QVERIFY(panel.qualityCards().at(0)->isSelected());

        QTest::mouseClick(panel.qualityCards().at(2), Qt::LeftButton);
        QCOMPARE(m_editor->exportQuality(), PdfEditorExportQuality::high);
        QVERIFY(panel.qualityCards().at(2)->isSelected());
        QVERIFY(!panel.qualityCards().at(0)->isSelected());
    }

    void flattenPagesIsOffUntilChosen()
    {
        makeEditor(1);
        EditSettingsPanel panel(m_editor);
        QVERIFY(!panel.flattenBox()->isChecked());
        QVERIFY(!m_editor->flattenPages());
        // A check box reacts only to presses on its indicator and label, so the click goes near
        // the left edge at half height; the widget's centre could miss both.
        QTest::mouseClick(panel.flattenBox(), Qt::LeftButton, {}, QPoint(6, panel.flattenBox()->height() / 2));
        QVERIFY(m_editor->flattenPages());
        // The controller's state shows, whoever changed it.
        m_editor->setFlattenPages(false);
        QVERIFY(!panel.flattenBox()->isChecked());
        QVERIFY(panel.qualityDescription()->text().contains(QStringLiteral("pictures")));
    }

    void savingMakesThePanelInert()
    {
        makeEditor(1);
        m_script->saveGate = std::make_shared<QPromise<void>>();
        // Started but not finished, the promise leaves writePdf waiting at its co_await, so the
        // editor stays in its saving state while the checks below run.
        m_script->saveGate->start();
        m_window->show();
        auto *panel = new EditSettingsPanel(m_editor, nullptr, m_window.get());
        panel->show();
        QVERIFY(!panel->saveButton()->isSaving());

        QTest::mouseClick(panel->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(m_script->saves, 1);
        QVERIFY(m_editor->isSaving());
        QVERIFY(panel->saveButton()->isSaving());
        QVERIFY(!panel->saveButton()->isEnabled());
        QVERIFY(panel->saveButton()->spinner()->isVisible());

        // The click on the middle card must be ignored: the quality is still low, the value it had
        // before.
        QTest::mouseClick(panel->qualityCards().at(1), Qt::LeftButton);
        QCOMPARE(m_editor->exportQuality(), PdfEditorExportQuality::low);
        QVERIFY(!panel->flattenBox()->isEnabled());
        QTest::mouseClick(panel->renameButton(), Qt::LeftButton);
        QCOMPARE(RenameFileDialog::openOn(m_window.get()), nullptr);

        // The waiting write resumes through the event loop, not inside this call, so the end of
        // the save has to be waited for.
        m_script->saveGate->finish();
        QTRY_VERIFY(!m_editor->isSaving());
        QVERIFY(!panel->saveButton()->isSaving());
        QVERIFY(panel->saveButton()->isEnabled());
        QVERIFY(!panel->saveButton()->spinner()->isVisible());
    }

    // ---- rename ----

    void renameDialog_data()
    {
        // Each row types a text, ends the dialog in the named way and gives the name expected
        // afterwards. Rows that end without accepting expect "contract", the name set before the
        // dialog opened.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("expectedName");

        // Spaces go first, leaving "Annual Report.PDF"; then the ending is dropped although it is
        // in capitals, which gives "Annual Report".
        QTest::newRow("trimmed, ending dropped") << QStringLiteral("  Annual Report.PDF  ") << "rename"
                                                 << "Annual Report";
        QTest::newRow("enter key") << QStringLiteral("notes") << "enter"
                                   << "notes";
        QTest::newRow("cancel") << QStringLiteral("other") << "cancel"
                                << "contract";
        QTest::newRow("press outside") << QStringLiteral("other") << "outside"
                                       << "contract";
        QTest::newRow("escape") << QStringLiteral("other") << "escape"
                                << "contract";
    }
    void renameDialog()
    {
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(QString, expectedName);
        makeEditor(1);
        m_editor->setDisplayName(QStringLiteral("contract"));
        m_window->show();
        // The field can take the keyboard focus only in a window that is on screen, and the focus
        // is checked below.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        auto *panel = new EditSettingsPanel(m_editor, nullptr, m_window.get());
        panel->show();

        QTest::mouseClick(panel->renameButton(), Qt::LeftButton);
        // Looked up without waiting, so the dialog must be open by the time the click returns.
        RenameFileDialog *dialog = RenameFileDialog::openOn(m_window.get());
        QVERIFY(dialog);
        QCOMPARE(dialog->field()->text(), QStringLiteral("contract"));
        QTRY_VERIFY(dialog->field()->hasFocus());
        QVERIFY(dialog->card()->width() <= RenameFileDialog::maxCardWidth);
        // The dialog spans the whole window with the card inside it. That is why a press at (5, 5)
        // on the dialog itself counts as a press outside the card.
        QCOMPARE(dialog->geometry(), m_window->rect());

        dialog->field()->setText(typed);
        if (action == QLatin1String("rename"))
            QTest::mouseClick(dialog->renameButton(), Qt::LeftButton);
        else if (action == QLatin1String("enter"))
            QTest::keyClick(dialog->field(), Qt::Key_Return);
        else if (action == QLatin1String("cancel"))
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else if (action == QLatin1String("escape"))
            QTest::keyClick(dialog->field(), Qt::Key_Escape);
        else
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));

        QTRY_COMPARE(RenameFileDialog::openOn(m_window.get()), nullptr);
        // The dialog closing and the controller taking the name are separate steps, so each gets
        // its own wait.
        QTRY_COMPARE(m_editor->displayName(), expectedName);
        QCOMPARE(panel->nameLabel()->toolTip(), expectedName);
    }

    void renameDialogStaysOpenOnAnEmptyName()
    {
        makeEditor(1);
        m_window->show();
        // Turns null when the dialog is deleted, which the last check of the test waits for.
        QPointer<RenameFileDialog> dialog;
        TaskOutcome<std::optional<QString>> outcome;
        // Has to be queued before runTask(), which does not return until the dialog has ended; the
        // steps run inside its event loop. Capturing locals by reference works because they
        // outlive that call.
        QTimer::singleShot(0, this, [&] {
            dialog = RenameFileDialog::openOn(m_window.get());
            dialog->field()->setText(QStringLiteral("   "));
            QTest::mouseClick(dialog->renameButton(), Qt::LeftButton);
            QVERIFY(!dialog->isFinished());
            QVERIFY(dialog->isVisible());
            // Return must refuse a blank name just as the button does.
            QTest::keyClick(dialog->field(), Qt::Key_Return);
            QVERIFY(!dialog->isFinished());
            dialog->field()->setText(QStringLiteral(" Q3 "));
            QTest::keyClick(dialog->field(), Qt::Key_Return);
        });
        outcome = runTask(RenameFileDialog::show(m_window.get(), QStringLiteral("draft")));
        QVERIFY(outcome.finished);
        QCOMPARE(*outcome.value, std::optional<QString>(QStringLiteral("Q3")));
        // The result arrives before the dialog object is gone, so the deletion is waited for
        // separately.
        QTRY_VERIFY(!dialog);
    }

    void renameDialogEndsWhenItsWindowGoes()
    {
        makeEditor(0);
        m_window->show();
        QTimer::singleShot(0, this, [this] {
            QVERIFY(RenameFileDialog::openOn(m_window.get()));
            // Deletes the dialog while show() is still pending. The task must then end by itself
            // with no name instead of waiting forever; cleanup() later finds the window already
            // reset.
            m_window.reset();
        });
        const TaskOutcome<std::optional<QString>> outcome =
            runTask(RenameFileDialog::show(m_window.get(), QStringLiteral("draft")));
        QVERIFY(outcome.finished);
        // The outer value says that the task returned something; the optional inside it is the
        // dialog's answer, empty when no name was accepted.
        QCOMPARE(*outcome.value, std::nullopt);
    }

    // ---- chips ----

    void chipsTrackHoverAndReportTaps()
    {
        SizeOptionChip letter(QStringLiteral("Letter"), 612.0 / 792.0, false);
        SizeOptionChip original(QStringLiteral("Original"), std::nullopt, true);
        // The shape is 24 high and as wide as the ratio asks: 24 × 612 / 792 is about 18.5.
        // Without a ratio, as for "Original", it falls back to 18 × 24.
        QCOMPARE(letter.shapeSize().width(), 24 * 612.0 / 792.0);
        QCOMPARE(original.shapeSize(), QSizeF(18, 24));
        QVERIFY(letter.sizeHint().width() > original.sizeHint().width() - 20);

        FilterScopeIconChip scope(QStringLiteral("layers"), QStringLiteral("All pages"), false);
        QSignalSpy taps(&scope, &QAbstractButton::clicked);
        scope.resize(scope.sizeHint());
        QVERIFY(!scope.isHovered());
        const QColor grey = scope.contentColor();
        // Enter and leave events are sent by hand, so the result does not depend on where the real
        // pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&scope, &enter);
        QVERIFY(scope.isHovered());
        QVERIFY(scope.contentColor() != grey);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&scope, &leave);
        QVERIFY(!scope.isHovered());
        QTest::mouseClick(&scope, Qt::LeftButton);
        QCOMPARE(taps.size(), 1);
        QCOMPARE(scope.cursor().shape(), Qt::PointingHandCursor);
    }

    // ---- empty editor ----

    void emptyPanelHandsAPickedFileToTheEditor()
    {
        makeEditor(0);
        // The message object is shared by the whole process, so the spy counts only what is posted
        // from here on.
        QSignalSpy messages(&AppMessages::instance(), &AppMessages::messagePosted);
        EmptyUploadPanel panel(m_editor);
        panel.resize(1000, 700);
        panel.show();
        // At 1000 wide the card stops at its maximum; at 300 it shrinks to the panel's width less
        // a margin on each side.
        QCOMPARE(panel.card()->width(), EmptyUploadPanel::maxCardWidth);
        QCOMPARE(panel.button()->labelText(), QStringLiteral("Upload PDF"));
        panel.resize(300, 700);
        QCOMPARE(panel.card()->width(), 300 - 2 * EmptyUploadPanel::margin);

        // An empty PDF reaches the editor, which says so and stays empty.
        PickedFile empty{QStringLiteral("empty.pdf"), 0, std::nullopt, QByteArray()};
        // Calls the button's callback directly with a made-up file, so no system file dialog
        // opens.
        QVERIFY(runTask(panel.button()->config().onFileSelected(empty)).finished);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Could not read the PDF file. Please try again."));
        QVERIFY(!m_editor->hasDocument());

        const QByteArray pdf = FakePdfRasterizer::fakePdf(2);
        PickedFile file{QStringLiteral("two.pdf"), pdf.size(), std::nullopt, pdf};
        // The same panel and editor take a good file after the failed one, so the error leaves
        // nothing behind that blocks a second try.
        QVERIFY(runTask(panel.button()->config().onFileSelected(file)).finished);
        QCOMPARE(m_editor->pageCount(), 2);
    }
};

QTEST_MAIN(TestEditorSettings)
#include "tst_editor_settings.moc"
