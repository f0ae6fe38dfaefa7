/*
 * Draws one logical page into a PdfWriter, either as a full export page or as an overlay holding
 * only annotations. Both entry points check the content box, add a page and call drawContentLayer
 * between save() and restore(). That layer works in content-box points, so fitting to a sheet is
 * purely a transform set beforehand.
 */
#include "services/pdf_editor/pdf_editor_export_page.h"

#include "models/pdf_editor/pdf_editor_options.h"
#include "models/pdf_editor/pdf_editor_overlay_geometry.h"

#include <stdexcept>

namespace {

// The overlay's top-left corner in the box, by the rule the editor's page
// views draw by (annotationRect): centred on its position, moved inwards just
// enough to stay inside the box.
QPointF overlayTopLeft(double x, double y, QSizeF overlay, QSizeF box)
{
    return annotationRect(QRectF(QPointF(), box), QPointF(x, y), overlay).topLeft();
}

// The unprepared picture turned about its centre and shifted so that the crop
// rectangle of the turned page lands on the content box; the caller clips.
void drawFallbackPicture(PdfWriter &writer, const PdfEditorExportPage &page)
{
    const double w0 = page.sourceSize.width();
    const double h0 = page.sourceSize.height();
    const bool odd = page.rotation % 2 != 0;
    const double turnedWidth = odd ? h0 : w0;
    const double turnedHeight = odd ? w0 : h0;
    QTransform placement;
    // Written first, so applied last: the crop offset is a fraction of the already turned page.
    if (!page.crop.isFull())
        placement.translate(-page.crop.left() * turnedWidth, -page.crop.top() * turnedHeight);
    // Read these three upwards. For a 600 × 800 page with one turn, corner (0, 0) moves to (-300,
    // -400), turns to (400, -300) and ends at (800, 0), the top right of the 800 × 600 turned
    // page.
    placement.translate(turnedWidth / 2, turnedHeight / 2);
    placement.rotate(90.0 * page.rotation);
    placement.translate(-w0 / 2, -h0 / 2);
    writer.save();
    writer.transform(placement);
    writer.drawImage(page.picture, QRectF(0, 0, w0, h0));
    writer.restore();
}

// The clip set here lasts until the caller's restore(). Signatures are drawn last and so cover
// texts and picture.
void drawContentLayer(PdfWriter &writer, const PdfEditorExportPage &page)
{
    const QSizeF box = page.contentSize;
    writer.clipRect(QRectF(QPointF(0, 0), box));

    // Without a picture this is an overlay: the page's own content lies under it.
    if (!page.picture.isNull()) {
        if (page.prepared)
            writer.drawImage(page.picture, QRectF(QPointF(0, 0), box));
        else
            drawFallbackPicture(writer, page);
    }

    for (const PdfEditorTextAnnotation &text : page.texts) {
        // The font size follows the box height: a fraction of 0.03 in a box 800 points high gives
        // 24 points.
        const PdfTextStyle style{box.height() * fontSizeFraction(text.fontSize()), text.color(), true};
        const QSizeF size = writer.textSize(text.text(), style);
        writer.drawText(text.text(), style, overlayTopLeft(text.x(), text.y(), size, box));
    }

    for (qsizetype i = 0; i < page.signatures.size() && i < page.signatureImages.size(); ++i) {
        const PdfImage &image = page.signatureImages[i];
        if (image.isNull())
            continue;
        const PdfEditorSignatureAnnotation &signature = page.signatures[i];
        const double width = box.width() * signature.widthFraction();
        const QSize px = image.pixelSize();
        // The height follows the pixel ratio: a 300 × 100 image at a quarter of a 600 point box is
        // 150 × 50.
        const QSizeF size(width, width * px.height() / px.width());
        writer.drawImage(image, QRectF(overlayTopLeft(signature.x(), signature.y(), size, box), size));
    }
}

} // namespace

QSizeF pdfEditorFallbackContentSize(QSizeF sourceSize, int rotation, const PdfEditorCropRect &crop)
{
    QSizeF size = rotation % 2 != 0 ? sourceSize.transposed() : sourceSize;
    if (!crop.isFull())
        size = QSizeF(size.width() * crop.width(), size.height() * crop.height());
    return size;
}

PdfImage pdfEditorSignatureImage(const QByteArray &bytes)
{
    // Null is no error here; the drawing loop skips that signature.
    if (!looksLikeJpeg(bytes) && !looksLikePng(bytes))
        return {};
    return PdfImage::fromEncoded(bytes);
}

void writePdfEditorExportPage(PdfWriter &writer, const PdfEditorExportPage &page)
{
    const QSizeF box = page.contentSize;
    // The negated comparison also rejects NaN, and it runs before addPage and the divisions by the
    // box sides.
    if (!(box.width() > 0) || !(box.height() > 0))
        throw std::runtime_error("Invalid page size.");
    const std::optional<PdfEditorPageFormat> sheet = layoutPageFormat(page.size, box);
    writer.addPage(sheet ? QSizeF(sheet->width, sheet->height) : box);
    writer.save();
    if (sheet) {
        const QRectF fitted = fitCentred(box, QSizeF(sheet->width, sheet->height));
        QTransform toSheet;
        // Scaling applies before the shift: a 1200 × 800 box fitted as 600 × 400 at (0, 200)
        // scales by 0.5, so its far corner lands at (600, 600).
        toSheet.translate(fitted.x(), fitted.y());
        toSheet.scale(fitted.width() / box.width(), fitted.height() / box.height());
        writer.transform(toSheet);
    }
    drawContentLayer(writer, page);
    writer.restore();
}

void writePdfEditorOverlayPage(PdfWriter &writer, const PdfEditorExportPage &page)
{
    const QSizeF box = page.contentSize;
    if (!(box.width() > 0) || !(box.height() > 0))
        throw std::runtime_error("Invalid page size.");
    // No sheet here: for a copied page the assembly entry carries the sheet and the content's
    // place on it.
    writer.addPage(box);
    writer.save();
    drawContentLayer(writer, page);
    writer.restore();
}
