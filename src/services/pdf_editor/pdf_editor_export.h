#pragma once

#include "models/pdf_editor/pdf_editor_document.h"
#include "models/pdf_editor/pdf_editor_options.h"
#include "services/pdf_editor/pdf_editor_document_pool.h"

#include <QByteArray>
#include <QList>

#include <qcoro/qcorotask.h>

// What an export produced.
struct PdfEditorExportResult {
    QByteArray bytes; // empty when there was no page to write
    // Logical pages (zero-based, in order) that were left out because the
    // rasteriser could not draw them or their page box has no area. The
    // caller tells the user: their page is not in the file.
    QList<int> omittedPages;
};

// Builds a new PDF from the editor document. Every logical page becomes one
// page, in order: its source page rendered at one pixel per point, with the
// page's filter, turn and crop burnt in and encoded once as JPEG at the export
// quality; the page's texts as real PDF text and its signatures over it; the
// whole fitted and centred on a sheet when the page has a size other than
// `original`.
//
// Rendering happens on the rasteriser's thread and all pixel work and PDF
// writing on worker threads, a few pages ahead of each other; the caller's
// thread only coordinates.
class PdfEditorExport
{
public:
    // The PDF; its bytes are empty when there are no pages, or when no page
    // could be rendered (see omittedPages).
    // Errors of the rasteriser, the image codec or the writer end the export
    // and reach the caller; no partial result is returned.
    //
    // `pool` is only used before the first wait (every source document is
    // asked for at once), so the caller may go away while the export runs.
    static QCoro::Task<PdfEditorExportResult> assemble(PdfEditorDocument document, PdfEditorDocumentPool &pool,
                                                       PdfEditorExportQuality exportQuality);
};
