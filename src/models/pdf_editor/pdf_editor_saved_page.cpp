/*
 * Computes, in points, the page an export writes and where the content lies on it. The source size
 * is turned, then cut by the crop's fractions, and the result picks the sheet, so the orientation
 * follows the cropped content and not the source page. Views then map the placement into a box of
 * their own.
 */
#include "models/pdf_editor/pdf_editor_saved_page.h"

#include "models/pdf_editor/pdf_editor_document.h"

#include <algorithm>

QRectF PdfEditorSavedPageGeometry::contentIn(const QRectF &box) const
{
    // A sheet without area has no proportions to scale by, and the divisions below would divide by
    // zero.
    if (sheet.isEmpty())
        return box;
    const double sx = box.width() / sheet.width();
    const double sy = box.height() / sheet.height();
    return QRectF(box.left() + contentOnSheet.left() * sx, box.top() + contentOnSheet.top() * sy,
                  contentOnSheet.width() * sx, contentOnSheet.height() * sy);
}

QSizeF pdfEditorSavedContentSize(QSizeF sourceSize, int quarterTurns, const PdfEditorCropRect &crop)
{
    // The crop is a fraction of the turned page, so the turn comes first: 600 x 800 turned once is
    // 800 x 600, and a crop 0.5 wide and 1 high leaves 400 x 600.
    const QSizeF turned = normalizedQuarterTurns(quarterTurns) % 2 ? sourceSize.transposed() : sourceSize;
    return QSizeF(turned.width() * crop.width(), turned.height() * crop.height());
}

PdfEditorSavedPageGeometry pdfEditorSavedPageGeometry(QSizeF sourceSize, int quarterTurns,
                                                      const PdfEditorCropRect &crop, PdfEditorPageSize size)
{
    PdfEditorSavedPageGeometry geometry;
    geometry.content = pdfEditorSavedContentSize(sourceSize, quarterTurns, crop);
    const std::optional<PdfEditorPageFormat> format = layoutPageFormat(size, geometry.content);
    if (!format || geometry.content.isEmpty()) {
        geometry.sheet = geometry.content;
        geometry.contentOnSheet = QRectF(QPointF(), geometry.content);
        return geometry;
    }
    // Fitted and centred, as the export's writer places it.
    geometry.sheet = QSizeF(format->width, format->height);
    geometry.onSheet = true;
    // The smaller ratio lets the whole content fit: 400 x 400 on a Letter sheet (612 x 792) scales
    // by 1.53 to 612 x 612 and starts 90 points from the top.
    const double scale = std::min(geometry.sheet.width() / geometry.content.width(),
                                  geometry.sheet.height() / geometry.content.height());
    const QSizeF fitted = geometry.content * scale;
    geometry.contentOnSheet =
        QRectF(QPointF((geometry.sheet.width() - fitted.width()) / 2, (geometry.sheet.height() - fitted.height()) / 2),
               fitted);
    return geometry;
}

PdfEditorSavedPageGeometry pdfEditorSavedPageGeometry(QSizeF sourceSize, const PdfEditorDocumentPage &page,
                                                      bool showCrop)
{
    return pdfEditorSavedPageGeometry(sourceSize, page.rotation, showCrop ? page.crop : PdfEditorCropRect::full(),
                                      page.size);
}
