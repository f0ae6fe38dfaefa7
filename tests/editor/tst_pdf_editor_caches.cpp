/*
 * Checks two cache layers against a fake rasterizer: one shares opened documents between callers,
 * the other keeps drawn pages and opens documents through the first. The tests mostly read the
 * fake's counters, since a hit and a miss return equal results and differ only in the work done
 * underneath. Byte budgets are passed in where eviction matters, and each test builds its own fake
 * and caches so that the counts start from zero.
 */
#include "services/pdf_editor/pdf_editor_document_cache.h"
#include "services/pdf_editor/pdf_editor_page_render_cache.h"
#include "support/fake_pdf_rasterizer.h"
#include "support/task_outcome.h"

#include <qcoro/qcorofuture.h>

#include <QtTest>

namespace {

// Waits for an opening and turns a failure into a null pointer. The future and the outcome are
// gone when this returns, so the helper leaves the caller's pointer as the only one it made;
// resetting that pointer can then really give the document back.
PdfRasterDocumentPtr opened(PdfEditorDocumentCache &cache, const QByteArray &bytes)
{
    const TaskOutcome<PdfRasterDocumentPtr> outcome =
        runTask([](QFuture<PdfRasterDocumentPtr> f) -> QCoro::Task<PdfRasterDocumentPtr> {
            // The future comes in as a parameter, not a capture, because the lambda object is
            // temporary while parameters are kept in the coroutine's own frame.
            const PdfRasterDocumentPtr document = co_await f;
            co_return PdfRasterDocumentPtr(document);
        }(cache.open(bytes)));
    return outcome.value ? *outcome.value : nullptr;
}

} // namespace

class TestPdfEditorCaches : public QObject
{
    Q_OBJECT

private slots:
    void documentsAreKeyedByTheirBuffer()
    {
        auto rasterizer = std::make_shared<FakePdfRasterizer>();
        PdfEditorDocumentCache cache(rasterizer);
        const QByteArray bytes = FakePdfRasterizer::fakePdf(3);
        const QByteArray shared = bytes;                         // the same buffer
        // Building from a pointer and a size makes a deep copy, whereas the plain copy above still
        // points at the same data.
        const QByteArray equal(bytes.constData(), bytes.size()); // the same content elsewhere

        PdfRasterDocumentPtr first = opened(cache, bytes);
        PdfRasterDocumentPtr second = opened(cache, shared);
        QVERIFY(first && second);
        // Two leases came from one opening, so the key did not depend on which QByteArray object
        // was passed.
        QCOMPARE(rasterizer->openings, 1);
        PdfRasterDocumentPtr third = opened(cache, equal);
        QCOMPARE(rasterizer->openings, 2);

        // Closing a lease leaves the document open for the other one.
        runTask([](QFuture<void> f) -> QCoro::Task<> { co_await f; }(first->close()));
        QVERIFY(first->isClosed());
        QVERIFY(!second->isClosed());
        QCOMPARE(second->pageCount(), 3);
        // One document belongs to the shared buffer, still leased through the second pointer, and
        // the other to the separate copy.
        QCOMPARE(cache.openDocumentCount(), 2);
    }

    void idleDocumentsStayWithinTheBudget_data()
    {
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<int>("reopenings");
        // The second column is the number of extra openings expected: 0 when the idle document is
        // kept, 1 when it is dropped at once.
        QTest::newRow("kept") << qint64(1024) << 0;
        QTest::newRow("no budget") << qint64(0) << 1;
    }
    void idleDocumentsStayWithinTheBudget()
    {
        QFETCH(qint64, budget);
        QFETCH(int, reopenings);
        auto rasterizer = std::make_shared<FakePdfRasterizer>();
        PdfEditorDocumentCache cache(rasterizer, budget);
        const QByteArray bytes = FakePdfRasterizer::fakePdf(2);
        PdfRasterDocumentPtr lease = opened(cache, bytes);
        lease.reset(); // returned: idle now
        // Kept gives 1 - 0 = 1 live document and no budget gives 1 - 1 = 0, checked before the
        // next opening can hide the difference.
        QCOMPARE(rasterizer->liveDocuments, 1 - reopenings);
        lease = opened(cache, bytes);
        QCOMPARE(rasterizer->openings, 1 + reopenings);
    }

