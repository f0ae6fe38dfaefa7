#pragma once

#include "services/pdf/pdf_structure.h"

#include <QRectF>
#include <QSizeF>

#include <vector>

// The box a viewer shows for a page: its crop box (inside its media box),
// turned by its own /Rotate. Size in points; empty for a page without area.
QSizeF pdfShownPageSize(const PdfStructureDocument &document, int pageIndex);

// One page of an assembled document.
struct PdfAssemblyPage {
    // The source page this output page stands for. Pages with a picture still
    // name it, so bookmarks and links that pointed at it follow the picture.
    int source = 0;
    int pageIndex = 0;

    // >= 0: the page is that page of `pictures`, taken as it is (already
    // turned, cropped and placed on its sheet); the fields below are unused.
    int picturePage = -1;

    int quarterTurns = 0; // clockwise, added to the page's own /Rotate
    // Fractions of the shown box (after the page's crop box and its turn):
    // x, y from the top-left corner, as the screen shows the page.
    QRectF crop = QRectF(0, 0, 1, 1);
    // Empty: the page keeps its own box. Otherwise a new sheet of this size
    // (points, as shown) with the turned, cropped page drawn into
    // `contentOnSheet` (points from the sheet's top-left corner).
    QSizeF sheet;
    QRectF contentOnSheet;
    // >= 0: that page of `overlays`, the size of the turned and cropped
    // content, is drawn over it (texts and signatures).
    int overlayPage = -1;
};

struct PdfAssemblyInput {
    std::vector<PdfStructureDocumentPtr> sources;
    PdfStructureDocumentPtr pictures; // may be null when no page uses it
    PdfStructureDocumentPtr overlays; // may be null when no page uses it
    std::vector<PdfAssemblyPage> pages;
    // Title, author, subject and keywords come from this source.
    int infoSource = 0;
};

// Builds a new document from the pages, in order. Source pages keep their
// content streams, fonts, images and resources (shared objects are written
// once, also for a page used twice), their link and comment annotations (link
// targets follow their pages; links to pages left out are dropped), and the
// outline entries that point at kept pages, at their new places. Throws
// PdfStructureError (damaged) for a source page whose structure cannot be
// copied; every source stays usable. The output is never encrypted.
//
// Uses (and changes) the QPDF objects of every document in `input`: run it
// on one thread, and open the sources for this one call.
QByteArray assemblePdf(const PdfAssemblyInput &input, const PdfWriteOptions &options = {});

// True when the page's own structure can be copied: its dictionary, boxes and
// resources resolve and every content stream decodes. A page that fails this
// is drawn as a picture instead.
bool pdfPageIsCopyable(const PdfStructureDocument &document, int pageIndex);

// Pages first … last (zero-based, inclusive) of a PDF as a document of their
// own, assembled as above. Throws PdfStructureError.
QByteArray pdfPageRange(const QByteArray &bytes, int first, int last);
