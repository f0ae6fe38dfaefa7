/*
 * Checks the operations that turn, duplicate, delete and move a set of pages, and the clean-up of
 * the set itself. The operation tests build a small document, apply a call to it, and read the
 * outcome back as source indexes in their new order, together with the selection and the current
 * page. An operation with nothing to do gives an empty result instead of an unchanged document.
 * Page records that an operation has no reason to touch must be carried over as the same records,
 * which isSamePage() tells apart from equal copies. The _data() functions supply the rows for the
 * test of the same name.
 */
#include "models/pdf_editor/pdf_editor_page_set.h"

#include <QtTest>

namespace {

// Pages 0 … count − 1 of one source, each showing its own source page, so a
// page's source index tells where it came from.
PdfEditorDocument documentOf(int count)
{
    QList<PdfEditorDocumentPage> pages;
    for (int i = 0; i < count; ++i) {
        PdfEditorDocumentPage page;
        page.ref = {0, i};
        pages.append(page);
    }
    return PdfEditorDocument(pages);
}

// Lists the source index at each position, so one comparison shows order, losses and repeats:
// documentOf(3) gives 0, 1, 2.
QList<int> sourcesOf(const PdfEditorDocument &document)
{
    QList<int> sources;
    for (int i = 0; i < document.pageCount(); ++i)
        sources.append(document.page(i).ref.pageIndex);
    return sources;
}

} // namespace

class TestPdfEditorPageSet : public QObject
{
    Q_OBJECT

private slots:
    void setIsSortedUniqueAndInRange()
    {
        // With five pages the valid indexes are 0 to 4, so -1 and 9 fall out and the repeated 2
        // counts once.
        QCOMPARE(pdfEditorPageSet({4, -1, 2, 2, 9, 0}, 5), (QList<int>{0, 2, 4}));
        // The count itself is the first index past the end.
        QVERIFY(pdfEditorPageSet({5}, 5).isEmpty());
    }

    void rotateTurnsOnlyTheSet()
    {
        const PdfEditorDocument before = documentOf(4);
        // The set is given out of order on purpose: the selection must come back sorted, and the
        // current page is its first entry.
        const auto result = rotatePdfEditorPages(before, {2, 0}, 1);
        QVERIFY(result);
        QCOMPARE(result->selection, (QList<int>{0, 2}));
        QCOMPARE(result->current, 0);
        QCOMPARE(result->document.page(0).rotation, 1);
        QCOMPARE(result->document.page(2).rotation, 1);
        // Untouched pages stay the very same records.
        QVERIFY(result->document.isSamePage(1, before, 1));
        QVERIFY(result->document.isSamePage(3, before, 3));
        // Anticlockwise from upright ends at three quarter turns.
        QCOMPARE(rotatePdfEditorPages(before, {1}, -1)->document.page(1).rotation, 3);
        // An empty set, or one with no index inside the document, gives no result at all.
        QVERIFY(!rotatePdfEditorPages(before, {}, 1));
        QVERIFY(!rotatePdfEditorPages(before, {7}, 1));
    }

    void duplicatePutsEachCopyAfterItsPage()
    {
        PdfEditorDocument before = documentOf(4);
        // The filter is an edit made on the page, not part of its source reference, so finding it
        // on the copy shows that the whole record was duplicated.
        before.updatePage(3, [](PdfEditorDocumentPage &page) { page.filter = PdfEditorPageFilter::sepia; });
        const auto result = duplicatePdfEditorPages(before, {3, 1});
        QVERIFY(result);
        QCOMPARE(sourcesOf(result->document), (QList<int>{0, 1, 1, 2, 3, 3}));
        // The selection names the copies, not the originals. The copy of page 1 lands at 2; the
        // copy of page 3 would land at 4, but the earlier copy pushes it to 5.
        QCOMPARE(result->selection, (QList<int>{2, 5}));
        QCOMPARE(result->current, 2);
        QCOMPARE(result->document.page(5).filter, PdfEditorPageFilter::sepia);
        // A copy is a record of its own; the originals stay the same records.
        QVERIFY(!result->document.isSamePage(5, result->document, 4));
        QVERIFY(result->document.isSamePage(4, before, 3));
        QVERIFY(result->document.isSamePage(0, before, 0));
    }

