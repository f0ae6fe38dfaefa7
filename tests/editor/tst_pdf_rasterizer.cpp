/*
 * The tests drive a PDF rasterizer through its futures: they open a document built in memory, wait
 * for the result, and compare sizes, pixels or an error message. Failures of opening and rendering
 * travel inside the future as PdfRasterizerError, which a small helper turns into a string, while
 * a bad index given to pageSize() throws at the call itself. The two deadline tests need no PDF:
 * they feed ready or hand-held image futures to withRenderDeadline(). The last test uses the
 * shared default rasterizer, and the other PDF tests make their own.
 */
#include "services/pdf_render/pdf_rasterizer_qtpdf.h"

#include "support/pdf_fixtures.h"

#include <QtTest>

namespace {

// An empty string means that the future ended without an error, so callers expecting a failure
// assert that the result is not empty. Only PdfRasterizerError is caught; an exception of another
// type leaves this helper and fails the test in a different way.
template <typename T> QString failureOf(QFuture<T> future)
{
    try {
        future.waitForFinished();
        // A QFuture<void> has no result() to fetch, so this branch has to vanish at compile time.
        // Waiting already rethrows an exception stored in the future.
        if constexpr (!std::is_void_v<T>)
            future.result();
    } catch (const PdfRasterizerError &error) {
        return error.message();
    }
    return {};
}

} // namespace

// Runs under a QCoreApplication on purpose: the local conversion service
// renders pages without any GUI.
class TestPdfRasterizer : public QObject
{
    Q_OBJECT

private slots:
    void aRenderPastItsDeadlineIsNotDrawable()
    {
        // A render that never ends (as in a renderer caught in a loop).
        QPromise<QImage> hanging;
        // Started and left unfinished, the promise keeps its future running until the end of this
        // test.
        hanging.start();
        QElapsedTimer clock;
        clock.start();
        QFuture<QImage> bounded = withRenderDeadline(hanging.future(), std::chrono::milliseconds(200));
        bounded.waitForFinished();
        // The deadline answers with a null image, not with an exception, so result() can be called
        // here without a try block.
        QVERIFY(bounded.result().isNull());
        // The lower bound shows that the answer did not come at once, with 10 ms of slack for
        // timer precision. The upper one is generous for a busy machine, yet still proves that the
        // wait ended.
        QVERIFY2(clock.elapsed() >= 190 && clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));

