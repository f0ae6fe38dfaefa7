#pragma once

#include "services/pdf_render/pdf_rasterizer.h"

#include <QByteArray>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <stdexcept>

class QPrinter;
class QWidget;

// A failure of printing itself (empty input, a printer that cannot start).
class PdfEditorPrintError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The print dialog as printing sees it: shown without blocking, it sets up the
// printer it was made for and then reports once whether the user wants to print.
class PdfEditorPrintDialog : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Shows the dialog for a document of `pageCount` pages and returns at once.
    virtual void open(int pageCount) = 0;

signals:
    // Emitted once: true to print, false when cancelled or closed.
    void finished(bool accepted);
};

// Makes the dialog for `printer`, parented to `parent` (may be null).
using PdfEditorPrintDialogFactory =
    std::function<std::unique_ptr<PdfEditorPrintDialog>(QPrinter *printer, QWidget *parent)>;

// Printers get pages rendered at their own resolution, but at least this fine
// (some report less, or nothing) and at most this fine (a page picture of a
// finer one would not fit in memory: an A4 page at 600 dpi is 35 million pixels).
constexpr int kMinPrintDpi = 300;
constexpr int kMaxPrintDpi = 600;
// The resolution a page is rendered at for a printer reporting `printerDpi`.
int pdfEditorPrintResolution(int printerDpi);

// Hands an exported PDF to the system's print service: the system print dialog,
// then every chosen page rendered by the rasteriser at the printer's resolution
// (see pdfEditorPrintResolution) and printed on a sheet of the page's own size,
// or fitted and centred where the printer keeps its paper, page by page on a
// worker thread (one print job at a time) with a progress dialog that can
// cancel the job. Printing to a PDF file writes the chosen pages themselves,
// text and drawings as they are.
class PdfEditorPrint
{
public:
    // The system's print dialog (QPrintDialog), window-modal to `parent`.
    static PdfEditorPrintDialogFactory systemDialog();

    explicit PdfEditorPrint(PdfEditorPrintDialogFactory dialog = systemDialog(),
                            std::shared_ptr<PdfRasterizer> rasterizer = defaultPdfRasterizer());

    // Completes when the job is printed or the dialog was cancelled (a cancel
    // is no error). Empty bytes fail with "No pages to print." before any
    // dialog; bytes the rasteriser cannot read fail with its error. `parent`
    // defaults to the active window. The service object may go away at once:
    // `PdfEditorPrint().printPdf(bytes)` is fine.
    QCoro::Task<> printPdf(QByteArray pdfBytes, QWidget *parent = nullptr) const;

private:
    PdfEditorPrintDialogFactory m_dialog;
    std::shared_ptr<PdfRasterizer> m_rasterizer;
};
