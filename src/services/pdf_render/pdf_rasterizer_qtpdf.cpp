#include "services/pdf_render/pdf_rasterizer_qtpdf.h"

#include "services/pdf/pdf_structure.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QPromise>
#include <QThread>

#include <atomic>
#include <cmath>
#include <mutex>
#include <type_traits>

// The worker thread. Documents are children of `context`, which lives on the
// thread and is deleted once the thread has ended, so nothing leaks at shutdown.
struct PdfRasterizerQtPdf::Worker {
    Worker()
    {
        thread = new QThread;
        thread->setObjectName(QStringLiteral("PdfRasterizer"));
        context = new QObject;
        context->moveToThread(thread);
        thread->start();
    }

    void stop()
    {
        if (QThread::currentThread() == thread)
            return;
        thread->quit();
        thread->wait();
    }

    ~Worker()
    {
        thread->quit();
        if (QThread::currentThread() == thread) {
            // The last handle went away on the worker itself: it cannot wait
            // for itself, so both are released once the thread has ended.
            QObject::connect(thread, &QThread::finished, context, &QObject::deleteLater);
            QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
            return;
        }
        thread->wait();
        // Not deleteLater(): events are no longer delivered once the
        // application object is gone, which is when a static renderer ends.
        // The thread has finished, so nothing else touches the documents.
        delete context;
        delete thread;
    }

    // A queued call. If the thread ends before the call runs, the caller still
    // gets an answer (an error) instead of a future that never settles.
    template <typename R> struct Job {
        QPromise<R> promise;
        bool settled = false;
        ~Job()
        {
            if (!settled) {
                promise.setException(
                    std::make_exception_ptr(PdfRasterizerError(QStringLiteral("The PDF renderer has stopped."))));
                promise.finish();
            }
        }
    };

    template <typename R, typename F> QFuture<R> run(F fn)
    {
        auto job = std::make_shared<Job<R>>();
        job->promise.start();
        QFuture<R> future = job->promise.future();
        QMetaObject::invokeMethod(
            context,
            [job, fn = std::move(fn)]() mutable {
                try {
                    if constexpr (std::is_void_v<R>) {
                        fn();
                    } else {
                        job->promise.addResult(fn());
                    }
                } catch (...) {
                    job->promise.setException(std::current_exception());
                }
                job->settled = true;
                job->promise.finish();
            },
            Qt::QueuedConnection);
        return future;
    }

    QThread *thread = nullptr;
    QObject *context = nullptr;
};

namespace {

PdfRasterizerError openError(QPdfDocument::Error error, bool withPassword)
{
    switch (error) {
    case QPdfDocument::Error::IncorrectPassword:
        return withPassword ? PdfRasterizerError(QStringLiteral("The password is not correct."),
                                                 PdfRasterizerError::Reason::wrongPassword)
                            : PdfRasterizerError(QStringLiteral("The PDF file is password-protected."),
                                                 PdfRasterizerError::Reason::passwordRequired);
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return PdfRasterizerError(QStringLiteral("The PDF file is password-protected."));
    default:
        return PdfRasterizerError(QStringLiteral("The file is not a readable PDF."));
    }
}

// The renderer gets no file whose page tree qpdf cannot walk: such a tree (one
// that contains itself, say) keeps the renderer busy for ever, and with it
// every later open and render, which all share its one lock. Files qpdf finds
// merely damaged are still the renderer's to try: it repairs others than qpdf.
void checkStructure(const QByteArray &bytes, const QString &password)
{
    try {
        PdfStructureDocument::open(bytes, password);
    } catch (const PdfStructureError &e) {
        switch (e.kind()) {
        case PdfStructureError::Kind::pageTree:
            throw PdfRasterizerError(QStringLiteral("The PDF's page tree is broken."));
        case PdfStructureError::Kind::passwordRequired:
            throw PdfRasterizerError(QStringLiteral("The PDF file is password-protected."),
                                     PdfRasterizerError::Reason::passwordRequired);
        case PdfStructureError::Kind::wrongPassword:
            throw PdfRasterizerError(QStringLiteral("The password is not correct."),
                                     PdfRasterizerError::Reason::wrongPassword);
        default:
            break;
        }
    }
}

// QtPdf leaves the page background transparent; a JPEG of that would be black.
QImage composeOver(const QImage &rendered, QSize size, QColor background)
{
    // QPainter's source-over blend is vectorised; a hand-written per-pixel loop
    // cost up to a third of a page's render time.
    QImage out(size, QImage::Format_RGB32);
    out.fill(background.rgb());
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, rendered);
    painter.end();
    return out;
}

// Touched only on the worker thread, except `closed`.
struct OpenedPdf {
    QPdfDocument *document = nullptr;
    std::atomic<bool> closed = false;
};

class QtPdfRasterDocument : public PdfRasterDocument
{
public:
    QtPdfRasterDocument(std::shared_ptr<PdfRasterizerQtPdf::Worker> worker, std::shared_ptr<OpenedPdf> pdf,
                        QList<QSizeF> pageSizes)
        : m_worker(std::move(worker)), m_pdf(std::move(pdf)), m_pageSizes(std::move(pageSizes))
    {}

