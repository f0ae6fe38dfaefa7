#include "services/ui/pdf_editor_print.h"

#include "core/background_work.h"
#include "services/pdf_editor/pdf_writer.h"

#include <QApplication>
#include <QMutex>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPromise>

#include <algorithm>
#include <exception>

namespace {

// Print pages are rendered from the page pictures of an export (one pixel per
// point) plus vector text; finer than this only costs memory.
constexpr int kMaxPrintDpi = 300;

class SystemPrintDialog : public PdfEditorPrintDialog
{
public:
    SystemPrintDialog(QPrinter *printer, QWidget *parent) : m_dialog(new QPrintDialog(printer, parent))
    {
        m_dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        m_dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
        m_dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        connect(m_dialog, &QDialog::finished, this, [this](int result) { emit finished(result == QDialog::Accepted); });
        // The parent window may close under the dialog: that is a cancel.
        connect(m_dialog, &QObject::destroyed, this, [this] { emit finished(false); });
    }

    ~SystemPrintDialog() override
    {
        if (m_dialog) {
            m_dialog->disconnect(this);
            delete m_dialog.data();
        }
    }

    void open(int pageCount) override
    {
        m_dialog->setMinMax(1, std::max(1, pageCount));
        m_dialog->setFromTo(1, std::max(1, pageCount));
        m_dialog->open();
    }

private:
    QPointer<QPrintDialog> m_dialog;
};

// A sheet of exactly the page's size; custom sizes are portrait, so a wide
// page becomes a turned sheet.
QPageLayout sheetFor(QSizeF points)
{
    const bool wide = points.width() > points.height();
    const QSizeF portrait = wide ? points.transposed() : points;
    return QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// Runs on a worker thread: QPainter may paint on a QPrinter outside the GUI
// thread. One job at a time, so two prints never interleave.
std::exception_ptr printPages(QPrinter *printer, const PdfRasterDocumentPtr &document, int first, int last)
{
    static QMutex oneJobAtATime;
    QMutexLocker lock(&oneJobAtATime);
    try {
        QPainter painter;
        for (int page = first; page <= last; ++page) {
            const QSizeF points = document->pageSize(page);
            printer->setPageLayout(sheetFor(points));
            if (page == first) {
                if (!painter.begin(printer))
                    throw PdfEditorPrintError("The printer could not be started.");
            } else if (!printer->newPage()) {
                throw PdfEditorPrintError("The printer could not start a new page.");
            }
            const int dpi = std::min(printer->resolution(), kMaxPrintDpi);
            const QImage image = document->renderPage(page, pdfRenderPixelSize(points, dpi / 72.0), Qt::white).result();
            if (image.isNull())
                continue; // a page the rasteriser cannot draw stays blank
            const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
            const QRectF target = fitCentred(points, paper.size()).translated(paper.topLeft());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, image);
        }
        if (painter.isActive() && !painter.end())
            throw PdfEditorPrintError("The printer could not finish the job.");
        return {};
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace

PdfEditorPrintDialogFactory PdfEditorPrint::systemDialog()
{
    return [](QPrinter *printer, QWidget *parent) -> std::unique_ptr<PdfEditorPrintDialog> {
        return std::make_unique<SystemPrintDialog>(printer, parent);
    };
}

PdfEditorPrint::PdfEditorPrint(PdfEditorPrintDialogFactory dialog, std::shared_ptr<PdfRasterizer> rasterizer)
    : m_dialog(std::move(dialog)), m_rasterizer(std::move(rasterizer))
{}

QCoro::Task<> PdfEditorPrint::printPdf(QByteArray pdfBytes, QWidget *parent) const
{
    // Nothing of `this` is used after the first wait.
    const PdfEditorPrintDialogFactory makeDialog = m_dialog;
    const std::shared_ptr<PdfRasterizer> rasterizer = m_rasterizer;
    QPointer<QWidget> owner = parent ? parent : QApplication::activeWindow();

    if (pdfBytes.isEmpty())
        throw PdfEditorPrintError("No pages to print.");

    // Awaited futures are named: GCC 12 can destroy temporaries of a co_await
    // expression twice.
    const QFuture<PdfRasterDocumentPtr> opening = rasterizer->open(pdfBytes);
    const PdfRasterDocumentPtr document = co_await opening;
    const int pageCount = document->pageCount();

    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setFullPage(true);
    printer->setPageLayout(sheetFor(pageCount > 0 ? document->pageSize(0) : QSizeF(595.28, 841.89)));

    bool accepted = false;
    {
        std::unique_ptr<PdfEditorPrintDialog> dialog = makeDialog(printer.get(), owner.data());
        auto answered = std::make_shared<QPromise<void>>();
        answered->start();
        QFuture<void> answer = answered->future();
        QObject::connect(
            dialog.get(), &PdfEditorPrintDialog::finished, dialog.get(),
            [answered, &accepted](bool ok) {
                accepted = ok;
                answered->finish();
            },
            Qt::SingleShotConnection);
        dialog->open(pageCount);
        co_await answer;
    }

    if (accepted && pageCount > 0) {
        int first = 0;
        int last = pageCount - 1;
        if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
            first = std::clamp(printer->fromPage() - 1, 0, pageCount - 1);
            last = std::clamp(printer->toPage() > 0 ? printer->toPage() - 1 : last, first, pageCount - 1);
        }
        // The printer stays here, so it is released on this thread once the job has ended.
        const QFuture<std::exception_ptr> printing = runInBackground(&printPages, printer.get(), document, first, last);
        const std::exception_ptr failed = co_await printing;
        const QFuture<void> closing = document->close();
        co_await closing;
        if (failed)
            std::rethrow_exception(failed);
        co_return;
    }
    const QFuture<void> closing = document->close();
    co_await closing;
}
