#include "services/pdf_editor/pdf_editor_render_scheduler.h"

#include <QPromise>
#include <QtTest>

#include <qcoro/qcorofuture.h>

#include <memory>

namespace {

// Drawings that end when the test says so, recorded in the order they started.
struct HeldRenders {
    struct Held {
        int pageIndex;
        std::shared_ptr<QPromise<PdfEditorRenderedPage>> promise;
    };
    QList<Held> held;

    PdfEditorRenderScheduler::Render render()
    {
        return [this](PdfEditorPageRef ref, double) -> QCoro::Task<PdfEditorRenderedPage> {
            auto promise = std::make_shared<QPromise<PdfEditorRenderedPage>>();
            promise->start();
            held.append({ref.pageIndex, promise});
            QFuture<PdfEditorRenderedPage> future = promise->future();
            const PdfEditorRenderedPage page = co_await future;
            co_return PdfEditorRenderedPage(page);
        };
    }

    QList<int> started() const
    {
        QList<int> pages;
        for (const Held &h : held)
            pages << h.pageIndex;
        return pages;
    }

    // Ends drawing `n` (in start order): with a picture, or failing.
    void finish(int n, bool drawn = true)
    {
        const auto &promise = held[n].promise;
        if (drawn) {
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::white);
            promise->addResult(PdfEditorRenderedPage{image, QSizeF(4, 4)});
        } else {
            promise->setException(std::make_exception_ptr(std::runtime_error("cannot draw")));
        }
        promise->finish();
    }
};

} // namespace

// The order in which the editor's views get their pages drawn.
class TestPdfEditorRenderScheduler : public QObject
{
    Q_OBJECT

private slots:
    // One at a time, the newest waiting request first; cancelled requests are
    // never drawn and never answered.
    void newestFirstAndCancelledDropped()
    {
        HeldRenders renders;
        PdfEditorRenderScheduler scheduler(renders.render(), 1);
        QList<int> answered;
        const auto ask = [&](int page) {
            return scheduler.request({0, page}, 1.0, [&answered, page](auto result) {
                QVERIFY(result.has_value());
                answered << page;
            });
        };
        ask(0);
        ask(1);
        const PdfEditorRenderScheduler::Ticket scrolledAway = ask(2);
        ask(3);
        QCOMPARE(renders.started(), QList<int>{0});
        QCOMPARE(scheduler.waiting(), 3);
        scheduler.cancel(scrolledAway);

        renders.finish(0);
        QTRY_COMPARE(renders.started(), (QList<int>{0, 3}));
        renders.finish(1);
        QTRY_COMPARE(renders.started(), (QList<int>{0, 3, 1}));
        renders.finish(2);
        QTRY_COMPARE(answered, (QList<int>{0, 3, 1}));
        QCOMPARE(scheduler.waiting(), 0);
        QCOMPARE(scheduler.running(), 0);
    }

    // Paused (a file dialog is open), nothing new starts; the running drawing
    // ends, and the waiting ones start once it resumes.
    void pausedStartsNothing()
    {
        HeldRenders renders;
        PdfEditorRenderScheduler scheduler(renders.render(), 1);
        int answered = 0;
        const auto ask = [&](int page) { scheduler.request({0, page}, 1.0, [&answered](auto) { ++answered; }); };
        ask(0);
        scheduler.setPaused(true);
        ask(1);
        ask(2);
        renders.finish(0);
        QTRY_COMPARE(answered, 1);
        QCOMPARE(renders.started(), QList<int>{0});
        QCOMPARE(scheduler.waiting(), 2);
        scheduler.setPaused(false);
        QCOMPARE(renders.started(), (QList<int>{0, 2}));
        // What waited through the pause is answered too, once drawn.
        renders.finish(1);
        QTRY_COMPARE(renders.started(), (QList<int>{0, 2, 1}));
        renders.finish(2);
        QTRY_COMPARE(answered, 3);
    }

    // A request cancelled while it is drawn is not answered, and the next one starts.
    void cancelledWhileDrawing()
    {
        HeldRenders renders;
        PdfEditorRenderScheduler scheduler(renders.render(), 1);
        bool firstAnswered = false;
        bool secondAnswered = false;
        const auto first = scheduler.request({0, 0}, 1.0, [&](auto) { firstAnswered = true; });
        scheduler.request({0, 1}, 1.0, [&](auto) { secondAnswered = true; });
        scheduler.cancel(first);
        renders.finish(0);
        QTRY_COMPARE(renders.started().size(), 2);
        renders.finish(1);
        QTRY_VERIFY(secondAnswered);
        QVERIFY(!firstAnswered);
    }

    // A failed drawing is answered with nothing (the view shows its failure mark).
    void failureIsAnsweredAsNothing()
    {
        HeldRenders renders;
        PdfEditorRenderScheduler scheduler(renders.render(), 2);
        std::optional<bool> drawn;
        scheduler.request({0, 0}, 1.0, [&](auto result) { drawn = result.has_value(); });
        scheduler.request({0, 1}, 1.0, [](auto) {});
        QCOMPARE(renders.started().size(), 2); // two may run at once
        renders.finish(0, false);
        QTRY_VERIFY(drawn.has_value());
        QVERIFY(!*drawn);
        renders.finish(1);
    }
};

QTEST_GUILESS_MAIN(TestPdfEditorRenderScheduler)
#include "tst_pdf_editor_render_scheduler.moc"
