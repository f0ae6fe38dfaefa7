/*
 * Exercises the editor's controller and view state without a window. Every dialog is replaced by a
 * coroutine that reads its answer from a shared script and records what it was asked, and a fake
 * rasterizer opens and draws the PDFs while counting both. A test sets the script, runs a command,
 * waits for its task when it has one, and then compares pages, selection, undo stack, signals and
 * posted messages. The undo stack's index is the main measure: a command that changes the document
 * adds one step, while a refused or idle one adds none. init() rebuilds all shared state, so no
 * test sees the steps or messages of another.
 */
#include "controllers/pdf_editor_controller.h"
#include "controllers/pdf_editor_view_state.h"
#include "core/app_messages.h"
#include "services/conversion/file_picking.h"
#include "services/conversion/file_reading.h"
#include "support/fake_pdf_rasterizer.h"
#include "support/pdf_inspect.h"
#include "support/task_outcome.h"

#include <qcoro/qcorofuture.h>

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using Tool = EditToolbarTool;

QByteArray fakePdf(int pages)
{
    return FakePdfRasterizer::fakePdf(pages);
}

// The size follows the bytes, so an empty array makes a picked file of size 0. No path is set,
// which addDocumentStartsInTheSourceFolder() uses as the case of a PDF without a source folder.
PickedFile picked(const QString &name, const QByteArray &bytes)
{
    PickedFile file;
    file.name = name;
    file.size = bytes.size();
    file.bytes = bytes;
    return file;
}

// What the scripted dialogs answer and what they were asked.
struct Script {
    // An empty optional stands for a cancelled dialog, here and in the other optional answers.
    // Only the save path starts with a value, so saving succeeds unless a test says otherwise.
    std::optional<PickedFile> pick;
    bool pickUnreadable = false;
    std::optional<QString> savePath = QStringLiteral("/chosen/place.pdf");
    bool saveFails = false;
    // The answer to "Save changes to NAME?" and the names it was asked with.
    PdfEditorSaveChangesAnswer leaveAnswer = PdfEditorSaveChangesAnswer::cancel;
    QList<QString> leaveQuestions;
    std::optional<QString> textAnswer;
    std::optional<PdfEditorSignatureImage> signature;
    std::optional<QString> renameAnswer;

    int picks = 0;
    // The folders the open-file dialog started in.
    QList<QString> pickFolders;
    int signatureDialogs = 0;
    QList<QString> textDialogs;
    // The paths the save dialog proposed.
    QList<QString> savedNames;
    QList<QByteArray> savedBytes;
    QList<QByteArray> printed;
    // While set, writing the saved file waits until it is finished.
    std::shared_ptr<QPromise<void>> saveGate;
};

// Each dialog holds the script through a shared pointer, so a test can change an answer after the
// editor was built and the next call sees it. Apart from a write held by the gate, these
// coroutines finish without suspending, which is why commands that open a dialog can often be
// checked on the very next line.
PdfEditorDialogs scriptedDialogs(const std::shared_ptr<Script> &script)
{
    PdfEditorDialogs dialogs;
    dialogs.pickPdf = [script](QString startFolder) -> QCoro::Task<std::optional<PickedFile>> {
        ++script->picks;
        script->pickFolders.append(startFolder);
        // Thrown inside the coroutine, the error reaches whoever awaits the pick. The call and its
        // start folder have been recorded by then.
        if (script->pickUnreadable)
            throw FileReadError(QStringLiteral("/gone.pdf"), QStringLiteral("missing"));
        co_return std::optional<PickedFile>(script->pick);
    };
    dialogs.chooseSavePath = [script](QString proposed) -> QCoro::Task<std::optional<QString>> {
        // The proposal is recorded before the answer is given, so a cancelled save counts here
        // too. Tests that hold the gate also use it as the sign that the save has got past the
        // path.
        script->savedNames.append(proposed);
        co_return std::optional<QString>(script->savePath);
    };
    dialogs.writePdf = [script](QString, QByteArray bytes) -> QCoro::Task<> {
        // The order matters: first the wait, then the failure, then the record. A held save has
        // written nothing yet, and a failing one leaves savedBytes empty, which the tests count as
        // no save.
        if (script->saveGate) {
            const QFuture<void> gate = script->saveGate->future();
            co_await gate;
        }
        if (script->saveFails)
            throw std::runtime_error("disk full");
        script->savedBytes.append(bytes);
    };
    dialogs.askSaveChanges = [script](QString name) -> QCoro::Task<PdfEditorSaveChangesAnswer> {
        script->leaveQuestions.append(name);
        co_return script->leaveAnswer;
    };
    dialogs.printPdf = [script](QByteArray bytes) -> QCoro::Task<> {
        script->printed.append(bytes);
        co_return;
    };
    dialogs.editText = [script](QString text) -> QCoro::Task<std::optional<QString>> {
        script->textDialogs.append(text);
        co_return std::optional<QString>(script->textAnswer);
    };
    dialogs.createSignature = [script]() -> QCoro::Task<std::optional<PdfEditorSignatureImage>> {
        ++script->signatureDialogs;
        co_return std::optional<PdfEditorSignatureImage>(script->signature);
    };
    dialogs.renameFile = [script](QString) -> QCoro::Task<std::optional<QString>> {
        co_return std::optional<QString>(script->renameAnswer);
    };
    return dialogs;
}

// The bytes and the ratio 0.4 are compared again on the placed annotation, to show that both
// travel unchanged from the dialog to the page.
const PdfEditorSignatureImage kSignature{QByteArray("\x89PNG-signature"), 0.4};

// Whether both documents hold the very same page records, in the same order.
bool sameDocument(const PdfEditorDocument &a, const PdfEditorDocument &b)
{
    // Comparing the counts first keeps the loop inside both documents, and stops a document with
    // extra pages at its end from passing as equal.
    if (a.pageCount() != b.pageCount())
        return false;
    for (int i = 0; i < a.pageCount(); ++i) {
        if (!a.isSamePage(i, b, i))
            return false;
    }
    return true;
}

using Command = std::function<void(PdfEditorController &)>;

} // namespace

// Lets the data tables carry a command as a column that QFETCH can read back. The macro has to
// stand outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(Command)

class TestPdfEditorController : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakePdfRasterizer> m_rasterizer;
    // Shared with the dialogs of the editor under test. Writing to it changes the next answer, and
    // reading it shows what was asked.
    std::shared_ptr<Script> m_script;
    std::unique_ptr<PdfEditorController> m_editor;
    std::unique_ptr<PdfEditorViewState> m_view;
    std::unique_ptr<QSignalSpy> m_messages;

    PdfEditorController &editor() { return *m_editor; }
    // The view state a screen would make for this editor.
    PdfEditorViewState &view() { return *m_view; }
    // The stack's index is the number of applied steps and its count includes the undone ones.
    // With three steps and the index at 1, this gives 1 and redoCount() gives 2.
    int undoCount() const { return m_editor->undoStack()->index(); }
    int redoCount() const { return m_editor->undoStack()->count() - m_editor->undoStack()->index(); }

    // The editor receives the script and rasterizer as they are now, so both must exist before
    // this runs. A budget of 0 keeps no document open once the pool has let go of it, which forces
    // a reopening on redo.
    std::unique_ptr<PdfEditorController> makeEditor(qint64 idleBudget = PdfEditorDocumentCache::defaultIdleBudgetBytes)
    {
        PdfEditorControllerConfig config;
        config.dialogs = scriptedDialogs(m_script);
        config.rasterizer = m_rasterizer;
        config.idleDocumentBudgetBytes = idleBudget;
        return std::make_unique<PdfEditorController>(std::move(config));
    }

    // An editor holding a PDF of `pages` pages.
    void load(int pages)
    {
        // Waits for the whole load, so a test can use the pages on its next line. Loading again
        // replaces the document: load(5) after load(1) leaves five pages, not six.
        QVERIFY(runTask(editor().loadDocument(fakePdf(pages))).finished);
        QCOMPARE(editor().pageCount(), pages);
    }

    // Each entry of the spy is the argument list of one signal, with the text as its first
    // argument. Going through as_const keeps the loop from detaching the spy's list.
    QStringList messages() const
    {
        QStringList texts;
        for (const QList<QVariant> &message : std::as_const(*m_messages))
            texts.append(message.at(0).toString());
        return texts;
    }

    // Gives an empty string when nothing was posted, so a missing message shows up as a failed
    // comparison instead of reading the last item of an empty list.
    QString lastMessage() const { return m_messages->isEmpty() ? QString() : messages().constLast(); }

    // The pages as "document:page" references, in order.
    QStringList order() const
    {
        // A loaded document has index 0 in the pool, so three untouched pages read 0:0, 0:1, 0:2.
        // Moving the first page to the end gives 0:1, 0:2, 0:0: the reference travels with the
        // page, whatever its position.
        QStringList refs;
        for (int i = 0; i < m_editor->pageCount(); ++i) {
            const PdfEditorPageRef &ref = m_editor->document().page(i).ref;
            refs.append(QStringLiteral("%1:%2").arg(ref.documentIndex).arg(ref.pageIndex));
        }
        return refs;
    }

