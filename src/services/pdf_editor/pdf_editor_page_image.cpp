/*
 * Turns a page picture, crops it and tracks its size in points alongside. The order matters: crop
 * fractions refer to the turned page, so both pixels and points are turned before either is
 * cropped. The encoded variant wraps the same steps between a decode and a single JPEG encode.
 */
#include "services/pdf_editor/pdf_editor_page_image.h"

#include "models/pdf_editor/pdf_editor_document.h"
#include "services/pdf_editor/pdf_editor_image_codec.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

QImage rotatePdfEditorImage(const QImage &image, int quarterTurns)
{
    // Normalising first lets negative turns work: -1 becomes 3, a 270 degree turn.
    const int turns = normalizedQuarterTurns(quarterTurns);
    switch (turns) {
    case 1:
    case 3:
        // Exact quarter turns: whole pixels moved, no resampling.
        return image.transformed(QTransform().rotate(90 * turns), Qt::FastTransformation);
    case 2:
        return image.mirrored(true, true);
    default:
        return image;
    }
}

QRect pdfEditorCropPixelRect(const PdfEditorCropRect &crop, QSize imageSize)
{
    const int width = imageSize.width();
    const int height = imageSize.height();
    const auto round = [](double v) { return int(std::lround(v)); };
    // The side limits depend on the position already clamped, so the rectangle cannot pass the
    // edge. In a 10 pixel width, left 0.25 and width 0.75 round to 3 and 8, and the 8 is cut to 7.
    // Left 0.96 and width 0.04 give 10 and 0, clamped to 9 and 1. The inner std::max calls keep
    // the clamp bounds ordered for an empty image.
    const int x = std::clamp(round(crop.left() * width), 0, std::max(0, width - 1));
    const int y = std::clamp(round(crop.top() * height), 0, std::max(0, height - 1));
    const int w = std::clamp(round(width * crop.width()), 1, std::max(1, width - x));
    const int h = std::clamp(round(height * crop.height()), 1, std::max(1, height - y));
    return {x, y, w, h};
}

std::optional<PdfEditorPreparedPage> preparePageImage(const PdfEditorCropRect &crop, const QImage &image,
                                                      int quarterTurns, double pageHeight, double pageWidth)
{
    if (image.isNull())
        return std::nullopt;
    QImage out = rotatePdfEditorImage(image, quarterTurns);
    // Comparing with zero also catches negative odd turns, whose remainder is -1.
    if (quarterTurns % 2 != 0)
        std::swap(pageWidth, pageHeight);
    if (!crop.isFull()) {
        out = out.copy(pdfEditorCropPixelRect(crop, out.size()));
        pageWidth *= crop.width();
        pageHeight *= crop.height();
    }
    return PdfEditorPreparedPage{out, pageWidth, pageHeight};
}

std::optional<PdfEditorPreparedPageImage> preparePageImageForExport(const PdfEditorCropRect &crop,
                                                                    const QByteArray &imageBytes, int quarterTurns,
                                                                    double pageHeight, double pageWidth,
                                                                    int jpegQuality)
{
    // Height precedes width in these calls; both are doubles, so the compiler accepts a swapped
    // pair silently. A failed decode arrives as a null image and comes back as none, whereas a
    // failed encode throws.
    const auto prepared = preparePageImage(crop, decodePdfEditorImage(imageBytes), quarterTurns, pageHeight, pageWidth);
    if (!prepared)
        return std::nullopt;
    return PdfEditorPreparedPageImage{encodePdfEditorJpeg(prepared->image, jpegQuality), prepared->widthPoints,
                                      prepared->heightPoints};
}
