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
    // Logical pages saved as pictures because their source's structure could
    // not be read (the renderer could still draw them). The caller says how
    // many: their text is no longer text.
    QList<int> pagesAsPictures;
};

// Builds a new PDF from the editor document. Every logical page becomes one
// page, in order. A page is its source page itself, with its content, fonts,
// images, links and comments: the turn added to its own, the crop as its crop
// box, and on a sheet of another size the page placed, fitted and centred. The
// page's texts are laid over it as real text with embedded fonts and its
// signatures as images. Bookmarks of the kept pages and the document's title,
// author, subject and keywords stay.
//
// A page becomes a picture (at the quality's resolution and JPEG quality, with
// its filter, turn and crop burnt in, texts and signatures over it as above)
// when it has a colour filter, when `output` is flatten, or when its source's
// structure cannot be read.
//
// All structure work and PDF writing run on worker threads (one call does the
// assembly), rendering on the rasteriser's thread; the caller's thread only
// coordinates.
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
                                                       PdfEditorExportQuality exportQuality,
                                                       PdfEditorPageOutput output = PdfEditorPageOutput::keepContent);
};
