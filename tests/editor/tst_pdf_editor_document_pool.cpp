/*
 * Tests the pool that keeps PDF bytes by index and opens them on request, mostly against a fake
 * rasteriser that finishes openings on command. A test adds bytes, starts one or more opens
 * without waiting, lets the fake finish the oldest one, then waits for the outcomes and checks the
 * fake's counters. Holding an opening pending is what lets a test put other calls, such as closing
 * or replacing, between its start and its end. The last test runs the pool over the QtPdf
 * rasteriser instead.
 */
#include "services/pdf_editor/pdf_editor_document_pool.h"
#include "services/pdf_render/pdf_rasterizer_qtpdf.h"

#include "support/pdf_fixtures.h"
#include "support/task_outcome.h"

#include <QPromise>
#include <QtTest>

namespace {

// A rasteriser whose openings finish only when the test says so, and that
// counts what was opened and closed.
class FakeRasterizer : public PdfRasterizer
{
public:
    struct Document : PdfRasterDocument {
        explicit Document(FakeRasterizer *owner, QByteArray bytes) : owner(owner), bytes(std::move(bytes)) {}
        // A document counts once in closes, whether close() was called or it was dropped unclosed:
        // the closed flag keeps the destructor from counting a second time.
        ~Document() override
        {
            if (!closed)
                ++owner->closes;
        }
        int pageCount() const override { return 1; }
        QSizeF pageSize(int) const override { return {10, 10}; }
        QFuture<QImage> renderPage(int, QSize, QColor) const override { return QtFuture::makeReadyFuture(QImage()); }
        QFuture<void> close() override
        {
            if (!closed)
                ++owner->closes;
            closed = true;
            return QtFuture::makeReadyFuture();
        }
        bool isClosed() const override { return closed; }
        // The destructor writes through this raw pointer, so the fake must outlive its documents.
        // The tests declare the fake before the pool and the outcomes, so C++ destroys it after
        // them.
        FakeRasterizer *owner;
        QByteArray bytes;
        bool closed = false;
    };

    QFuture<PdfRasterDocumentPtr> open(const QByteArray &bytes) override
    {
        // Both lists grow together here, which is what lets finishNext() pair a promise with its
        // bytes.
        openedBytes.append(bytes);
        // QPromise can be moved but not copied; the shared pointer makes it easy to keep in a list
        // and take out again.
        pending.append(std::make_shared<QPromise<PdfRasterDocumentPtr>>());
        pending.last()->start();
        return pending.last()->future();
    }

    // Finishes the oldest opening: a document, or the error for bytes "bad".
    void finishNext()
    {
        // There must be a pending opening: takeFirst() on an empty list is undefined.
        auto promise = pending.takeFirst();
        // openedBytes is never shortened, so the oldest unfinished opening sits just before those
        // still pending. With 3 opened and 2 pending, taking one leaves 1, and 3 - 1 - 1 = 1 picks
        // the second opening.
        const QByteArray bytes = openedBytes.at(openedBytes.size() - pending.size() - 1);
        if (bytes == "bad")
            promise->setException(std::make_exception_ptr(PdfRasterizerError(QStringLiteral("not a PDF"))));
        else
            promise->addResult(std::make_shared<Document>(this, bytes));
        promise->finish();
    }

    QList<QByteArray> openedBytes;
    QList<std::shared_ptr<QPromise<PdfRasterDocumentPtr>>> pending;
    int closes = 0;
};

// Starts a task now (tasks run eagerly) and collects it later.
template <typename T> struct Started {
    explicit Started(QCoro::Task<T> task) : outcome(std::make_shared<TaskOutcome<T>>())
    {
        run(std::move(task), outcome);
    }
    // Static, with the task and the outcome passed by value, so the coroutine frame owns what it
    // uses: the Started may go away, or its outcome be reset, before the task ends.
    static QCoro::Task<> run(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome)
    {
        try {
            outcome->value = co_await std::move(task);
        } catch (...) {
            // The Task<> returned by run() is discarded, so an exception is stored here for the
            // test to inspect.
            outcome->error = std::current_exception();
        }
        outcome->finished = true;
    }
    // Runs the event loop until the task ends or 5000 ms pass. False means a timeout; a task that
    // ended with an error still counts as settled.
    bool settle()
    {
        return QTest::qWaitFor([this] { return outcome->finished; }, 5000);
    }
    std::shared_ptr<TaskOutcome<T>> outcome;
};

} // namespace

class TestPdfEditorDocumentPool : public QObject
{
    Q_OBJECT

private slots:
    void indexesAndLazyOpening()
    {
        auto fake = std::make_shared<FakeRasterizer>();
        PdfEditorDocumentPool pool(fake);
        QCOMPARE(pool.addDocument("first"), 0);
        QCOMPARE(pool.addDocument("second"), 1);
        QVERIFY(fake->openedBytes.isEmpty()); // nothing opened on add

        // Index 1 is opened first to show that the index picks the bytes, not the order of adding.
        Started<PdfRasterDocumentPtr> open(pool.open(1));
        QCOMPARE(fake->openedBytes, QList<QByteArray>{"second"});
        fake->finishNext();
        QVERIFY(open.settle());
        QVERIFY2(!open.outcome->error, open.outcome->errorText().c_str());
        QVERIFY(pool.isOpened(1));
        QVERIFY(!pool.isOpened(0));

        // Served from the slot: no second opening.
        const auto again = runTask(pool.open(1));
        QCOMPARE(again.value, open.outcome->value);
        QCOMPARE(fake->openedBytes.size(), 1);
    }

