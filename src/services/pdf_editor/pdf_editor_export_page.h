#pragma once

#include "models/pdf_editor/pdf_editor_annotations.h"
#include "models/pdf_editor/pdf_editor_crop_rect.h"
#include "models/pdf_editor/pdf_editor_page_size.h"
#include "services/pdf_render/pdf_writer.h"

#include <QList>
#include <QSizeF>

// One logical page as the export writes it: the page picture with the page's
// texts and signatures over it, on a sheet of the page's size.
struct PdfEditorExportPage {
    QSizeF sourceSize; // W0 × H0: the source page in points
    int rotation = 0;  // clockwise quarter turns, 0 … 3
    PdfEditorCropRect crop = PdfEditorCropRect::full();
    PdfEditorPageSize size = PdfEditorPageSize::original;

    // When `prepared`, the turned and cropped picture that fills the content
    // box; otherwise the unturned, uncropped page picture, which the fallback
    // layer turns and crops while drawing.
    PdfImage picture;
    bool prepared = true;
    QSizeF contentSize; // Wc × Hc in points

    QList<PdfEditorTextAnnotation> texts;
    QList<PdfEditorSignatureAnnotation> signatures;
    // Parallel to `signatures`; a null image is a signature that is left out.
    QList<PdfImage> signatureImages;
};

// Content size of a page whose picture could not be prepared: the source size,
// exchanged for an odd rotation, times the crop's width and height.
QSizeF pdfEditorFallbackContentSize(QSizeF sourceSize, int rotation, const PdfEditorCropRect &crop);

// The picture a signature's bytes give the writer: null unless they start like
// a JPEG or a PNG (and decode).
PdfImage pdfEditorSignatureImage(const QByteArray &bytes);

// Adds the page to the writer: a sheet of the size's layout format with the
// content box fitted and centred on it, or exactly the content box for
// `original`.
void writePdfEditorExportPage(PdfWriter &writer, const PdfEditorExportPage &page);

// Adds a page of exactly the content box with only the page's texts and
// signatures (its picture is not drawn): laid over the source page itself,
// it puts them where the screen shows them.
void writePdfEditorOverlayPage(PdfWriter &writer, const PdfEditorExportPage &page);
