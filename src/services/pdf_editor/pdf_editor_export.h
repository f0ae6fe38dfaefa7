#pragma once

#include "models/pdf_editor/pdf_editor_document.h"
#include "models/pdf_editor/pdf_editor_options.h"
#include "services/pdf_editor/pdf_editor_document_pool.h"

#include <QByteArray>
#include <QList>

#include <qcoro/qcorotask.h>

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
    // The PDF bytes; empty when there are no pages, or when no page could be
    // rendered (a page the rasteriser gives no picture for is left out).
    // Errors of the rasteriser, the image codec or the writer end the export
    // and reach the caller; no partial result is returned.
    //
    // `pool` is only used before the first wait (every source document is
    // asked for at once), so the caller may go away while the export runs.
    static QCoro::Task<QByteArray> assemble(PdfEditorDocument document, PdfEditorDocumentPool &pool,
                                            PdfEditorExportQuality exportQuality);
};