private slots:
    void init()
    {
        // The rasterizer and the script come first because makeEditor() copies both pointers. The
        // spy listens to an application-wide object, so a new one for each test keeps earlier
        // messages out of the counts.
        m_rasterizer = std::make_shared<FakePdfRasterizer>();
        m_script = std::make_shared<Script>();
        m_editor = makeEditor();
        m_view = std::make_unique<PdfEditorViewState>(m_editor.get());
        m_messages = std::make_unique<QSignalSpy>(&AppMessages::instance(), &AppMessages::messagePosted);
    }

    void cleanup()
    {
        // The view state points at the editor and must go before it.
        m_view.reset();
        m_editor.reset();
        m_messages.reset();
    }

    // ---- loading ----

    void startOpensTheSessionInItsTool_data()
    {
        QTest::addColumn<PdfEditorToolMode>("mode");
        QTest::addColumn<Tool>("tool");
        QTest::newRow("edit") << PdfEditorToolMode::edit << Tool::move;
        QTest::newRow("crop") << PdfEditorToolMode::crop << Tool::crop;
        QTest::newRow("rotate") << PdfEditorToolMode::rotate << Tool::rotate;
        QTest::newRow("sign") << PdfEditorToolMode::sign << Tool::sign;
    }
    void startOpensTheSessionInItsTool()
    {
        QFETCH(PdfEditorToolMode, mode);
        QFETCH(Tool, tool);
        QSignalSpy reset(m_editor.get(), &PdfEditorController::documentReset);
        // The name has spaces around it and an upper-case extension, and both are gone from the
        // display name: " Report.PDF " becomes "Report".
        runTask(editor().start(PdfEditorSession{QStringLiteral(" Report.PDF "), fakePdf(3), mode}));
        QCOMPARE(editor().pageCount(), 3);
        QCOMPARE(editor().displayName(), QStringLiteral("Report"));
        QCOMPARE(editor().tools().activeTool(), tool);
        QCOMPARE(reset.size(), 1);
        QVERIFY(!editor().isLoading());
        // The signature dialog may open after the start task has ended, so this check keeps trying
        // for a while. In the other modes the expected 0 is met on the first try.
        QVERIFY(!editor().canUndo()); // loading is not an edit
        // The sign tool asks for a signature once the pages are there.
        QTRY_COMPARE(m_script->signatureDialogs, mode == PdfEditorToolMode::sign ? 1 : 0);
    }

    void failedOpeningsLeaveTheDocument_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("unreadable") << QByteArray("not a pdf");
        QTest::newRow("no pages") << fakePdf(0);
    }
    void failedOpeningsLeaveTheDocument()
    {
        // Two pages and an open crop tool are the state before the failure. The pages survive it,
        // but the tool does not: a failed opening ends in the move tool, with no undo step and no
        // busy state left behind.
        QFETCH(QByteArray, bytes);
        load(2);
        editor().enterCropMode();
        runTask(editor().onInitialPdfPicked(picked(QStringLiteral("b.pdf"), bytes)));
        QCOMPARE(editor().pageCount(), 2);
        QCOMPARE(lastMessage(), QStringLiteral("Failed to open PDF. Please try another file."));
        QCOMPARE(editor().tools().activeTool(), Tool::move);
        QVERIFY(!editor().isBusy());
        QVERIFY(!editor().canUndo());
    }

    // Empty bytes get a message about reading the file, unlike the unreadable PDF above, whose
    // message is about opening it. The two cases must stay apart.
    void emptyPickedFileIsRefused()
    {
        runTask(editor().onInitialPdfPicked(picked(QStringLiteral("a.pdf"), QByteArray())));
        QVERIFY(!editor().hasDocument());
        QCOMPARE(lastMessage(), QStringLiteral("Could not read the PDF file. Please try again."));
    }

    // ---- page operations ----

    void reorderKeepsTheSelectedPage_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("selectedAfter");
        // The target is a gap between pages, counted before the page is taken out. Of three pages,
        // 0 to 3 means behind the last one, and the page lands at index 2.
        QTest::newRow("first of three to the end") << 0 << 0 << 3 << QStringList{"0:1", "0:2", "0:0"} << 2;
        QTest::newRow("page 3 to the front, page 2 selected") << 1 << 2 << 0 << QStringList{"0:2", "0:0", "0:1"} << 2;
        QTest::newRow("page 1 past the selected page 2") << 1 << 0 << 2 << QStringList{"0:1", "0:0", "0:2"} << 0;
        // Gap 2 lies directly behind page index 1, so the order stays and neither a step nor a
        // signal may follow.
        QTest::newRow("dropped onto itself") << 0 << 1 << 2 << QStringList{"0:0", "0:1", "0:2"} << 0;
    }
    void reorderKeepsTheSelectedPage()
    {
        QFETCH(int, selected);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, order);
        QFETCH(int, selectedAfter);
        load(3);
        editor().selectPage(selected);
        QSignalSpy moved(m_editor.get(), &PdfEditorController::pageMoved);
        editor().reorderPage(from, to);
        QCOMPARE(this->order(), order);
        // The selection follows the page and not the index. With index 1 selected, moving page 0
        // to gap 2 gives 0:1, 0:0, 0:2, and the selected page now sits at index 0.
        QCOMPARE(editor().selectedIndex(), selectedAfter);
        const bool moves = order != QStringList{"0:0", "0:1", "0:2"};
        QCOMPARE(undoCount(), moves ? 1 : 0);
        QCOMPARE(moved.size(), moves ? 1 : 0);
    }

    void deleteKeepsOnePage()
    {
        // The last page is refused with a message and no step.
        load(1);
        editor().deleteSelectedPage();
        QCOMPARE(editor().pageCount(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("A PDF must have at least one page."));
        QVERIFY(!editor().canUndo());

        load(5);
        // Deleting the last of five pages leaves no index 4, so the selection falls back to 3. The
        // signal carries the first removed index and the number of pages, here 4 and 1.
        editor().selectPage(4);
        QSignalSpy removed(m_editor.get(), &PdfEditorController::pagesRemoved);
        editor().deleteSelectedPage();
        QCOMPARE(editor().pageCount(), 4);
        QCOMPARE(editor().selectedIndex(), 3);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first(), (QList<QVariant>{4, 1}));
    }

    void duplicateIsIndependent()
    {
        load(2);
        editor().enterTextMode();
        editor().onAddText();
        // The first call has no signature to place, so only the second one adds an annotation. The
        // page then holds one text and one signature for the copy to take over.
        editor().onAddSignature(); // no signature yet: nothing placed
        m_script->signature = kSignature;
        runTask(editor().createSignature());
        editor().onAddSignature();
        editor().duplicateSelectedPage();
        QCOMPARE(editor().pageCount(), 3);
        QCOMPARE(editor().selectedIndex(), 1);
        const PdfEditorDocumentPage original = editor().document().page(0);
        const PdfEditorDocumentPage copy = editor().document().page(1);
        QCOMPARE(copy.texts, original.texts);
        QCOMPARE(copy.signatures, original.signatures);

        // Moves the text on the copy to (0.1, 0.2). The source page must keep its text at x 0.5;
        // if the two pages shared their annotations, both would move.
        QList<PdfEditorTextAnnotation> moved = copy.texts;
        moved[0] = moved[0].copyWith(std::nullopt, 0.1, 0.2);
        editor().onPageTextsChanged(1, moved);
        QCOMPARE(editor().document().page(1).texts.first().x(), 0.1);
        QCOMPARE(editor().document().page(0).texts.first().x(), 0.5);
    }

    void fourRotationsAreFourEntries()
    {
        load(2);
        editor().selectPage(1);
        QSignalSpy changedPages(m_editor.get(), &PdfEditorController::pagesChanged);
        // The rotation runs 1, 2, 3, 0. The fourth turn brings the page back to where it began but
        // is still a step of its own: turns are not merged or cancelled against each other.
        for (int turn = 1; turn <= 4; ++turn) {
            editor().rotateSelectedPage();
            QCOMPARE(editor().document().page(1).rotation, turn % 4);
        }
        QCOMPARE(undoCount(), 4);
        // Each turn repaints the turned page only.
        QCOMPARE(changedPages.size(), 4);
        QCOMPARE(changedPages.last(), (QList<QVariant>{1, 1}));
        // A left turn from 0 wraps round to 3 instead of going to -1.
        editor().rotateSelectedPageLeft();
        QCOMPARE(editor().document().page(1).rotation, 3);
    }

    void blankPageIntoAnEmptyEditorAndBack()
    {
        // With no page to copy a size from, the blank page takes the original size. Unlike loading
        // a file, this is an edit: undo empties the editor again, and the selection rests at 0
        // although there is no page.
        runTask(editor().onAddBlankPage());
        QCOMPARE(editor().pageCount(), 1);
        QCOMPARE(editor().document().page(0).size, PdfEditorPageSize::original);
        QCOMPARE(editor().selectedIndex(), 0);
        editor().undo();
        QVERIFY(!editor().hasDocument());
        QCOMPARE(editor().selectedIndex(), 0);
        QVERIFY(editor().canRedo());
    }

    void blankPageTakesTheFirstPageSize()
    {
        load(2);
        // The size applies to both pages, so the blank ones must come out as letter too. Each goes
        // in behind the selected page and becomes the selection: the first lands at index 1, the
        // second at index 2.
        editor().onSizeSelected(PdfEditorPageSize::letter);
        runTask(editor().onAddBlankPage());
        runTask(editor().onAddBlankPage());
        QCOMPARE(editor().pageCount(), 4);
        QCOMPARE(editor().selectedIndex(), 2); // after the first blank page, inserted after page 1
        QCOMPARE(editor().document().page(1).size, PdfEditorPageSize::letter);
        QCOMPARE(editor().document().page(2).size, PdfEditorPageSize::letter);
        // Both blank pages come from one PDF, opened once.
        const auto &pool = editor().pool();
        QCOMPARE(pool.documentBytes(editor().document().page(1).ref.documentIndex).constData(),
                 pool.documentBytes(editor().document().page(2).ref.documentIndex).constData());
    }

    void appendTellsWhatWasAdded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("message");
        // The singular and plural wording differ, and the file name is shown as it was picked,
        // with its extension in its own case.
        QTest::newRow("one page") << "scan.pdf" << 1 << "Added 1 page from scan.pdf";
        QTest::newRow("upper-case extension") << "REPORT.PDF" << 3 << "Added 3 pages from REPORT.PDF";
    }
    void appendTellsWhatWasAdded()
    {
        QFETCH(QString, name);
        QFETCH(int, pages);
        QFETCH(QString, message);
        load(2);
        m_script->pick = picked(name, fakePdf(pages));
        QSignalSpy inserted(m_editor.get(), &PdfEditorController::pagesInserted);
        runTask(editor().onAddDocument());
        QCOMPARE(editor().pageCount(), 2 + pages);
        // The selection jumps to the first added page, which is index 2 behind the two loaded
        // ones. The signal gives that index and the number of added pages.
        QCOMPARE(editor().selectedIndex(), 2);
        QCOMPARE(lastMessage(), message);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.first(), (QList<QVariant>{2, pages}));
        editor().undo();
        QTRY_COMPARE(editor().pageCount(), 2);
        // The entry was taken before the pool grew.
        QCOMPARE(editor().pool().documentCount(), 1);
    }

    void appendFailuresChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("message");
        QTest::newRow("no pages") << "empty.pdf" << fakePdf(0) << false << "The selected PDF has no pages.";
        QTest::newRow("not a pdf inside")
            << "broken.pdf" << QByteArray("garbage") << false << "Failed to add PDF pages. Please try another file.";
        // The bytes are a good one-page PDF, so the name alone causes the refusal.
        QTest::newRow("not a pdf name") << "photo.png" << fakePdf(1) << false << "Please select a PDF file.";
        QTest::newRow("unreadable file") << "gone.pdf" << QByteArray() << true << "Could not read the selected PDF.";
    }
    void appendFailuresChangeNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, unreadable);
        QFETCH(QString, message);
        load(2);
        // Gives the history one step before the failure, so the count of 1 below shows both that
        // the failed append added nothing and that it removed nothing.
        editor().rotateSelectedPage();
        m_script->pick = picked(name, bytes);
        m_script->pickUnreadable = unreadable;
        runTask(editor().pickAndAppendPdf());
        QCOMPARE(lastMessage(), message);
        QCOMPARE(editor().pageCount(), 2);
        QCOMPARE(undoCount(), 1);
        QVERIFY(!editor().isAddingPages());
    }

    void addDocumentInAnEmptyEditorOpensIt()
    {
        // With no document open, adding one takes the opening path: the file gives the editor its
        // name, nothing can be undone, and the session store remembers the file under its full
        // name.
        m_script->pick = picked(QStringLiteral("Contract.pdf"), fakePdf(4));
        runTask(editor().onAddDocument());
        QCOMPARE(editor().pageCount(), 4);
        QCOMPARE(editor().displayName(), QStringLiteral("Contract"));
        QVERIFY(!editor().canUndo());
        QCOMPARE(PdfEditorSessionStore::instance().pendingSession()->fileName, QStringLiteral("Contract.pdf"));
    }

    // ---- history ----

    void undoRedoStacks()
    {
        // Undo and redo on an empty history must be harmless, hence the two calls before the first
        // edit. After a turn and a duplicate, two undos leave two steps to redo.
        load(3);
        QVERIFY(!editor().canUndo() && !editor().canRedo());
        editor().undo(); // nothing to undo
        editor().redo();
        QCOMPARE(editor().pageCount(), 3);

        editor().selectPage(2);
        editor().rotateSelectedPage();
        editor().duplicateSelectedPage();
        QCOMPARE(editor().pageCount(), 4);
        editor().undo();
        QCOMPARE(editor().pageCount(), 3);
        QCOMPARE(editor().document().page(2).rotation, 1);
        QVERIFY(editor().canRedo());
        editor().redo();
        QCOMPARE(editor().pageCount(), 4);
        editor().undo();
        editor().undo();
        QCOMPARE(editor().document().page(2).rotation, 0);
        QCOMPARE(redoCount(), 2);

        // The left turn replaces both undone steps, so the history then holds this one alone.
        editor().rotateSelectedPageLeft(); // a new edit empties the redo stack
        QVERIFY(!editor().canRedo());
        QCOMPARE(undoCount(), 1);
    }

    void restoreClearsTheAnnotationSelection()
    {
        // The added text is selected. Undoing the turn restores the page as it was before the
        // turn, but the selection is dropped and not brought back.
        load(1);
        editor().onAddText();
        QVERIFY(editor().tools().selectedTextId());
        editor().rotateSelectedPage();
        editor().undo();
        QVERIFY(!editor().tools().selectedTextId());
        QVERIFY(!editor().tools().selectedSignatureId());
    }

    void undoReopensAndRedrawsNothing()
    {
        load(3);
        m_script->pick = picked(QStringLiteral("more.pdf"), fakePdf(2));
        runTask(editor().onAddDocument());
        // Draws all five pages once, three from the loaded PDF and two from the added one, to fill
        // the caches. Two openings are the baseline for the checks below.
        for (int i = 0; i < 5; ++i)
            runTask(editor().renderPage(editor().document().page(i).ref, 1.5));
        const int openings = m_rasterizer->openings;
        const int drawings = m_rasterizer->drawings;
        QCOMPARE(openings, 2);

        // The turn is undone first and the append second, so the single redo brings back the
        // append with its page unturned. Drawing the same pages at the same scale must then be
        // answered without a new opening or drawing, which needs the idle budget to keep the
        // removed document.
        editor().selectPage(1);
        editor().rotateSelectedPage();
        QSignalSpy changedPages(m_editor.get(), &PdfEditorController::pagesChanged);
        editor().undo();
        QCOMPARE(changedPages.size(), 1);
        QCOMPARE(changedPages.first(), (QList<QVariant>{1, 1})); // only the turned page
        editor().undo();                                         // the append: its document is no longer in the pool
        editor().redo();                                         // and back, still open
        for (int i = 0; i < 5; ++i)
            runTask(editor().renderPage(editor().document().page(i).ref, 1.5));
        QCOMPARE(m_rasterizer->openings, openings);
        QCOMPARE(m_rasterizer->drawings, drawings);
        QCOMPARE(editor().documentOpenings(), 2);
    }

    void undoAndRedoApplyAtOnceWhileADocumentReopens()
    {
        // No idle documents kept: bringing an appended document back reopens it.
        m_editor = makeEditor(0);
        load(2);
        m_script->pick = picked(QStringLiteral("more.pdf"), fakePdf(1));
        runTask(editor().onAddDocument());
        // The append selected its page at index 2, so that is the page turned here. Two undos then
        // take back the turn and the append.
        editor().rotateSelectedPage(); // on the appended page
        editor().undo();
        editor().undo(); // the append
        QCOMPARE(editor().pageCount(), 2);

        // While openings are held, redo cannot wait for the document. Append, turn and undone turn
        // must all show at once: three pages, rotation 0 and one step left to redo.
        m_rasterizer->holdOpenings = true;
        editor().redo(); // the append is back at once; its document opens when drawn
        editor().redo();
        editor().undo();
        editor().selectPage(0);
        QCOMPARE(editor().pageCount(), 3);
        QCOMPARE(editor().document().page(2).rotation, 0);
        QCOMPARE(redoCount(), 1);
        QCOMPARE(editor().selectedIndex(), 0);
        // The drawing starts with the call and waits for the held opening. Releasing it afterwards
        // must still lead to a picture, so the reference brought back by redo is usable.
        QCoro::Task<PdfEditorRenderedPage> drawing = editor().renderPage(editor().document().page(2).ref, 1.5);
        m_rasterizer->releaseOpenings();
        m_rasterizer->holdOpenings = false;
        QVERIFY(runTask(std::move(drawing)).value.has_value());
    }

    // ---- commands on the stack ----

    void oneUndoTakesBackOnlyTheCrop_data()
    {
        QTest::addColumn<Command>("edit");
        QTest::addColumn<QString>("editLabel");
        QTest::newRow("turn, then crop") << Command([](PdfEditorController &e) { e.rotateSelectedPage(); })
                                         << QStringLiteral("Turn page 1");
        QTest::newRow("reorder, then crop")
            << Command([](PdfEditorController &e) { e.reorderPage(0, 2); }) << QStringLiteral("Move page 1");
    }
    void oneUndoTakesBackOnlyTheCrop()
    {
        QFETCH(Command, edit);
        QFETCH(QString, editLabel);
        // The edit comes first and its result is kept for comparison. Entering the crop tool and
        // narrowing the scope while no page has a crop add no steps, so the crop lies directly on
        // top of the edit.
        load(2);
        edit(editor());
        const PdfEditorDocument edited = editor().document();
        editor().enterCropMode();
        editor().onCropApplyToAllPagesChanged(false);
        editor().onCropChanged(editor().currentIndex(), PdfEditorCropRect(0.1, 0.1, 0.5, 0.5));
        // The reorder moves page 1 behind page 2 and the selection goes along, so the crop label
        // takes its number from the current index. The label of the move keeps the number the page
        // had before it.
        QCOMPARE(editor().undoStack()->undoText(), QStringLiteral("Crop page %1").arg(editor().currentIndex() + 1));
        editor().undo();
        QVERIFY(sameDocument(editor().document(), edited)); // the edit is still there
        QVERIFY(editor().canUndo());
        QCOMPARE(editor().undoStack()->undoText(), editLabel);
        editor().undo();
        QVERIFY(!editor().canUndo());
        QVERIFY(editor().document().page(0).rotation == 0 && order() == QStringList({"0:0", "0:1"}));
    }

    void everyCommandUndoesAndRedoesExactly_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("label");
        using E = PdfEditorController;
        // The tests run with index 1 selected, which is why these labels say page 2. Commands with
        // waits of their own run them inside the lambda, so each one is finished when it returns.
        QTest::newRow("turn right") << Command([](E &e) { e.rotateSelectedPage(); }) << "Turn page 2";
        QTest::newRow("turn left") << Command([](E &e) { e.rotateSelectedPageLeft(); }) << "Turn page 2";
        QTest::newRow("reorder") << Command([](E &e) { e.reorderPage(1, 3); }) << "Move page 2";
        QTest::newRow("delete") << Command([](E &e) { e.deleteSelectedPage(); }) << "Delete page 2";
        QTest::newRow("duplicate") << Command([](E &e) { e.duplicateSelectedPage(); }) << "Duplicate page 2";
        QTest::newRow("blank page") << Command([](E &e) { runTask(e.onAddBlankPage()); }) << "Add blank page";
        QTest::newRow("append a PDF") << Command([](E &e) { runTask(e.onAddDocument()); }) << "Add pages from more.pdf";
        QTest::newRow("crop all") << Command([](E &e) {
            e.enterCropMode();
            e.onCropChanged(1, PdfEditorCropRect(0, 0, 0.5, 0.5));
        }) << "Crop all pages";
        QTest::newRow("size") << Command([](E &e) { e.onSizeSelected(PdfEditorPageSize::a4); }) << "Page size A4";
        QTest::newRow("filter") << Command([](E &e) { e.onFilterSelected(PdfEditorPageFilter::sepia); })
                                << "Filter all pages";
        QTest::newRow("add text") << Command([](E &e) { e.onAddText(); }) << "Add text";
        QTest::newRow("add signature") << Command([](E &e) { e.placeSignature(0.3, 0.3); }) << "Add signature";
        // Uses the signature placed by the test before it starts counting. Five moves take x from
        // 0.25 to 0.45, and since beginDrag() opened the drag they must count as one step, like
        // any other row.
        QTest::newRow("drag a signature") << Command([](E &e) {
            QList<PdfEditorSignatureAnnotation> list = e.document().page(1).signatures;
            e.beginDrag();
            for (int step = 1; step <= 5; ++step) {
                list[0] = list[0].copyWith(std::nullopt, 0.2 + step * 0.05);
                e.onPageSignaturesChanged(1, list, false);
            }
        }) << "Move signature";
    }
    void everyCommandUndoesAndRedoesExactly()
    {
        QFETCH(Command, command);
        QFETCH(QString, label);
        load(3);
        m_script->pick = picked(QStringLiteral("more.pdf"), fakePdf(2));
        editor().selectPage(1);
        // A signature to drag, placed before the step under test.
        m_script->signature = kSignature;
        runTask(editor().createSignature());
        editor().placeSignature(0.2, 0.2);
        // Placing the signature is already a step, so the count is taken here and the command is
        // measured against it.
        const int steps = undoCount();
        const PdfEditorDocument before = editor().document();
        const int selectedBefore = editor().selectedIndex();
        const int poolBefore = editor().pool().documentCount();

        command(editor());
        QCOMPARE(undoCount(), steps + 1);
        QCOMPARE(editor().undoStack()->undoText(), label);
        const PdfEditorDocument after = editor().document();
        const int selectedAfter = editor().selectedIndex();
        // Guards against a command that records a step but changes nothing; the undo check below
        // would pass for it too.
        QVERIFY(!sameDocument(before, after));

        editor().undo();
        // This asks for the same page records, not just equal values. Selection and pool size must
        // go back as well, which matters for the blank page and the added PDF, since both bring in
        // a document.
        QVERIFY(sameDocument(editor().document(), before));
        QCOMPARE(editor().selectedIndex(), selectedBefore);
        QCOMPARE(editor().pool().documentCount(), poolBefore);
        editor().redo();
        QVERIFY(sameDocument(editor().document(), after));
        QCOMPARE(editor().selectedIndex(), selectedAfter);
        QCOMPARE(undoCount(), steps + 1);
    }

    void theHistoryJumpsToAnyStep()
    {
        // Three steps: turn page 1, duplicate it, delete the selected copy. Index 1 is the state
        // after the turn, index 0 the opened document, and index 3 runs all steps again and ends
        // with two pages, the first still turned.
        load(2);
        const PdfEditorDocument opened = editor().document();
        editor().rotateSelectedPage();
        const PdfEditorDocument turned = editor().document();
        editor().duplicateSelectedPage();
        editor().deleteSelectedPage();
        QUndoStack *stack = editor().undoStack();
        QCOMPARE(stack->count(), 3);
        QCOMPARE(stack->text(1), QStringLiteral("Duplicate page 1"));
        stack->setIndex(1); // where the History panel's second row leads
        QVERIFY(sameDocument(editor().document(), turned));
        stack->setIndex(0);
        QVERIFY(sameDocument(editor().document(), opened));
        stack->setIndex(3);
        QCOMPARE(editor().pageCount(), 2);
        QCOMPARE(editor().document().page(0).rotation, 1);
    }

    // ---- unsaved changes ----

    void savedAndUndoneBackAreClean()
    {
        // What counts is the position in the history, not the number of edits. The save marks step
        // 1 as clean; a duplicate moves to 2, one undo returns to 1 and is clean, and the next
        // goes to 0 and is modified again.
        load(2);
        QSignalSpy history(m_editor.get(), &PdfEditorController::historyChanged);
        QVERIFY(!editor().isModified());
        editor().rotateSelectedPage();
        QVERIFY(editor().isModified());
        QVERIFY(!history.isEmpty());
        runTask(editor().savePdf());
        QVERIFY(!editor().isModified());
        editor().duplicateSelectedPage();
        QVERIFY(editor().isModified());
        editor().undo(); // back to what was saved
        QVERIFY(!editor().isModified());
        editor().undo(); // before it: changed again
        QVERIFY(editor().isModified());

        // A nudge after the save never merges into the saved step.
        editor().enterTextMode();
        editor().onAddText();
        QVERIFY(editor().nudgeSelection(QPointF(0.01, 0)));
        // Nudges in a row normally merge. If one merged into the step that was just saved, the
        // index would stay the same and the change would count as saved, so a nudge after a save
        // has to start a new step.
        runTask(editor().savePdf());
        const int saved = undoCount();
        QVERIFY(editor().nudgeSelection(QPointF(0.01, 0)));
        QCOMPARE(undoCount(), saved + 1);
        QVERIFY(editor().isModified());

        // A cancelled or failed save leaves the changes unsaved.
        m_script->savePath.reset();
        runTask(editor().savePdf());
        QVERIFY(editor().isModified());
        m_script->savePath = QStringLiteral("/chosen/place.pdf");
        m_script->saveFails = true;
        runTask(editor().savePdf());
        QVERIFY(editor().isModified());
    }

    void leavingAsksOnlyWithUnsavedChanges_data()
    {
        QTest::addColumn<PdfEditorSaveChangesAnswer>("answer");
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<bool>("mayLeave");
        QTest::addColumn<int>("saves");
        using A = PdfEditorSaveChangesAnswer;
        // The last column counts files written. A failing save writes none and must keep the user
        // in the editor, while discarding writes none and lets them go.
        QTest::newRow("Save") << A::save << false << true << 1;
        QTest::newRow("Save fails") << A::save << true << false << 0;
        QTest::newRow("Don't Save") << A::discard << false << true << 0;
        QTest::newRow("Cancel") << A::cancel << false << false << 0;
    }
    void leavingAsksOnlyWithUnsavedChanges()
    {
        QFETCH(PdfEditorSaveChangesAnswer, answer);
        QFETCH(bool, saveFails);
        QFETCH(bool, mayLeave);
        QFETCH(int, saves);
        load(2);
        // Right after loading there is nothing unsaved, so leaving is allowed without the
        // question.
        QCOMPARE(runTask(editor().confirmLeave()).value, std::optional<bool>(true));
        QVERIFY(m_script->leaveQuestions.isEmpty()); // nothing to lose: not asked

        editor().setDisplayName(QStringLiteral("report"));
        editor().deleteSelectedPage();
        m_script->leaveAnswer = answer;
        m_script->saveFails = saveFails;
        QCOMPARE(runTask(editor().confirmLeave()).value, std::optional<bool>(mayLeave));
        QCOMPARE(m_script->leaveQuestions, QList<QString>{"report.pdf"});
        QCOMPARE(int(m_script->savedBytes.size()), saves);
        // Only a successful save makes the document clean. Discarding allows the leaving but does
        // not touch the document, so it still counts as modified.
        QCOMPARE(editor().isModified(), answer != PdfEditorSaveChangesAnswer::save || saveFails);
        QCOMPARE(editor().pageCount(), 1); // whatever the answer, the edit stays
    }

    // ---- view ----

    void zoomStaysInItsRange()
    {
        load(1);
        // More steps than the range holds: ten steps of 0.1 lead from 1.0 to 2.0, and five lead
        // down to 0.5. The surplus must stop at the limits.
        for (int i = 0; i < 12; ++i)
            view().zoomIn();
        QCOMPARE(view().zoom(), 2.0);
        view().zoomReset();
        for (int i = 0; i < 11; ++i)
            view().zoomOut();
        QVERIFY(qFuzzyCompare(view().zoom(), 0.5));
        view().zoomReset();

        // A positive scroll with the modifier held zooms out by one step, from 1.0 to 0.9. The
        // return value tells the caller whether the scroll was used up; false leaves it for
        // scrolling.
        QVERIFY(view().onWorkspaceScroll(100, Qt::ControlModifier));
        QVERIFY(qFuzzyCompare(view().zoom(), 0.9));
        QVERIFY(!view().onWorkspaceScroll(100, Qt::NoModifier)); // scrolls the pages instead
        QVERIFY(qFuzzyCompare(view().zoom(), 0.9));
        view().zoomReset();
        // Eight steps give 1.8, and 1.8 * 1.25 = 2.25 is cut to 2.0. The scale gesture also locks
        // the page scroll.
        for (int i = 0; i < 8; ++i)
            view().zoomIn();
        QVERIFY(view().onWorkspaceScale(1.25));
        QCOMPARE(view().zoom(), 2.0);
        QVERIFY(view().isPageScrollLocked());

        // With no document, zoom input is refused and the zoom stays at 1.0. The view is declared
        // after its editor, so it is destroyed first.
        PdfEditorController empty;
        PdfEditorViewState emptyView(&empty);
        QVERIFY(!emptyView.onWorkspaceScale(1.25));
        QVERIFY(!emptyView.onWorkspaceScroll(100, Qt::MetaModifier));
        QCOMPARE(emptyView.zoom(), 1.0);
    }

    void zoomModifierAndViewerPage()
    {
        load(6);
        // Holding the modifier locks page scrolling, and releasing it unlocks it, so a zooming
        // scroll does not move the pages as well.
        view().onKeyboardModifiersChanged(Qt::ControlModifier);
        QVERIFY(view().zoomModifierPressed());
        QVERIFY(view().isPageScrollLocked());
        view().onKeyboardModifiersChanged(Qt::NoModifier);
        QVERIFY(!view().isPageScrollLocked());

        QSignalSpy sync(m_editor.get(), &PdfEditorController::pageViewSyncRequested);
        // The viewer counts pages from 1, so 5 selects index 4. Page 9 of 6 is ignored. A change
        // coming from the editor's side does ask the viewer to follow, and that signal carries the
        // index, 3.
        editor().onViewerPageChanged(5);
        QCOMPARE(editor().selectedIndex(), 4);
        QCOMPARE(sync.size(), 0); // the view is there already
        editor().onViewerPageChanged(9);
        QCOMPARE(editor().selectedIndex(), 4);
        editor().previousPage();
        QCOMPARE(sync.last(), QList<QVariant>{3});
    }

    // ---- crop, size, filter ----

    void cropScopes()
    {
        load(3);
        const PdfEditorCropRect crop(0.1, 0.1, 0.5, 0.5);
        editor().enterCropMode();
        // The scope starts as all pages, so a crop on index 1 lands on all three. Setting the full
        // page as a crop changes nothing; removing crops is left to resetAllCrops().
        editor().onCropChanged(1, crop);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(editor().document().page(i).crop, crop);
        editor().onCropChanged(1, PdfEditorCropRect::full()); // never uncrops
        QCOMPARE(editor().document().page(1).crop, crop);

        editor().selectPage(1);
        // Narrowing the scope keeps the crop on the selected page and removes it from the others.
        // Since it changes pages, this switch is a step.
        editor().onCropApplyToAllPagesChanged(false);
        QVERIFY(!editor().tools().cropApplyToAll());
        QCOMPARE(editor().document().page(0).crop, PdfEditorCropRect::full());
        QCOMPARE(editor().document().page(1).crop, crop);
        QCOMPARE(editor().document().page(2).crop, PdfEditorCropRect::full());
        const PdfEditorCropRect other(0, 0, 0.5, 1);
        editor().onCropChanged(2, other);
        QCOMPARE(editor().document().page(2).crop, other);
        QCOMPARE(editor().document().page(1).crop, crop);

        editor().onCropApplyToAllPagesChanged(true); // the selected page's crop everywhere
        for (int i = 0; i < 3; ++i)
            QCOMPARE(editor().document().page(i).crop, crop);
        editor().resetAllCrops();
        for (int i = 0; i < 3; ++i)
            QVERIFY(editor().document().page(i).crop.isFull());
        // Each crop, and each scope switch that changed crops, is a step.
        QCOMPARE(undoCount(), 5);
        QCOMPARE(editor().undoStack()->undoText(), QStringLiteral("Reset crops"));
        editor().resetAllCrops(); // nothing left to reset: no step
        QCOMPARE(undoCount(), 5);

        // Finishing asks the view once to hand over a crop still being drawn, and then returns to
        // the move tool.
        QSignalSpy commit(m_editor.get(), &PdfEditorController::cropCommitRequested);
        editor().finishCropMode();
        QCOMPARE(commit.size(), 1);
        QCOMPARE(editor().tools().activeTool(), Tool::move);
    }

    void sizeTwiceIsOneEntry()
    {
        load(2);
        // The second choice finds the pages already in A4 and must not leave an empty step behind.
        editor().onSizeSelected(PdfEditorPageSize::a4);
        editor().onSizeSelected(PdfEditorPageSize::a4);
        QCOMPARE(undoCount(), 1);
        QCOMPARE(editor().selectedSize(), PdfEditorPageSize::a4);
        QCOMPARE(editor().document().page(1).size, PdfEditorPageSize::a4);
    }

    void filterScopes()
    {
        load(3);
        editor().onFilterSelected(PdfEditorPageFilter::sepia); // all pages
        QCOMPARE(editor().document().page(2).filter, PdfEditorPageFilter::sepia);
        editor().onFilterSelected(PdfEditorPageFilter::sepia);
        QCOMPARE(undoCount(), 1);

        // Unlike the crop scope, narrowing the filter scope leaves the pages as they are and adds
        // no step.
        editor().onFilterApplyToAllPagesChanged(false); // keeps the filters
        editor().selectPage(1);
        editor().onFilterSelected(PdfEditorPageFilter::sepia); // the page has it: nothing
        QCOMPARE(undoCount(), 1);
        editor().onFilterSelected(PdfEditorPageFilter::invert);
        QCOMPARE(undoCount(), 2);
        QCOMPARE(editor().document().page(0).filter, PdfEditorPageFilter::sepia);
        QCOMPARE(editor().document().page(1).filter, PdfEditorPageFilter::invert);
        QCOMPARE(editor().selectedFilter(), PdfEditorPageFilter::invert);

        // Widening the scope turns pages 1 and 3 from sepia to invert, so it is a step, and
        // undoing it gives them sepia back.
        editor().onFilterApplyToAllPagesChanged(true); // the selected page's filter everywhere, a step
        QCOMPARE(editor().document().page(2).filter, PdfEditorPageFilter::invert);
        QCOMPARE(undoCount(), 3);
        editor().undo();
        QCOMPARE(editor().document().page(2).filter, PdfEditorPageFilter::sepia);
    }

    // ---- texts ----

    void addTextCancelAndUndo()
    {
        load(1);
        editor().enterTextMode();
        // The text goes onto the page before the dialog opens with "Text" as its content.
        // Cancelling therefore keeps the placed text and its one step, and does not take it away
        // again.
        editor().onAddText(); // the dialog answers nothing: cancelled
        QCOMPARE(m_script->textDialogs, QList<QString>{"Text"});
        const QList<PdfEditorTextAnnotation> texts = editor().document().page(0).texts;
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts.first().text(), QStringLiteral("Text"));
        QCOMPARE(texts.first().x(), 0.5);
        QCOMPARE(editor().tools().selectedTextId(), texts.first().id());
        QCOMPARE(undoCount(), 1);
        editor().undo();
        QVERIFY(editor().document().page(0).texts.isEmpty());

        // The new words are trimmed and recorded as a second step, so one undo would restore
        // "Text" and another would remove the annotation.
        m_script->textAnswer = QStringLiteral("  Paid  ");
        editor().onAddText();
        QCOMPARE(editor().document().page(0).texts.first().text(), QStringLiteral("Paid"));
        QCOMPARE(undoCount(), 2); // the text, then its words
    }

    void sizeChipsAndTheSelectedText()
    {
        load(1);
        // With no text selected, the choice only sets the size for the next text. With one
        // selected, it changes that text and counts as a step.
        editor().onTextFontSizeSelected(PdfEditorTextFontSize::large); // no text selected
        QCOMPARE(editor().tools().textFontSize(), PdfEditorTextFontSize::large);
        QVERIFY(!editor().canUndo());
        editor().onAddText();
        QCOMPARE(editor().document().page(0).texts.first().fontSize(), PdfEditorTextFontSize::large);

        editor().onTextFontSizeSelected(PdfEditorTextFontSize::small);
        QCOMPARE(editor().document().page(0).texts.first().fontSize(), PdfEditorTextFontSize::small);
        QCOMPARE(undoCount(), 2);
        editor().onTextFontSizeSelected(PdfEditorTextFontSize::small); // no change: no entry
        QCOMPARE(undoCount(), 2);

        // The third step, after the adding and the one real size change. The selection must go
        // with the text, or it would name an item that no longer exists.
        editor().onDeleteSelectedText();
        QVERIFY(editor().document().page(0).texts.isEmpty());
        QVERIFY(!editor().tools().selectedTextId());
        QCOMPARE(undoCount(), 3);
    }

    void aDragIsOneEntry()
    {
        load(1);
        editor().onAddText();
        const int before = undoCount();
        QList<PdfEditorTextAnnotation> texts = editor().document().page(0).texts;
        // Marks the start, so the twenty moves that follow form a single step. They take x from
        // 0.5 to 0.5 + 20 * 0.01 = 0.7, and one undo goes back to 0.5 and not to the last position
        // but one.
        editor().beginDrag(); // the drag starts
        for (int step = 1; step <= 20; ++step) {
            texts[0] = texts[0].copyWith(std::nullopt, 0.5 + step * 0.01);
            editor().onPageTextsChanged(0, texts, false);
        }
        QCOMPARE(undoCount(), before + 1);
        QCOMPARE(editor().document().page(0).texts.first().x(), 0.7);
        editor().undo();
        QCOMPARE(editor().document().page(0).texts.first().x(), 0.5);
    }

    void arrowNudgesMoveTheSelectionInBursts()
    {
        load(1);
        editor().enterTextMode();
        editor().onAddText(); // at (0.5, 0.5), selected
        const int before = undoCount();
        // Three nudges in a row: one undo step; then far right, held by the margin.
        QVERIFY(editor().nudgeSelection(QPointF(0.005, 0)));
        QVERIFY(editor().nudgeSelection(QPointF(0.005, 0)));
        QVERIFY(editor().nudgeSelection(QPointF(0, -0.05)));
        QCOMPARE(undoCount(), before + 1);
        const PdfEditorTextAnnotation text = editor().document().page(0).texts.first();
        QVERIFY(qAbs(text.x() - 0.51) < 1e-9 && qAbs(text.y() - 0.45) < 1e-9);
        // Twenty more nudges would reach 1.51, but the text is held at 0.95. They join the same
        // step, so one undo takes back all twenty-three.
        for (int i = 0; i < 20; ++i)
            editor().nudgeSelection(QPointF(0.05, 0));
        QCOMPARE(editor().document().page(0).texts.first().x(), 0.95);
        QCOMPARE(undoCount(), before + 1);
        editor().undo();
        QCOMPARE(editor().document().page(0).texts.first().x(), 0.5);

        // Another item, or another step between, ends the merge; time does not.
        editor().selectText(text.id());
        QVERIFY(editor().nudgeSelection(QPointF(0.005, 0)));
        const int afterOne = undoCount();
        QCOMPARE(editor().undoStack()->undoText(), QStringLiteral("Move text"));
        // Adding the second text is one step and its nudge another, hence two more. Going back to
        // the first text cannot merge with its earlier nudge, so the count reaches three more.
        editor().onAddText(); // a second text, selected
        QVERIFY(editor().nudgeSelection(QPointF(0.005, 0)));
        QCOMPARE(undoCount(), afterOne + 2);
        editor().selectText(text.id());
        QVERIFY(editor().nudgeSelection(QPointF(0.005, 0)));
        QCOMPARE(undoCount(), afterOne + 3);

        // Nothing selected, or no tool open: the arrows are left to others.
        editor().selectText(std::nullopt);
        QVERIFY(!editor().nudgeSelection(QPointF(0.005, 0)));
        editor().exitTextMode();
        QVERIFY(!editor().nudgeSelection(QPointF(0.005, 0)));
    }

    void arrowNudgesMoveSignaturesAndCrops()
    {
        load(1);
        m_script->signature = kSignature;
        runTask(editor().createSignature());
        editor().enterSignMode();
        editor().placeSignature(0.5, 0.9);
        // From 0.9 the nudge would reach 0.95, but a signature is held at 0.92 here, a tighter
        // limit than the 0.95 a text stops at.
        QVERIFY(editor().nudgeSelection(QPointF(0, 0.05)));
        QCOMPARE(editor().document().page(0).signatures.first().y(), 0.92);
        editor().exitSignMode();

        editor().enterCropMode();
        QVERIFY(!editor().nudgeSelection(QPointF(0.05, 0))); // no crop yet
        editor().onCropChanged(0, PdfEditorCropRect(0.1, 0.1, 0.5, 0.5));
        QVERIFY(editor().nudgeSelection(QPointF(0.05, 0)));
        QVERIFY(qAbs(editor().document().page(0).crop.left() - 0.15) < 1e-9);
        // The crop keeps its width of 0.5, so its left edge can go no further than 1 - 0.5 = 0.5.
        // Moving it must push against the page edge and not shrink it.
        for (int i = 0; i < 20; ++i)
            editor().nudgeSelection(QPointF(0.05, 0));
        // Held whole inside the page.
        QVERIFY(qAbs(editor().document().page(0).crop.left() - 0.5) < 1e-9);
        QVERIFY(qAbs(editor().document().page(0).crop.width() - 0.5) < 1e-9);
    }

    // ---- signatures ----

    void signaturesNeedASignatureFirst()
    {
        load(2);
        // Entering the tool without a signature opens the dialog by itself. After the cancel there
        // is still none, so adding is refused with a message and no step.
        editor().enterSignMode(); // the dialog opens; cancelled
        QCOMPARE(m_script->signatureDialogs, 1);
        editor().onAddSignature();
        QCOMPARE(lastMessage(), QStringLiteral("Create a signature first."));
        QVERIFY(!editor().canUndo());

        m_script->signature = kSignature;
        runTask(editor().createSignature());
        QCOMPARE(lastMessage(), QStringLiteral("Signature ready. Tap the page or press Add."));
        editor().selectPage(1);
        editor().onAddSignature();
        const QList<PdfEditorSignatureAnnotation> placed = editor().document().page(1).signatures;
        QCOMPARE(placed.size(), 1);
        // A signature added without a tap goes to the fixed spot (0.5, 0.75) of the selected page.
        // Its ratio and bytes come from the dialog's answer, and it is selected at once.
        QCOMPARE(placed.first().x(), 0.5);
        QCOMPARE(placed.first().y(), 0.75);
        QCOMPARE(placed.first().aspectRatio(), 0.4);
        QCOMPARE(placed.first().imageBytes(), kSignature.bytes);
        QCOMPARE(editor().tools().selectedSignatureId(), placed.first().id());

        editor().exitSignMode();
        QVERIFY(!editor().tools().selectedSignatureId());
        editor().enterSignMode(); // a signature exists: no dialog
        // One dialog came from the first entry and one from createSignature(); entering again
        // added none.
        QCOMPARE(m_script->signatureDialogs, 2);
    }

    // ---- save and print ----

    void saveProposesTheCleanName()
    {
        load(2);
        // A slash would split the path, so the proposal has an underscore in its place.
        editor().setDisplayName(QStringLiteral("Invoice 12/2024"));
        runTask(editor().savePdf());
        QCOMPARE(m_script->savedNames, QList<QString>{"Invoice 12_2024.pdf"});
        // The message names the file written, not the proposal; the fake
        // documents stand for files whose structure cannot be read.
        QCOMPARE(lastMessage(),
                 QStringLiteral("Saved place.pdf — 2 pages could not be read and were saved as pictures."));
        QCOMPARE(PdfInspect::pageCount(m_script->savedBytes.first()), 2);
        QVERIFY(!editor().isSaving());

        // A cancelled path is no failure: it has its own message, and the saving state must end as
        // well.
        m_script->savePath.reset();
        runTask(editor().savePdf());
        QCOMPARE(lastMessage(), QStringLiteral("Save cancelled."));
        QVERIFY(!editor().isSaving());
    }

    void saveStartsInTheSourceFolder()
    {
        // Beside the source, but never on it nor on another file already there.
        QTemporaryDir letters;
        const QString source = letters.filePath(QStringLiteral("Report.pdf"));
        // The two files only have to exist. The first source lies in a folder without such files,
        // so the proposal is plainly "(edited)"; in the temporary folder that name is taken and
        // the next one is "(edited 2)".
        QFile(source).open(QIODevice::WriteOnly);
        QFile(letters.filePath(QStringLiteral("Report (edited).pdf"))).open(QIODevice::WriteOnly);
        runTask(editor().start(PdfEditorSession{QStringLiteral("Report.pdf"), fakePdf(1), PdfEditorToolMode::edit,
                                                QStringLiteral("/home/ada/letters/Report.pdf")}));
        runTask(editor().savePdf());
        QCOMPARE(m_script->savedNames, QList<QString>{"/home/ada/letters/Report (edited).pdf"});
        runTask(editor().start(
            PdfEditorSession{QStringLiteral("Report.pdf"), fakePdf(1), PdfEditorToolMode::edit, source}));
        runTask(editor().savePdf());
        QCOMPARE(m_script->savedNames.constLast(), letters.filePath(QStringLiteral("Report (edited 2).pdf")));
    }

    void addDocumentStartsInTheSourceFolder()
    {
        runTask(editor().start(PdfEditorSession{QStringLiteral("Report.pdf"), fakePdf(1), PdfEditorToolMode::edit,
                                                QStringLiteral("/home/ada/letters/Report.pdf")}));
        // The second argument of the check is the folder of the opened file without its name. The
        // added file is picked without a path and must not matter here.
        m_script->pick = picked(QStringLiteral("Annex.pdf"), fakePdf(2));
        runTask(editor().onAddDocument());
        QCOMPARE(editor().pageCount(), 3);
        QCOMPARE(m_script->pickFolders, QList<QString>{"/home/ada/letters"});

        // A PDF that came without a path (dropped bytes) leaves the folder to the dialog.
        runTask(editor().onInitialPdfPicked(picked(QStringLiteral("Dropped.pdf"), fakePdf(1))));
        runTask(editor().onAddDocument());
        QCOMPARE(m_script->pickFolders.constLast(), QString());
    }

    void theAppDialogStartsInTheFolderAskedFor()
    {
        QList<QString> seen;
        // The dialog is set application-wide, and the replacement refers to a local list. The
        // earlier one is put back before the list ends, so no later pick can reach it.
        const OpenFileDialog previous =
            setOpenFileDialog([&seen](FilePickKind, QStringList) -> QCoro::Task<std::optional<QList<PickedFile>>> {
                // The start folder is read while the dialog runs, since it is set for the length
                // of one pick. The dialog then answers as cancelled.
                seen.append(openFileDialogStartFolder());
                co_return std::optional<QList<PickedFile>>();
            });
        runTask(pickPdfWithOpenFileDialog(QStringLiteral("/home/ada/letters")));
        runTask(pickPdfWithOpenFileDialog(QString()));
        setOpenFileDialog(previous);
        QCOMPARE(seen, (QList<QString>{"/home/ada/letters", QString()}));
        QCOMPARE(openFileDialogStartFolder(), QString()); // the next pick elsewhere starts where it likes
    }

    void saveNamesThePagesLeftOut()
    {
        load(4);
        // These are indexes, while the message counts from 1: 2 and 3 become pages 3 and 4. The
        // other two pages are written as pictures, so the saved PDF has two pages. Printing
        // reports the same pages without the part about saving.
        m_rasterizer->unrenderable = {2};
        m_rasterizer->degenerate = {3};
        runTask(editor().savePdf());
        QCOMPARE(lastMessage(),
                 QStringLiteral("Saved place.pdf — 2 pages could not be read and were saved as pictures; "
                                "pages 3 and 4 could not be rendered and were left out."));
        QCOMPARE(PdfInspect::pageCount(m_script->savedBytes.first()), 2);
        runTask(editor().printPdf());
        QCOMPARE(lastMessage(), QStringLiteral("Pages 3 and 4 could not be rendered and were left out."));
    }

    void failedSaveKeepsTheDocument_data()
    {
        QTest::addColumn<bool>("writeFails");
        QTest::newRow("export fails") << false;
        QTest::newRow("write fails") << true;
    }
    void failedSaveKeepsTheDocument()
    {
        QFETCH(bool, writeFails);
        load(2);
        editor().rotateSelectedPage();
        // Both ways end in the same message but fail at different points: with every page
        // unrenderable there is nothing to write, and otherwise the finished bytes meet a failing
        // write. The turn and its step must survive both.
        if (writeFails)
            m_script->saveFails = true;
        else
            m_rasterizer->unrenderable = {0, 1}; // nothing to write
        runTask(editor().savePdf());
        QCOMPARE(lastMessage(), QStringLiteral("Failed to save PDF. Please try again."));
        QCOMPARE(editor().pageCount(), 2);
        QCOMPARE(editor().document().page(0).rotation, 1);
        QCOMPARE(undoCount(), 1);
        QVERIFY(!editor().isSaving());
    }

    void printWaitsForTheSave()
    {
        QVERIFY(!editor().canPrint()); // no pages
        runTask(editor().printPdf());
        QVERIFY(m_script->printed.isEmpty());

        load(1);
        QVERIFY(editor().canPrint());
        // The gate keeps the file from being written until finish() is called, which holds the
        // editor in its saving state for the checks between.
        m_script->saveGate = std::make_shared<QPromise<void>>();
        m_script->saveGate->start();
        // Not waited for, since it cannot end before the gate opens. The next line waits until the
        // path has been chosen.
        editor().savePdf();
        QTRY_VERIFY(!m_script->savedNames.isEmpty()); // the path is chosen, the file being written
        QVERIFY(editor().isSaving() && editor().isBusy());
        QVERIFY(!editor().canPrint());
        // Printing, turning and undoing are all refused while the save runs. Printed pages and
        // rotation stay as they were, and once the save is over the same print call goes through.
        editor().printPdf();
        editor().rotateSelectedPage(); // the overlay takes the input
        editor().undo();
        QVERIFY(m_script->printed.isEmpty());
        QCOMPARE(editor().document().page(0).rotation, 0);
        m_script->saveGate->finish();
        QTRY_VERIFY(!editor().isSaving());
        QVERIFY(editor().canPrint());
        runTask(editor().printPdf());
        QCOMPARE(m_script->printed.size(), 1);
    }

    void leavingWhileSavingSaysWhy_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::newRow("unsaved changes") << true;
        QTest::newRow("saving a copy") << false;
    }
    void leavingWhileSavingSaysWhy()
    {
        QFETCH(bool, modified);
        // Without the turn there is nothing to lose, yet leaving must still wait for the file.
        // Both rows expect the refusal with its message, and no question about saving.
        load(2);
        if (modified)
            editor().rotateSelectedPage();
        m_script->saveGate = std::make_shared<QPromise<void>>();
        m_script->saveGate->start();
        editor().savePdf();
        QTRY_VERIFY(!m_script->savedNames.isEmpty()); // the file is being written
        QCOMPARE(runTask(editor().confirmLeave()).value, std::optional<bool>(false));
        QCOMPARE(lastMessage(), QStringLiteral("Wait until saving has finished."));
        QVERIFY(m_script->leaveQuestions.isEmpty());

        m_script->saveGate->finish();
        QTRY_VERIFY(!editor().isSaving());
        // Saved: nothing is lost any more, and nothing is asked.
        QCOMPARE(runTask(editor().confirmLeave()).value, std::optional<bool>(true));
        QVERIFY(m_script->leaveQuestions.isEmpty());
    }

    void renameGoesThroughTheDisplayName()
    {
        // The typed name is cleaned like a file name at opening: spaces and extension go, whatever
        // their case. The export name then gets ".pdf" in lower case. No document is needed for
        // this.
        m_script->renameAnswer = QStringLiteral(" Minutes.PDF ");
        runTask(editor().renameDocument());
        QCOMPARE(editor().displayName(), QStringLiteral("Minutes"));
        QCOMPARE(editor().exportFileName(), QStringLiteral("Minutes.pdf"));
    }

    // ---- the screen is gone ----

    void nothingRunsAfterClose()
    {
        load(3);
        // Gives undo() something it could take back, so its silence after the closing means
        // something.
        editor().rotateSelectedPage();
        editor().close();
        const int entries = undoCount();
        QSignalSpy changes(m_editor.get(), &PdfEditorController::changed);
        // The dialogs would answer with a file and a signature if they were asked. The zero sum at
        // the end therefore shows that the commands stopped before any dialog, not that a dialog
        // was cancelled.
        m_script->pick = picked(QStringLiteral("x.pdf"), fakePdf(2));
        m_script->signature = kSignature;
        const QList<std::function<void()>> commands{
            [&] { editor().undo(); },
            [&] { editor().selectPage(2); },
            [&] { editor().reorderPage(0, 3); },
            [&] { editor().deleteSelectedPage(); },
            [&] { editor().duplicateSelectedPage(); },
            [&] { editor().rotateSelectedPage(); },
            [&] { runTask(editor().onAddBlankPage()); },
            [&] { runTask(editor().onAddDocument()); },
            [&] { view().zoomIn(); },
            [&] { editor().enterTextMode(); },
            [&] { editor().onAddText(); },
            [&] { runTask(editor().createSignature()); },
            [&] { editor().onSizeSelected(PdfEditorPageSize::a3); },
            [&] { editor().onFilterSelected(PdfEditorPageFilter::invert); },
            [&] { runTask(editor().savePdf()); },
            [&] { runTask(editor().printPdf()); },
            [&] { runTask(editor().loadDocument(fakePdf(1))); },
            [&] { editor().nextPage(); },
            [&] { runTask(editor().confirmLeave()); },
        };
        const int messagesBefore = int(m_messages->size());
        for (const auto &command : commands)
            command();
        // No change signal, step, page or message may come from any of these commands. The pages
        // stay in the closed editor; only the commands stop working.
        QCOMPARE(changes.size(), 0);
        QCOMPARE(view().zoom(), 1.0);
        QCOMPARE(editor().pageCount(), 3);
        QCOMPARE(undoCount(), entries);
        QCOMPARE(m_messages->size(), messagesBefore);
        QCOMPARE(m_script->picks + m_script->signatureDialogs + int(m_script->savedNames.size()), 0);
    }

    void aWaitEndingAfterTheScreenIsGoneDoesNothing()
    {
        m_rasterizer->holdOpenings = true;
        // The held opening leaves this load waiting. The sign mode is chosen because a load that
        // went on would also open the signature dialog, which the last check would notice.
        editor().start(PdfEditorSession{QStringLiteral("a.pdf"), fakePdf(2), PdfEditorToolMode::sign});
        QVERIFY(editor().isLoading());
        const int messagesBefore = int(m_messages->size());
        // The editor goes while its load is still waiting, and only then is the opening released.
        // The document that arrives late must be let go by the stopped load, without a message.
        m_editor.reset();
        m_rasterizer->releaseOpenings();
        // The late document reaches the stopped load, which lets it go.
        QTRY_COMPARE(m_rasterizer->liveDocuments, 0);
        QCOMPARE(m_messages->size(), messagesBefore);
        QCOMPARE(m_script->signatureDialogs, 0);
    }
};

// Needs an event loop for the waits but no window system, since dialogs and drawing are replaced.
QTEST_GUILESS_MAIN(TestPdfEditorController)
#include "tst_pdf_editor_controller.moc"
