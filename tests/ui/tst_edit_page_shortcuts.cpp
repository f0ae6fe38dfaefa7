/*
 * Presses keys on a live editor screen and checks that each one has the effect of its command, and
 * that none has while a dialog or a text field holds the keyboard. Every test gets a new window
 * around a three-page fake document. The save and print dialogs are replaced by stubs that count
 * their calls. The table rows carry two functions, one that prepares the editor and one that
 * recognises the result, and a single test runs them around the key press.
 */
#include "controllers/pdf_editor_view_state.h"
#include "pages/edit_page/edit_page.h"
#include "support/fake_pdf_rasterizer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

namespace {

// The first binding of a standard key on this platform, as a user would press it.
QKeyCombination bindingOf(QKeySequence::StandardKey key)
{
    // Takes the first key of the first binding. The list must not be empty, so this works just for
    // standard keys the platform binds.
    return QKeySequence::keyBindings(key).constFirst()[0];
}

// Splits the combination into key and modifiers, and sends both the press and the release to the
// given widget, whether or not it has the focus.
void press(QWidget *receiver, QKeyCombination combination)
{
    QTest::keyClick(receiver, combination.key(), combination.keyboardModifiers());
}

// How often each stubbed dialog was asked for.
struct Counters {
    int saves = 0;
    int prints = 0;
};

// The screen's view state, for the rows that zoom (set up for each test).
PdfEditorViewState *g_view = nullptr;

using Setup = std::function<void(PdfEditorController &)>;
using Check = std::function<bool(PdfEditorController &, const Counters &)>;

} // namespace

// These stand outside the unnamed namespace because the macro specialises a Qt template, which has
// to happen at global scope.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Check)

// The editor screen's keyboard: each shortcut reaches its command, and none
// fires while a dialog or a text field has the keyboard.
class TestEditPageShortcuts : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakePdfRasterizer> m_rasterizer;
    // Shared with the dialog stubs, which hold their own reference, so the counters live as long
    // as any stub that could still be called.
    std::shared_ptr<Counters> m_counters;
    // Owns the page through the widget tree; m_page is just a pointer into it.
    std::unique_ptr<QWidget> m_window;
    EditPage *m_page = nullptr;

    PdfEditorController &editor() { return *m_page->controller(); }

