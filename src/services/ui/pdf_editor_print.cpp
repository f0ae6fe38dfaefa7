#include "services/ui/pdf_editor_print.h"

#include "core/background_work.h"
#include "services/pdf/pdf_assembly.h"
#include "services/pdf_render/pdf_writer.h"

#include <QApplication>
#include <QMutex>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPromise>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <exception>

namespace {

// How far a printing job has come, shared between the worker that prints and
// the progress dialog on the UI thread.
struct PrintProgress {
    std::atomic<int> pagesDone = 0;
    std::atomic<bool> cancelled = false;
};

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
// thread. One job at a time, so two prints never interleave. Each page is
// rendered when its turn comes, so only one page picture is held at a time.
std::exception_ptr printPages(QPrinter *printer, const PdfRasterDocumentPtr &document, int first, int last,
                              const std::shared_ptr<PrintProgress> &progress)
{
    static QMutex oneJobAtATime;
    QMutexLocker lock(&oneJobAtATime);
    try {
        QPainter painter;
        for (int page = first; page <= last; ++page) {
            if (progress->cancelled) {
                if (painter.isActive())
                    printer->abort();
                return {};
            }
            const QSizeF points = document->pageSize(page);
            printer->setPageLayout(sheetFor(points));
            if (page == first) {
                if (!painter.begin(printer))
                    throw PdfEditorPrintError("The printer could not be started.");
            } else if (!printer->newPage()) {
                throw PdfEditorPrintError("The printer could not start a new page.");
            }
            const int dpi = pdfEditorPrintResolution(printer->resolution());
            const QImage image = document->renderPage(page, pdfRenderPixelSize(points, dpi / 72.0), Qt::white).result();
            ++progress->pagesDone;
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

// Print to a PDF file: the pages themselves, never pictures of them.
std::exception_ptr writePdfFile(const QByteArray &bytes, int first, int last, int pageCount, const QString &path)
{
    try {
        const QByteArray pages = first == 0 && last == pageCount - 1 ? bytes : pdfPageRange(bytes, first, last);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(pages) != pages.size() || !file.commit())
            throw PdfEditorPrintError("The PDF file could not be written.");
        return {};
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace

int pdfEditorPrintResolution(int printerDpi)
{
    return std::clamp(printerDpi, kMinPrintDpi, kMaxPrintDpi);
}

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
        std::exception_ptr failed;
        const QString file = printer->outputFileName();
        if (printer->outputFormat() == QPrinter::PdfFormat && !file.isEmpty()) {
            const QFuture<std::exception_ptr> writing =
                runInBackground(&writePdfFile, pdfBytes, first, last, pageCount, file);
            failed = co_await writing;
        } else {
            auto progress = std::make_shared<PrintProgress>();
            // Parentless: nothing but this coroutine destroys it while the job runs.
            auto dialog = std::make_unique<QProgressDialog>(QStringLiteral("Printing…"), QStringLiteral("Cancel"), 0,
                                                            last - first + 1);
            dialog->setWindowTitle(QStringLiteral("Print"));
            dialog->setWindowModality(Qt::ApplicationModal);
            // Shown only for a job that takes a while.
            dialog->setMinimumDuration(400);
            QObject::connect(dialog.get(), &QProgressDialog::canceled, dialog.get(),
                             [progress] { progress->cancelled = true; });
            auto *ticker = new QTimer(dialog.get());
            QObject::connect(ticker, &QTimer::timeout, dialog.get(), [dialog = dialog.get(), progress, first, last] {
                const int done = progress->pagesDone;
                dialog->setValue(std::min(done, last - first));
                dialog->setLabelText(QStringLiteral("Printing page %1 of %2…")
                                         .arg(std::min(done + 1, last - first + 1))
                                         .arg(last - first + 1));
            });
            ticker->start(100);
            dialog->setValue(0);
            // The printer stays here, so it is released on this thread once the job has ended.
            const QFuture<std::exception_ptr> printing =
                runInBackground(&printPages, printer.get(), document, first, last, progress);
            failed = co_await printing;
            ticker->stop();
            dialog.release()->deleteLater();
        }
        const QFuture<void> closing = document->close();
        co_await closing;
        if (failed)
            std::rethrow_exception(failed);
        co_return;
    }
    const QFuture<void> closing = document->close();
    co_await closing;
}