    void deleteTakesTheSetOut_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("set");
        QTest::addColumn<QList<int>>("left");
        QTest::addColumn<int>("current");
        // The current page becomes the position of the first deleted page, here 1, which now shows
        // source page 3.
        QTest::newRow("two in the middle") << 5 << QList<int>{2, 1} << QList<int>{0, 3, 4} << 1;
        QTest::newRow("scattered, repeated") << 6 << QList<int>{5, 0, 3, 3} << QList<int>{1, 2, 4} << 0;
        // The first deleted position is 3, but three pages are left, so the current page falls
        // back to the last one, 2.
        QTest::newRow("the last pages") << 5 << QList<int>{3, 4} << QList<int>{0, 1, 2} << 2;
        QTest::newRow("all but one") << 4 << QList<int>{0, 1, 3} << QList<int>{2} << 0;
        QTest::newRow("out of range ignored") << 3 << QList<int>{1, 8, -2} << QList<int>{0, 2} << 1;
    }
    void deleteTakesTheSetOut()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, set);
        QFETCH(QList<int>, left);
        QFETCH(int, current);
        const PdfEditorDocument before = documentOf(count);
        const auto result = deletePdfEditorPages(before, set);
        QVERIFY(result);
        QCOMPARE(sourcesOf(result->document), left);
        QCOMPARE(result->current, current);
        QCOMPARE(result->selection, QList<int>{current});
        for (int i = 0; i < left.size(); ++i)
            QVERIFY(result->document.isSamePage(i, before, left[i]));
    }

    void deleteKeepsAPage()
    {
        // A document can't lose its last page: a set that covers all of them is refused as a
        // whole.
        QVERIFY(!deletePdfEditorPages(documentOf(3), {0, 1, 2}));
        QVERIFY(!deletePdfEditorPages(documentOf(3), {}));
        // Three thousand pages less all but the first: one pass, nothing copied.
        QList<int> all;
        for (int i = 1; i < 3000; ++i)
            all.append(i);
        const auto result = deletePdfEditorPages(documentOf(3000), all);
        QVERIFY(result);
        QCOMPARE(sourcesOf(result->document), QList<int>{0});
    }

    void moveKeepsTheSetTogether_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("set");
        QTest::addColumn<int>("insertAt");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<QList<int>>("selection");
        // The insertion point counts gaps in the order before the move. Pages 0 and 2 both lie
        // before gap 4, so the block starts at 4 - 2 = 2.
        QTest::newRow("two down") << 5 << QList<int>{0, 2} << 4 << QList<int>{1, 3, 0, 2, 4} << QList<int>{2, 3};
        QTest::newRow("two to the front")
            << 5 << QList<int>{4, 3} << 0 << QList<int>{3, 4, 0, 1, 2} << QList<int>{0, 1};
        QTest::newRow("to the end") << 4 << QList<int>{0, 1} << 4 << QList<int>{2, 3, 0, 1} << QList<int>{2, 3};
        // Only page 0 lies before gap 2, so the block starts at 1, and page 4 is pulled forward to
        // follow page 0.
        QTest::newRow("gathered around a gap")
            << 5 << QList<int>{0, 4} << 2 << QList<int>{1, 0, 4, 2, 3} << QList<int>{1, 2};
        QTest::newRow("one page up") << 3 << QList<int>{2} << 1 << QList<int>{0, 2, 1} << QList<int>{1};
    }
    void moveKeepsTheSetTogether()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, set);
        QFETCH(int, insertAt);
        QFETCH(QList<int>, order);
        QFETCH(QList<int>, selection);
        const PdfEditorDocument before = documentOf(count);
        const auto result = movePdfEditorPages(before, set, insertAt);
        QVERIFY(result);
        QCOMPARE(sourcesOf(result->document), order);
        QCOMPARE(result->selection, selection);
        QCOMPARE(result->current, selection.first());
        for (int i = 0; i < order.size(); ++i)
            QVERIFY(result->document.isSamePage(i, before, order[i]));
    }

    void moveThatChangesNothingIsNone()
    {
        const PdfEditorDocument document = documentOf(4);
        // Dropped onto itself, just behind itself, or a block in place.
        QVERIFY(!movePdfEditorPages(document, {1}, 1));
        QVERIFY(!movePdfEditorPages(document, {1}, 2));
        // Gap 2 lies inside the block of pages 1 and 2, so the order would stay as it is.
        QVERIFY(!movePdfEditorPages(document, {1, 2}, 2));
        QVERIFY(!movePdfEditorPages(document, {2, 3}, 4));
        // Four pages have gaps 0 to 4. Gap 5 gives no result and is not taken as the end.
        QVERIFY(!movePdfEditorPages(document, {0}, 5));
        QVERIFY(!movePdfEditorPages(document, {}, 0));
    }
};

QTEST_MAIN(TestPdfEditorPageSet)
#include "tst_pdf_editor_page_set.moc"