    void requestsDuringAnOpeningShareIt()
    {
        auto fake = std::make_shared<FakeRasterizer>();
        PdfEditorDocumentPool pool(fake);
        pool.addDocument("doc");
        Started<PdfRasterDocumentPtr> thumbnail(pool.open(0));
        Started<PdfRasterDocumentPtr> pageView(pool.open(0));
        Started<PdfRasterDocumentPtr> exporter(pool.open(0));
        // Three requests are waiting by now, yet the rasteriser was asked once.
        QCOMPARE(fake->pending.size(), 1);
        fake->finishNext();
        QVERIFY(thumbnail.settle() && pageView.settle() && exporter.settle());
        QVERIFY(*thumbnail.outcome->value);
        QCOMPARE(*pageView.outcome->value, *thumbnail.outcome->value);
        QCOMPARE(*exporter.outcome->value, *thumbnail.outcome->value);
        QCOMPARE(fake->openedBytes.size(), 1);
    }

    void failureReachesEveryWaiterAndLeavesTheSlotEmpty()
    {
        auto fake = std::make_shared<FakeRasterizer>();
        PdfEditorDocumentPool pool(fake);
        pool.addDocument("bad");
        Started<PdfRasterDocumentPtr> first(pool.open(0));
        Started<PdfRasterDocumentPtr> second(pool.open(0));
        fake->finishNext();
        QVERIFY(first.settle() && second.settle());
        QVERIFY(first.outcome->errorAs<PdfRasterizerError>());
        QVERIFY(second.outcome->errorAs<PdfRasterizerError>());
        QVERIFY(!pool.isOpened(0));
        // A later request tries again.
        Started<PdfRasterDocumentPtr> retry(pool.open(0));
        // finishNext() took the failed promise away, so this one entry is the retry. Its bytes are
        // still "bad", so it fails again; the test checks just that it ends.
        QCOMPARE(fake->pending.size(), 1);
        fake->finishNext();
        QVERIFY(retry.settle());
    }

    void closeAllClosesEveryDocumentAndAllowsReopening()
    {
        auto fake = std::make_shared<FakeRasterizer>();
        PdfEditorDocumentPool pool(fake);
        pool.addDocument("a");
        pool.addDocument("b");
        pool.addDocument("c");
        // Index 1 stays unopened, so closeAll() meets an empty slot and the expected count is 2,
        // not 3.
        for (int i : {0, 2}) {
            Started<PdfRasterDocumentPtr> open(pool.open(i));
            fake->finishNext();
            QVERIFY(open.settle());
        }
        QVERIFY(runTask(pool.closeAll()).finished);
        QCOMPARE(fake->closes, 2);
        QVERIFY(!pool.isOpened(0) && !pool.isOpened(2));
        // Closing gives up the opened documents but keeps bytes and indexes, which is what makes
        // the open(0) below possible.
        QCOMPARE(pool.documentCount(), 3);

        Started<PdfRasterDocumentPtr> reopen(pool.open(0));
        QCOMPARE(fake->openedBytes.last(), QByteArray("a"));
        fake->finishNext();
        QVERIFY(reopen.settle());
        QVERIFY(pool.isOpened(0));
    }

    // An opening that finishes after closeAll must not fill the emptied slot;
    // its document is closed once the caller lets go of it.
    void openingThatEndsAfterCloseAllLeavesNothingOpen()
    {
        auto fake = std::make_shared<FakeRasterizer>();
        PdfEditorDocumentPool pool(fake);
        pool.addDocument("a");
        Started<PdfRasterDocumentPtr> late(pool.open(0));
        // closeAll() has to finish while the opening is pending. If it waited for it, it would get
        // nowhere, as the fake finishes the opening on the next line.
        QVERIFY(runTask(pool.closeAll()).finished);
        fake->finishNext();
        QVERIFY(late.settle());
        QVERIFY(*late.outcome->value);
        QVERIFY(!pool.isOpened(0));
        // The count reaches 1 here only if neither the pool nor the ended coroutine still holds
        // the document.
        late.outcome.reset();
        QCOMPARE(fake->closes, 1);
    }