    ~QtPdfRasterDocument() override
    {
        if (!m_pdf->closed)
            close();
    }

    int pageCount() const override { return int(m_pageSizes.size()); }

    QSizeF pageSize(int pageIndex) const override
    {
        checkPage(pageIndex);
        return m_pageSizes.at(pageIndex);
    }

    QFuture<QImage> renderPage(int pageIndex, QSize pixelSize, QColor background) const override
    {
        const bool validPage = pageIndex >= 0 && pageIndex < pageCount();
        // Bounded: a page that keeps the renderer busy counts as not drawable,
        // and its caller goes on.
        return withRenderDeadline(m_worker->run<QImage>([pdf = m_pdf, pageIndex, pixelSize, background, validPage] {
            if (!validPage)
                throw PdfRasterizerError(QStringLiteral("The page does not exist."));
            if (!pdf->document)
                throw PdfRasterizerError(QStringLiteral("The document is closed."));
            if (pixelSize.isEmpty())
                return QImage();
            const QImage rendered = pdf->document->render(pageIndex, pixelSize);
            if (rendered.isNull())
                return QImage();
            return composeOver(rendered, pixelSize, background.isValid() ? background : QColor(Qt::white));
        }),
                                  kPdfRenderDeadline);
    }

    QFuture<void> close() override
    {
        m_pdf->closed = true;
        return m_worker->run<void>([pdf = m_pdf] {
            delete pdf->document; // its buffer is its child
            pdf->document = nullptr;
        });
    }

    bool isClosed() const override { return m_pdf->closed; }

private:
    void checkPage(int pageIndex) const
    {
        if (pageIndex < 0 || pageIndex >= pageCount())
            throw PdfRasterizerError(QStringLiteral("The page does not exist."));
    }

    std::shared_ptr<PdfRasterizerQtPdf::Worker> m_worker;
    std::shared_ptr<OpenedPdf> m_pdf;
    QList<QSizeF> m_pageSizes;
};

} // namespace

PdfRasterizerQtPdf::PdfRasterizerQtPdf() : m_worker(std::make_shared<Worker>())
{}

PdfRasterizerQtPdf::~PdfRasterizerQtPdf() = default;

void PdfRasterizerQtPdf::stop()
{
    m_worker->stop();
}

QFuture<PdfRasterDocumentPtr> PdfRasterizerQtPdf::open(const QByteArray &bytes)
{
    return openWithPassword(bytes, QString());
}

QFuture<PdfRasterDocumentPtr> PdfRasterizerQtPdf::openWithPassword(const QByteArray &bytes, const QString &password)
{
    std::weak_ptr<Worker> weakWorker = m_worker;
    Worker *worker = m_worker.get();
    return worker->run<PdfRasterDocumentPtr>([weakWorker, worker, bytes, password]() -> PdfRasterDocumentPtr {
        checkStructure(bytes, password);
        // QtPdf reads the device lazily, page by page: the buffer must live
        // as long as the document, so the document owns it.
        auto *document = new QPdfDocument(worker->context);
        if (!password.isEmpty())
            document->setPassword(password);
        auto *buffer = new QBuffer(document);
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        document->load(buffer);
        if (document->status() != QPdfDocument::Status::Ready || document->error() != QPdfDocument::Error::None) {
            const PdfRasterizerError error = openError(document->error(), !password.isEmpty());
            delete document;
            throw error;
        }
        QList<QSizeF> sizes;
        for (int i = 0; i < document->pageCount(); ++i)
            sizes.append(document->pagePointSize(i));
        auto pdf = std::make_shared<OpenedPdf>();
        pdf->document = document;
        auto strongWorker = weakWorker.lock();
        if (!strongWorker) {
            delete document;
            throw PdfRasterizerError(QStringLiteral("The PDF renderer has stopped."));
        }
        return std::make_shared<QtPdfRasterDocument>(std::move(strongWorker), std::move(pdf), std::move(sizes));
    });
}

namespace {

std::shared_ptr<PdfRasterizerQtPdf> &appRasterizer()
{
    static std::shared_ptr<PdfRasterizerQtPdf> rasterizer;
    return rasterizer;
}

// The shared renderer's thread must end while Qt is still whole: Qt's own
// static objects, which a running thread may touch, go before a static of
// ours is destroyed at exit. So it ends with the application object.
void stopAppRasterizer()
{
    if (const auto &rasterizer = appRasterizer())
        rasterizer->stop();
}

} // namespace

std::shared_ptr<PdfRasterizer> defaultPdfRasterizer()
{
    static std::once_flag once;
    std::call_once(once, [] {
        appRasterizer() = std::make_shared<PdfRasterizerQtPdf>();
        qAddPostRoutine(stopAppRasterizer);
    });
    return appRasterizer();
}

QSize pdfRenderPixelSize(QSizeF points, double pixelsPerPoint)
{
    const auto side = [pixelsPerPoint](double value) { return qMax(1, int(std::lround(value * pixelsPerPoint))); };
    return {side(points.width()), side(points.height())};
}
