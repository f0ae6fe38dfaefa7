#pragma once

#include "models/pdf_editor/pdf_editor_page_filter.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>

// Burns a page's colour filter into its picture, with exactly the matrices the
// screen uses. Everything here is pure and may run on any thread.
//
// For a page that also gets rotated, cropped and encoded, chain the QImage
// steps (applyToImage → preparePageImage → encodePdfEditorJpeg) so the picture
// is encoded once, not once per step.
class PdfEditorPageFilterApply
{
public:
    static constexpr int defaultJpegQuality = 88;

    // RGBA pixels, 4 bytes each (red, green, blue, alpha); each channel of the
    // result is computed in double precision, rounded half away from zero and
    // clamped to 0 … 255.
    static void applyColorMatrixInPlace(QByteArray &pixels, const PdfEditorColorMatrix &matrix);
    // The same on an image in Format_RGBA8888 (other formats are converted first).
    static void applyColorMatrixInPlace(QImage &image, const PdfEditorColorMatrix &matrix);

    // The filtered picture (Format_RGBA8888); the image itself for `none`.
    static QImage applyToImage(const QImage &image, PdfEditorPageFilter filter);

    // Encoded image in, JPEG out; the very same bytes for `none`. Throws
    // PdfEditorImageError for bytes that cannot be decoded.
    static QByteArray applyToRenderedImageNow(const QByteArray &imageBytes, PdfEditorPageFilter filter,
                                              int jpegQuality = defaultJpegQuality);
    // applyToRenderedImageNow on a worker thread; its error arrives through the future.
    static QFuture<QByteArray> applyToRenderedImage(const QByteArray &imageBytes, PdfEditorPageFilter filter,
                                                    int jpegQuality = defaultJpegQuality);
};