    // A failed opening seen late by one of its waiters must not cancel the
    // retry another caller started meanwhile, nor touch a rebuilt pool.
    void lateFailureLeavesNewerOpeningsAlone()
    {
        auto fake = std::make_shared<FakeRasterizer>();
        PdfEditorDocumentPool pool(fake);
        pool.addDocument("bad");
        std::optional<Started<PdfRasterDocumentPtr>> retry;
        bool retried = false;
        // The coroutine reaches pool, retry and retried through the lambda's captures, so the
        // lambda has to be a named local that lives until the coroutine ends.
        auto retryOnFailure = [&]() -> QCoro::Task<> {
            try {
                co_await pool.open(0);
            } catch (const PdfRasterizerError &) {
                retried = true;
                // Opens again right inside the handler, when the second waiter may not have
                // handled the same failure yet. It is not awaited here; the outcome is collected
                // through retry.
                retry.emplace(pool.open(0));
            }
        };
        auto firstWaiter = retryOnFailure();
        Started<PdfRasterDocumentPtr> secondWaiter(pool.open(0));
        fake->finishNext();
        QVERIFY(secondWaiter.settle());
        QVERIFY(retried);
        Started<PdfRasterDocumentPtr> third(pool.open(0));
        QCOMPARE(fake->pending.size(), 1); // the retry's opening is shared, not repeated

        // Empties the pool while the retry is pending. The retry's failure, its bytes still being
        // "bad", then arrives for a slot that no longer exists.
        QVERIFY(runTask(pool.replaceFromBytes({})).finished);
        fake->finishNext();
        QVERIFY(retry->settle() && third.settle());
        QCOMPARE(pool.documentCount(), 0);
    }

    void clonesShareBytesButNoOpenedDocuments()
    {
        auto fake = std::make_shared<FakeRasterizer>();
        PdfEditorDocumentPool pool(fake);
        pool.addDocument("a");
        pool.addDocument("b");
        Started<PdfRasterDocumentPtr> open(pool.open(0));
        fake->finishNext();
        QVERIFY(open.settle());

        PdfEditorDocumentPool clone = pool.clonePool();
        QCOMPARE(clone.exportBytes(), pool.exportBytes());
        // The bytes never change, so the clone shares them (no copy per undo step).
        QCOMPARE(clone.documentBytes(0).constData(), pool.documentBytes(0).constData());
        QVERIFY(!clone.isOpened(0) && !clone.isOpened(1));
        // Opening in the clone makes its own document; the source keeps its own.
        Started<PdfRasterDocumentPtr> cloneOpen(clone.open(0));
        // The earlier finishNext() left the list empty, so this entry is the clone's own opening
        // of "a".
        QCOMPARE(fake->pending.size(), 1);
        fake->finishNext();
        QVERIFY(cloneOpen.settle());
        QVERIFY(*cloneOpen.outcome->value != *open.outcome->value);
        QVERIFY(runTask(clone.closeAll()).finished);
        QVERIFY(pool.isOpened(0));

        // Later additions stay in their pool.
        clone.addDocument("c");
        QCOMPARE(pool.documentCount(), 2);
        PdfEditorDocumentPool copy = clone;
        QCOMPARE(copy.documentCount(), 3);
    }

    void replaceFromBytesRebuildsThePool()
    {
        auto fake = std::make_shared<FakeRasterizer>();
        PdfEditorDocumentPool pool(fake);
        pool.addDocument("old");
        Started<PdfRasterDocumentPtr> open(pool.open(0));
        fake->finishNext();
        QVERIFY(open.settle());

        QVERIFY(runTask(pool.replaceFromBytes({"x", "y", "z"})).finished);
        // The local open still holds the old document, so this count comes from close() and not
        // from the destructor.
        QCOMPARE(fake->closes, 1);
        QCOMPARE(pool.exportBytes(), (QList<QByteArray>{"x", "y", "z"}));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!pool.isOpened(i));
        QCOMPARE(pool.addDocument("w"), 3);
    }

    void pendingOpenSurvivesThePool()
    {
        auto fake = std::make_shared<FakeRasterizer>();
        // Declared outside the block so that the request outlives the pool it was made on.
        std::optional<Started<PdfRasterDocumentPtr>> open;
        {
            PdfEditorDocumentPool pool(fake);
            pool.addDocument("a");
            open.emplace(pool.open(0));
        }
        fake->finishNext();
        QVERIFY(open->settle());
        open.reset();
        // A count of 1 also shows that a document was delivered, since a failed opening creates
        // none.
        QCOMPARE(fake->closes, 1);
    }

    void worksWithTheRealRasteriser()
    {
        PdfEditorDocumentPool pool(std::make_shared<PdfRasterizerQtPdf>());
        pool.addDocument(makeTestPdf({QSizeF(100, 50)}));
        pool.addDocument("not a pdf");
        const auto first = runTask(pool.open(0));
        QVERIFY(first.value && *first.value);
        QCOMPARE((*first.value)->pageSize(0), QSizeF(100, 50));
        const auto bad = runTask(pool.open(1));
        QVERIFY(bad.errorAs<PdfRasterizerError>());
        QVERIFY(!pool.isOpened(1));
        QVERIFY(runTask(pool.closeAll()).finished);
        // The test's own reference keeps the document alive after the pool lets go, so its state
        // can still be asked.
        QVERIFY((*first.value)->isClosed());
    }
};

// An application without a GUI is enough: qWaitFor() needs an event loop, but no window is shown.
QTEST_GUILESS_MAIN(TestPdfEditorDocumentPool)
#include "tst_pdf_editor_document_pool.moc"