private slots:
    // Runs before every test and before every row of a table, so no row sees the changes or the
    // undo history of another.
    void init()
    {
        m_rasterizer = std::make_shared<FakePdfRasterizer>();
        m_counters = std::make_shared<Counters>();
        PdfEditorControllerConfig config;
        config.rasterizer = m_rasterizer;
        config.dialogs = EditPage::appDialogs(nullptr); // the real "Edit text" dialog
        // A local copy for the stubs to capture by value; capturing the member would capture
        // `this` instead.
        const auto counters = m_counters;
        // Counts the call and answers with no path, as a dismissed dialog would.
        config.dialogs.chooseSavePath = [counters](QString) -> QCoro::Task<std::optional<QString>> {
            ++counters->saves;
            co_return std::nullopt;
        };
        config.dialogs.printPdf = [counters](QByteArray) -> QCoro::Task<> {
            ++counters->prints;
            co_return;
        };
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        m_page = new EditPage(PdfEditorSession{QStringLiteral("a.pdf"), FakePdfRasterizer::fakePdf(3)}, config);
        layout->addWidget(m_page);
        m_window->show();
        // The window has to be active, since QApplication::focusWidget() reports no widget of an
        // inactive one and the tests below wait on it.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // The document loads asynchronously. Without this wait the first key could reach an editor
        // that has no pages yet.
        QTRY_COMPARE(editor().pageCount(), 3);
        g_view = m_page->viewState();
    }

    // Deleting the window deletes the page as well, so m_page and g_view must not be used again
    // until the next init().
    void cleanup() { m_window.reset(); }

    // Qt calls this before init() has built a page for any row. The functions in the rows
    // therefore take the editor as an argument and read g_view when they run, not when the row is
    // made.
    void eachShortcutReachesItsCommand_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<Setup>("before");
        QTest::addColumn<Check>("happened");
        using Editor = PdfEditorController;
        const auto nothing = [](Editor &) {};
        // One turn sets the rotation to 1, and the undo has to bring it back to 0.
        QTest::newRow("undo") << bindingOf(QKeySequence::Undo) << Setup([](Editor &e) { e.rotateSelectedPage(); })
                              << Check([](Editor &e, const Counters &) { return e.document().page(0).rotation == 0; });
        QTest::newRow("redo") << bindingOf(QKeySequence::Redo) << Setup([](Editor &e) {
            e.rotateSelectedPage();
            e.undo();
        }) << Check([](Editor &e, const Counters &) { return e.document().page(0).rotation == 1; });
        // Both redo keys most editors accept, whatever the platform's own is.
        for (const QKeyCombination key : {QKeyCombination(Qt::ControlModifier, Qt::Key_Y),
                                          QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)}) {
            QTest::newRow(qPrintable(QKeySequence(key).toString())) << key << Setup([](Editor &e) {
                e.rotateSelectedPage();
                e.undo();
            }) << Check([](Editor &e, const Counters &) { return e.document().page(0).rotation == 1; });
        }
        QTest::newRow("save") << bindingOf(QKeySequence::Save) << Setup(nothing)
                              << Check([](Editor &, const Counters &c) { return c.saves == 1; });
        QTest::newRow("print") << bindingOf(QKeySequence::Print) << Setup(nothing)
                               << Check([](Editor &, const Counters &c) { return c.prints == 1; });
        QTest::newRow("zoom in") << bindingOf(QKeySequence::ZoomIn) << Setup(nothing)
                                 << Check(
                                        [](Editor &, const Counters &) { return qFuzzyCompare(g_view->zoom(), 1.1); });
        // On many layouts plus needs Shift, so Ctrl with the bare equals key has to zoom in too.
        QTest::newRow("zoom in without shift")
            << QKeyCombination(Qt::ControlModifier, Qt::Key_Equal) << Setup(nothing)
            << Check([](Editor &, const Counters &) { return qFuzzyCompare(g_view->zoom(), 1.1); });
        QTest::newRow("zoom out") << bindingOf(QKeySequence::ZoomOut) << Setup(nothing)
                                  << Check(
                                         [](Editor &, const Counters &) { return qFuzzyCompare(g_view->zoom(), 0.9); });
        // Zooms to 1.1 first; at the starting zoom of 1.0 the check would hold before any key was
        // pressed.
        QTest::newRow("zoom reset") << QKeyCombination(Qt::ControlModifier, Qt::Key_0)
                                    << Setup([](Editor &) { g_view->zoomIn(); })
                                    << Check([](Editor &, const Counters &) { return g_view->zoom() == 1.0; });
        // With no text selected, Delete removes the selected page and leaves 2 of 3.
        QTest::newRow("delete page") << bindingOf(QKeySequence::Delete) << Setup(nothing)
                                     << Check([](Editor &e, const Counters &) { return e.pageCount() == 2; });
        // With a text selected, the same key removes the text instead. The page count is checked
        // too, because deleting the page would also be wrong here.
        QTest::newRow("delete text") << bindingOf(QKeySequence::Delete) << Setup([](Editor &e) {
            e.enterTextMode();
            e.onPageTextsChanged(0, {PdfEditorTextAnnotation(QStringLiteral("t1"), QStringLiteral("Hi"), 0.5, 0.5,
                                                             PdfEditorTextFontSize::medium)});
            e.selectText(QStringLiteral("t1"));
        }) << Check([](Editor &e, const Counters &) {
            return e.pageCount() == 3 && e.document().page(0).texts.isEmpty();
        });
        QTest::newRow("next page") << bindingOf(QKeySequence::MoveToNextPage) << Setup(nothing)
                                   << Check([](Editor &e, const Counters &) { return e.selectedIndex() == 1; });
        // Starts at index 2, so one step back gives 1, which tells it apart from a jump to the
        // first page.
        QTest::newRow("previous page") << bindingOf(QKeySequence::MoveToPreviousPage)
                                       << Setup([](Editor &e) { e.selectPage(2); })
                                       << Check([](Editor &e, const Counters &) { return e.selectedIndex() == 1; });
        QTest::newRow("down") << QKeyCombination(Qt::Key_Down) << Setup(nothing)
                              << Check([](Editor &e, const Counters &) { return e.selectedIndex() == 1; });
        QTest::newRow("up") << QKeyCombination(Qt::Key_Up) << Setup([](Editor &e) { e.selectPage(2); })
                            << Check([](Editor &e, const Counters &) { return e.selectedIndex() == 1; });
        QTest::newRow("end") << QKeyCombination(Qt::Key_End) << Setup(nothing)
                             << Check([](Editor &e, const Counters &) { return e.selectedIndex() == 2; });
        QTest::newRow("home") << QKeyCombination(Qt::Key_Home) << Setup([](Editor &e) { e.selectPage(2); })
                              << Check([](Editor &e, const Counters &) { return e.selectedIndex() == 0; });
        // The arrow moves the text and not the page selection: y grows from 0.5 and the index
        // stays at 0.
        QTest::newRow("down nudges the selected text") << QKeyCombination(Qt::Key_Down) << Setup([](Editor &e) {
            e.enterTextMode();
            e.onPageTextsChanged(0, {PdfEditorTextAnnotation(QStringLiteral("t1"), QStringLiteral("Hi"), 0.5, 0.5,
                                                             PdfEditorTextFontSize::medium)});
            e.selectText(QStringLiteral("t1"));
        }) << Check([](Editor &e, const Counters &) {
            return e.selectedIndex() == 0 && e.document().page(0).texts.first().y() > 0.5;
        });
        QTest::newRow("leave the tool") << bindingOf(QKeySequence::Cancel) << Setup([](Editor &e) {
            e.enterCropMode();
        }) << Check([](Editor &e, const Counters &) { return e.tools().activeTool() == EditToolbarTool::move; });
    }
    void eachShortcutReachesItsCommand()
    {
        QFETCH(QKeyCombination, key);
        QFETCH(Setup, before);
        QFETCH(Check, happened);
        before(editor());
        // The result must not hold yet, or a key that does nothing would pass.
        QVERIFY(!happened(editor(), *m_counters));
        press(m_page, key);
        // Polls, because a command may finish through a coroutine and not within the key press.
        QTRY_VERIFY(happened(editor(), *m_counters));
    }

    void theZoomModifierFollowsTheKeys()
    {
        QTest::keyPress(m_page, Qt::Key_Control, Qt::ControlModifier);
        QVERIFY(m_page->viewState()->zoomModifierPressed());
        // The release is sent without the Control modifier, since the key is no longer down after
        // it.
        QTest::keyRelease(m_page, Qt::Key_Control, Qt::NoModifier);
        QVERIFY(!m_page->viewState()->zoomModifierPressed());
    }

    void noShortcutWhileTheTextDialogHasTheKeyboard()
    {
        editor().enterTextMode();
        editor().onAddText(); // opens "Edit text"
        QWidget *dialog = nullptr;
        // Assigns within the polled expression, so the pointer is set by the same check that ends
        // the wait.
        QTRY_VERIFY((dialog = QApplication::activeModalWidget()) != nullptr);
        QCOMPARE(dialog->objectName(), QStringLiteral("editTextDialog"));
        auto *field = dialog->findChild<QPlainTextEdit *>(QStringLiteral("editTextField"));
        QVERIFY(field);
        QTRY_COMPARE(QApplication::focusWidget(), field);
        // Taken after the dialog has opened, so the steps made by adding the text are already
        // counted and a later change comes from a key.
        const int entries = editor().undoStack()->index();

        for (const QKeyCombination key :
             {bindingOf(QKeySequence::Undo), bindingOf(QKeySequence::Save), bindingOf(QKeySequence::ZoomIn),
              bindingOf(QKeySequence::Delete), bindingOf(QKeySequence::MoveToNextPage)}) {
            press(field, key);
            // Even a key sent to the page itself is refused while the dialog is up.
            press(m_page, key);
        }
        // One check for each way a key could leak: undo moves the index, delete removes the text
        // or the page, zoom in gives 1.1, next page selects index 1 and save raises the counter.
        QCOMPARE(editor().undoStack()->index(), entries);
        QCOMPARE(editor().document().page(0).texts.size(), 1);
        QCOMPARE(m_page->viewState()->zoom(), 1.0);
        QCOMPARE(editor().selectedIndex(), 0);
        QCOMPARE(m_counters->saves, 0);

        QTest::keyClick(field, Qt::Key_Escape); // cancels the dialog
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The keys may have edited the field, but cancelling drops that and the page keeps the
        // text it was created with.
        QCOMPARE(editor().document().page(0).texts.first().text(), QStringLiteral("Text"));
    }

    void noShortcutInATextFieldOfThePage()
    {
        auto *field = new QLineEdit(m_page);
        // A child added to a window that is already visible stays hidden until it is shown, and a
        // hidden widget cannot take the focus.
        field->show();
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        // Gives undo something to revert: if the key got through to the page, the rotation would
        // fall back to 0.
        editor().rotateSelectedPage();
        press(field, bindingOf(QKeySequence::Undo));
        press(field, bindingOf(QKeySequence::MoveToNextPage));
        QCOMPARE(editor().document().page(0).rotation, 1);
        QCOMPARE(editor().selectedIndex(), 0);
    }
};

QTEST_MAIN(TestEditPageShortcuts)
#include "tst_edit_page_shortcuts.moc"
