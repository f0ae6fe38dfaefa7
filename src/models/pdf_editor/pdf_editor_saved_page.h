#pragma once

#include "models/pdf_editor/pdf_editor_crop_rect.h"
#include "models/pdf_editor/pdf_editor_page_size.h"

#include <QRectF>
#include <QSizeF>

struct PdfEditorDocumentPage;

// Where a page's content lies on the page the export writes, in points: the
// source page turned, then cut to its crop, then fitted and centred on the
// sheet of its output size (or, for `original`, the content alone). Views of
// a page scale this to their box, so that a thumbnail, the workspace and the
// saved file show the same page.
struct PdfEditorSavedPageGeometry {
    QSizeF content;        // the turned, cropped content
    QSizeF sheet;          // the saved page
    QRectF contentOnSheet; // where the content is drawn on it
    bool onSheet = false;  // an output size was chosen: the sheet is not the content

    // contentOnSheet mapped into `box`, a rectangle of the sheet's proportions.
    QRectF contentIn(const QRectF &box) const;
};

// The content of a `sourceSize` page after `quarterTurns` clockwise turns and `crop`.
QSizeF pdfEditorSavedContentSize(QSizeF sourceSize, int quarterTurns, const PdfEditorCropRect &crop);

PdfEditorSavedPageGeometry pdfEditorSavedPageGeometry(QSizeF sourceSize, int quarterTurns,
                                                      const PdfEditorCropRect &crop, PdfEditorPageSize size);
// The same for a page of the editor document; `showCrop` false shows the
// whole page (the crop tool draws its frame over it).
PdfEditorSavedPageGeometry pdfEditorSavedPageGeometry(QSizeF sourceSize, const PdfEditorDocumentPage &page,
                                                      bool showCrop = true);