    void openingsAreSharedAndFailuresForgotten()
    {
        auto rasterizer = std::make_shared<FakePdfRasterizer>();
        rasterizer->holdOpenings = true;
        PdfEditorDocumentCache cache(rasterizer);
        const QByteArray bytes = FakePdfRasterizer::fakePdf(1);
        const QFuture<PdfRasterDocumentPtr> a = cache.open(bytes);
        const QFuture<PdfRasterDocumentPtr> b = cache.open(bytes);
        // Both requests were made while the opening was held back, so the second must have joined
        // the first instead of starting its own.
        QCOMPARE(rasterizer->heldOpenings(), 1);
        rasterizer->releaseOpenings();
        QTRY_VERIFY(a.isFinished() && b.isFinished());
        QVERIFY(a.result() && b.result());

        const QByteArray broken("broken");
        // Holding has to be switched off first, since the helper below waits for the result and
        // nothing would release it.
        rasterizer->holdOpenings = false;
        QVERIFY(!opened(cache, broken));
        QVERIFY(!opened(cache, broken));
        // One shared opening plus two for the broken bytes. Both failed calls use the same buffer,
        // so a remembered failure would have left the count at 2.
        QCOMPARE(rasterizer->openings, 3); // tried again
    }

    void pagesAreDrawnOncePerResolution()
    {
        auto rasterizer = std::make_shared<FakePdfRasterizer>();
        auto documents = std::make_shared<PdfEditorDocumentCache>(rasterizer);
        PdfEditorPageRenderCache renders(documents);
        const QByteArray bytes = FakePdfRasterizer::fakePdf(2);
        QVERIFY(!renders.cached(bytes, 1, 1.5));

        const TaskOutcome<PdfEditorRenderedPage> first = runTask(renders.render(bytes, 1, 1.5));
        QVERIFY(first.value);
        // The page measures 200 x 100 points, and 1.5 pixels a point gives 300 x 150.
        QCOMPARE(first.value->image.size(), QSize(300, 150));
        QCOMPARE(first.value->pointSize, QSizeF(200, 100));
        runTask(renders.render(QByteArray(bytes), 1, 1.5)); // a copy shares the buffer
        QVERIFY(renders.cached(bytes, 1, 1.5));
        // Still one drawing after a lookup, a render and a repeated render, so looking into the
        // cache draws nothing and the repeat was a hit.
        QCOMPARE(rasterizer->drawings, 1);
        runTask(renders.render(bytes, 1, 0.25));
        QCOMPARE(rasterizer->drawings, 2);

        // The document has two pages, so index 5 is out of range and must arrive as an error of
        // the task.
        const TaskOutcome<PdfEditorRenderedPage> missing = runTask(renders.render(bytes, 5, 1.5));
        QVERIFY(missing.errorAs<PdfRasterizerError>());
    }

    void theRenderBudgetIsHonoured()
    {
        auto rasterizer = std::make_shared<FakePdfRasterizer>();
        auto documents = std::make_shared<PdfEditorDocumentCache>(rasterizer);
        // Room for one 300 × 150 picture (4 bytes a pixel) only.
        PdfEditorPageRenderCache renders(documents, 300 * 150 * 4);
        const QByteArray bytes = FakePdfRasterizer::fakePdf(2);
        runTask(renders.render(bytes, 0, 1.5));
        runTask(renders.render(bytes, 1, 1.5));
        // The second picture fills the whole 180000 bytes, so the older one had to go to make
        // room.
        QVERIFY(!renders.cached(bytes, 0, 1.5));
        QVERIFY(renders.cached(bytes, 1, 1.5));
        runTask(renders.render(bytes, 0, 1.5));
        // Pages 0 and 1 took one drawing each, and the evicted page 0 had to be drawn again.
        QCOMPARE(rasterizer->drawings, 3);
    }
};

QTEST_GUILESS_MAIN(TestPdfEditorCaches)
#include "tst_pdf_editor_caches.moc"
