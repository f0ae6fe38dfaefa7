/*
 * Runs the editor's turn, duplicate, delete and move commands on sets of pages and compares the
 * resulting page order, selection and undo index with expected values. A fake rasterizer and fake
 * PDFs supply the pages, and pagesOf() turns a document into short strings, so that one comparison
 * covers both order and rotation. A PdfEditorPageListModel attached to the same editor must show
 * the same pages after a command, an undo and a redo. load() has to run first in a test, since it
 * creates the editor that the model and the signal spies attach to.
 */
#include "controllers/pdf_editor_controller.h"
#include "controllers/pdf_editor_page_list_model.h"
#include "core/app_messages.h"
#include "support/fake_pdf_rasterizer.h"
#include "support/task_outcome.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

using Command = std::function<void(PdfEditorController &)>;

// The pages as "source page/turns", in order.
QStringList pagesOf(const PdfEditorDocument &document)
{
    QStringList pages;
    for (int i = 0; i < document.pageCount(); ++i)
        pages.append(QStringLiteral("%1/%2").arg(document.page(i).ref.pageIndex).arg(document.page(i).rotation));
    return pages;
}

} // namespace

// QTest::addColumn and QFETCH need the type registered, and the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Command)

// The editor's commands on a set of pages, and the page model that follows them.
class TestPdfEditorPageSetCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<PdfEditorController> m_editor;

    // Replaces the editor with a fresh one holding pages 0 to pages − 1, unturned and with an
    // empty undo history.
    void load(int pages)
    {
        PdfEditorControllerConfig config;
        config.rasterizer = std::make_shared<FakePdfRasterizer>();
        m_editor = std::make_unique<PdfEditorController>(std::move(config));
        QVERIFY(runTask(m_editor->loadDocument(FakePdfRasterizer::fakePdf(pages))).finished);
        QCOMPARE(m_editor->pageCount(), pages);
    }

private slots:
    void cleanup() { m_editor.reset(); }

    void eachCommandIsOneUndoStep_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<int>("current");
        // The set is given out of order, yet the selection comes back ascending. In this and the
        // following rows the current page is the lowest selected one.
        QTest::newRow("turn") << Command([](auto &e) {
            e.rotatePages({3, 1});
        }) << QStringList{"0/0", "1/1", "2/0", "3/1", "4/0"}
                              << QList<int>{1, 3} << 1;
        // The copies become the selection, not the originals: the copy of page 0 lands at 1, which
        // pushes page 4 to 5 and its copy to 6.
        QTest::newRow("duplicate") << Command([](auto &e) {
            e.duplicatePages({0, 4});
        }) << QStringList{"0/0", "0/0", "1/0", "2/0", "3/0", "4/0", "4/0"}
                                   << QList<int>{1, 6} << 1;
        // Nothing of the set is left to select, so the selection goes to the page now at the first
        // deleted position: source page 3, at index 1.
        QTest::newRow("delete") << Command([](auto &e) {
            e.deletePages({1, 2, 4});
        }) << QStringList{"0/0", "3/0"}
                                << QList<int>{1} << 1;
        // The target is a gap counted before the pages are taken out, so 5 means after the last of
        // five pages. The two pages end up at 5 − 2 = 3 and 4.
        QTest::newRow("move") << Command([](auto &e) {
            e.movePages({0, 1}, 5);
        }) << QStringList{"2/0", "3/0", "4/0", "0/0", "1/0"}
                              << QList<int>{3, 4} << 3;
    }
    void eachCommandIsOneUndoStep()
    {
        QFETCH(Command, command);
        QFETCH(QStringList, after);
        QFETCH(QList<int>, selection);
        QFETCH(int, current);
        load(5);
        // Local to the test, so the model is gone before cleanup() destroys the editor it points
        // to.
        PdfEditorPageListModel model(m_editor.get());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QStringList before = pagesOf(m_editor->document());
        // Created after load(), so that only the command's own signal is counted.
        QSignalSpy selected(m_editor.get(), &PdfEditorController::pagesSelected);

        command(*m_editor);
        QCOMPARE(pagesOf(m_editor->document()), after);
        // One step, however many pages the command touched.
        QCOMPARE(m_editor->undoStack()->index(), 1);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0).at(0).value<QList<int>>(), selection);
        QCOMPARE(m_editor->selectedIndex(), current);
        // The model shows what the editor holds, row for row.
        QCOMPARE(pagesOf(model.document()), after);
        QCOMPARE(model.rowCount(), after.size());

        m_editor->undo();
        QCOMPARE(pagesOf(m_editor->document()), before);
        QCOMPARE(pagesOf(model.document()), before);
        m_editor->redo();
        QCOMPARE(pagesOf(m_editor->document()), after);
    }

    void nothingToDoRecordsNothing()
    {
        load(3);
        QSignalSpy messages(&AppMessages::instance(), &AppMessages::messagePosted);
        m_editor->deletePages({0, 1, 2});
        QCOMPARE(m_editor->pageCount(), 3);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("A PDF must have at least one page."));
        // Gap 2 is directly behind page 1, so this move changes nothing. The empty set and the
        // index beyond the three pages have no effect either, and unlike the refused delete they
        // post no message.
        m_editor->movePages({1}, 2);
        m_editor->rotatePages({});
        m_editor->duplicatePages({7});
        QCOMPARE(m_editor->undoStack()->index(), 0);
        QCOMPARE(messages.size(), 1);
    }

    void modelRowsFollowPageChanges()
    {
        load(4);
        PdfEditorPageListModel model(m_editor.get());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        // The spy is already listening, so the single dataChanged expected below also shows that
        // selecting a page does not emit one.
        m_editor->selectPage(2);
        m_editor->rotateSelectedPage();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 2);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 2);
        // 4 is the gap after the last page, so page 0 goes to row 3 and the turned page 2 moves up
        // to row 1.
        m_editor->reorderPage(0, 4);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(pagesOf(model.document()), (QStringList{"1/0", "2/1", "3/0", "0/0"}));
        // The label is the row plus one, padded to two digits, so it follows the position and not
        // the source page.
        QCOMPARE(model.index(3).data().toString(), QStringLiteral("04"));
        QCOMPARE(model.index(3).data(PdfEditorPageListModel::pageNumberRole).toInt(), 4);
    }
};

QTEST_MAIN(TestPdfEditorPageSetCommands)
#include "tst_pdf_editor_page_set_commands.moc"