        // One that ends in time keeps its picture, or its error.
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QCOMPARE(withRenderDeadline(QtFuture::makeReadyFuture(picture), std::chrono::seconds(5)).result(), picture);
        QPromise<QImage> failing;
        failing.start();
        // The exception has to be stored before finish(), since a finished promise accepts no
        // further outcome.
        failing.setException(std::make_exception_ptr(PdfRasterizerError(QStringLiteral("The page does not exist."))));
        failing.finish();
        QCOMPARE(failureOf(withRenderDeadline(failing.future(), std::chrono::seconds(5))),
                 QStringLiteral("The page does not exist."));
        // The render ends only now, long after its bounded future was answered with the null
        // image.
        hanging.finish();
    }

    void aFinishedRenderIsNotKeptUntilItsDeadline()
    {
        // Once its caller lets go of it, nothing else holds the picture.
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        {
            // An hour cannot pass during the test, so a copy of the picture kept until the
            // deadline would still exist at the check below.
            QFuture<QImage> bounded = withRenderDeadline(QtFuture::makeReadyFuture(picture), std::chrono::hours(1));
            QCOMPARE(bounded.result(), picture);
        }
        // QImage shares its pixels between copies, and isDetached() holds only while this is the
        // sole reference. The inner block has to end first, because the bounded future holds a
        // copy of its own.
        QVERIFY(picture.isDetached());
    }

    void opensAndReportsPageSizes()
    {
        PdfRasterizerQtPdf rasterizer;
        const auto document = rasterizer.open(makeTestPdf({QSizeF(200, 100), QSizeF(595.28, 841.89)})).result();
        QVERIFY(document);
        QCOMPARE(document->pageCount(), 2);
        QCOMPARE(document->pageSize(0), QSizeF(200, 100));
        QVERIFY(qAbs(document->pageSize(1).width() - 595.28) < 0.01);
        QVERIFY(qAbs(document->pageSize(1).height() - 841.89) < 0.01);
        // Sizes round to the nearest pixel: 595.28 by 841.89 gives 595 by 842, and a quarter of
        // it, 148.82 by 210.47, gives 149 by 210. A side of 0.2 would round to 0 and is raised to
        // 1, so that there is an image to render into.
        QCOMPARE(pdfRenderPixelSize(document->pageSize(1)), QSize(595, 842));
        QCOMPARE(pdfRenderPixelSize(document->pageSize(1), 0.25), QSize(149, 210));
        QCOMPARE(pdfRenderPixelSize(QSizeF(0.2, 0.2)), QSize(1, 1));
    }

    // The page's unpainted half must come out in the background colour, not
    // transparent (a JPEG of transparency is black).
    void rendersOverTheBackground()
    {
        PdfRasterizerQtPdf rasterizer;
        const auto document = rasterizer.open(makeTestPdf({QSizeF(200, 100)}, QColor(0, 0, 255))).result();
        const QImage white = document->renderPage(0, QSize(200, 100)).result();
        QCOMPARE(white.size(), QSize(200, 100));
        QVERIFY(!white.hasAlphaChannel());
        // The fixture paints the left half of the page, so x = 50 lies in the blue and x = 150 in
        // the bare half. With no colour passed, the background is white.
        QCOMPARE(white.pixelColor(50, 50), QColor(0, 0, 255));
        QCOMPARE(white.pixelColor(150, 50), QColor(255, 255, 255));

        // The page is drawn at half size here: pixel (80, 25) stands for the page point (160, 50),
        // again in the unpainted half.
        const QImage grey = document->renderPage(0, QSize(100, 50), QColor(128, 128, 128)).result();
        QCOMPARE(grey.size(), QSize(100, 50));
        QCOMPARE(grey.pixelColor(80, 25), QColor(128, 128, 128));
    }

    void unreadableDataIsAnError_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray valid = makeTestPdf({QSizeF(200, 100)});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("this is not a PDF at all, just some words");
        QTest::newRow("header only") << QByteArray("%PDF-1.4\n");
        // Cutting before the first "endobj" leaves a proper header and an object that is never
        // closed, with the rest of the file gone.
        QTest::newRow("truncated") << valid.left(valid.indexOf("endobj"));
        QTest::newRow("password") << makePasswordProtectedTestPdf();
    }
    void unreadableDataIsAnError()
    {
        QFETCH(QByteArray, bytes);
        PdfRasterizerQtPdf rasterizer;
        QVERIFY(!failureOf(rasterizer.open(bytes)).isEmpty());
        // The worker survives and still serves.
        QCOMPARE(rasterizer.open(makeTestPdf({QSizeF(10, 10)})).result()->pageCount(), 1);
    }

    void passwordProtectionIsNamed()
    {
        PdfRasterizerQtPdf rasterizer;
        QCOMPARE(failureOf(rasterizer.open(makePasswordProtectedTestPdf())),
                 QStringLiteral("The PDF file is password-protected."));
    }

    void badPagesAndClosedDocumentsAreErrors()
    {
        PdfRasterizerQtPdf rasterizer;
        const auto document = rasterizer.open(makeTestPdf({QSizeF(20, 20)})).result();
        // The document has one page, so 1 is the first index past the end, and -1 below covers the
        // other side.
        QVERIFY_THROWS_EXCEPTION(PdfRasterizerError, document->pageSize(1));
        QVERIFY(!failureOf(document->renderPage(-1, QSize(10, 10))).isEmpty());
        QVERIFY(!document->isClosed());
        // close() is asynchronous: isClosed() may be checked only after this wait.
        document->close().waitForFinished();
        QVERIFY(document->isClosed());
        QVERIFY(!failureOf(document->renderPage(0, QSize(10, 10))).isEmpty());
        document->close().waitForFinished(); // twice is harmless
    }

    // Calls from several threads are queued on one worker and all answered.
    void callsFromManyThreadsAreSerialised()
    {
        PdfRasterizerQtPdf rasterizer;
        const auto document = rasterizer.open(makeTestPdf({QSizeF(100, 100), QSizeF(50, 80)})).result();
        QList<QFuture<QImage>> renders;
        QList<QThread *> threads;
        QMutex mutex;
        for (int t = 0; t < 4; ++t) {
            // The loop variable is copied because it changes while the threads run. The other
            // captures are references, which hold because the threads are joined before those
            // locals go away.
            threads.append(QThread::create([&, t] {
                for (int i = 0; i < 5; ++i) {
                    auto future = document->renderPage((t + i) % 2, QSize(40 + i, 40));
                    // The lock guards the list alone. renderPage() is called before it is taken,
                    // so that the calls of the four threads can overlap.
                    QMutexLocker lock(&mutex);
                    renders.append(future);
                }
            }));
            threads.last()->start();
        }
        // After this loop no thread appends any more, so the list can be read without the lock.
        // Four threads with five renders each make the 20 expected.
        for (auto *thread : threads) {
            thread->wait();
            delete thread;
        }
        QCOMPARE(renders.size(), 20);
        for (auto &future : renders)
            QVERIFY(!future.result().isNull());
    }

    void handlesMayOutliveTheRasteriser()
    {
        PdfRasterDocumentPtr document;
        {
            PdfRasterizerQtPdf rasterizer;
            // The rasterizer is destroyed at the end of this block while the document handle lives
            // on, and the handle must still be able to render.
            document = rasterizer.open(makeTestPdf({QSizeF(30, 30)})).result();
        }
        QCOMPARE(document->renderPage(0, QSize(30, 30)).result().size(), QSize(30, 30));
        document.reset();
    }

    void defaultRasteriserIsShared()
    {
        QCOMPARE(defaultPdfRasterizer(), defaultPdfRasterizer());
        QCOMPARE(defaultPdfRasterizer()->open(makeTestPdf({QSizeF(10, 10)})).result()->pageCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestPdfRasterizer)
#include "tst_pdf_rasterizer.moc"
