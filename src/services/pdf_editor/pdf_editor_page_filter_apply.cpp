/*
 * Recolours pictures by running each pixel through a colour matrix of four rows and five columns.
 * Both in-place overloads end in the same pixel loop. The encoded-bytes path decodes, calls
 * applyToImage and encodes once, and the future-returning variant runs that same path in the
 * background.
 */
#include "services/pdf_editor/pdf_editor_page_filter_apply.h"

#include "core/background_work.h"
#include "services/pdf_editor/pdf_editor_image_codec.h"

#include <algorithm>
#include <cmath>

namespace {

inline uchar channel(const PdfEditorColorMatrix &m, int row, double r, double g, double b, double a)
{
    // Row r occupies entries 5r to 5r + 4, the last being an offset on the 0 to 255 scale. A row
    // of -1, 0, 0, 0, 255 turns red 200 into 55.
    const int o = row * 5;
    const double value = m[o] * r + m[o + 1] * g + m[o + 2] * b + m[o + 3] * a + m[o + 4];
    // std::round rounds halves away from zero.
    return uchar(std::clamp(std::round(value), 0.0, 255.0));
}

void applyToPixels(uchar *p, qsizetype pixelCount, const PdfEditorColorMatrix &m)
{
    for (qsizetype i = 0; i < pixelCount; ++i, p += 4) {
        // All four inputs are read before the first write, since every output channel depends on
        // the old values.
        const double r = p[0], g = p[1], b = p[2], a = p[3];
        p[0] = channel(m, 0, r, g, b, a);
        p[1] = channel(m, 1, r, g, b, a);
        p[2] = channel(m, 2, r, g, b, a);
        p[3] = channel(m, 3, r, g, b, a);
    }
}

} // namespace

void PdfEditorPageFilterApply::applyColorMatrixInPlace(QByteArray &pixels, const PdfEditorColorMatrix &matrix)
{
    // Up to three trailing bytes that do not fill a pixel stay untouched.
    applyToPixels(reinterpret_cast<uchar *>(pixels.data()), pixels.size() / 4, matrix);
}

void PdfEditorPageFilterApply::applyColorMatrixInPlace(QImage &image, const PdfEditorColorMatrix &matrix)
{
    if (image.format() != QImage::Format_RGBA8888)
        image = image.convertToFormat(QImage::Format_RGBA8888);
    // Going through scanLine row by row respects the image's own line stride, which need not be
    // width × 4.
    for (int y = 0; y < image.height(); ++y)
        applyToPixels(image.scanLine(y), image.width(), matrix);
}

QImage PdfEditorPageFilterApply::applyToImage(const QImage &image, PdfEditorPageFilter filter)
{
    const auto matrix = colorFilter(filter);
    if (!matrix || image.isNull())
        return image;
    // An image already in this format is shared here, not copied; scanLine detaches it before the
    // first write, so the caller's image keeps its pixels.
    QImage out = image.convertToFormat(QImage::Format_RGBA8888);
    applyColorMatrixInPlace(out, *matrix);
    return out;
}

QByteArray PdfEditorPageFilterApply::applyToRenderedImageNow(const QByteArray &imageBytes, PdfEditorPageFilter filter,
                                                             int jpegQuality)
{
    // Returning before decoding means that even undecodable bytes pass through without an error,
    // and the quality has no effect.
    if (filter == PdfEditorPageFilter::none)
        return imageBytes;
    const QImage decoded = decodePdfEditorImage(imageBytes);
    if (decoded.isNull())
        throw PdfEditorImageError(QStringLiteral("The page picture could not be decoded."));
    return encodePdfEditorJpeg(applyToImage(decoded, filter), jpegQuality);
}

QFuture<QByteArray> PdfEditorPageFilterApply::applyToRenderedImage(const QByteArray &imageBytes,
                                                                   PdfEditorPageFilter filter, int jpegQuality)
{
    return runInBackground(&applyToRenderedImageNow, imageBytes, filter, jpegQuality);
}
