#pragma once

#include "models/pdf_editor/pdf_editor_crop_rect.h"

#include <QByteArray>
#include <QImage>

#include <optional>

// A page picture turned and cropped for export, with the size in points it
// stands for. The point size comes from the page size and the crop fractions,
// never from pixel counts, so pixel rounding cannot change the exported page.
struct PdfEditorPreparedPageImage {
    QByteArray jpegBytes;
    double widthPoints = 0.0;
    double heightPoints = 0.0;
};

// The same before encoding, so that filter, turn and crop can be chained
// with a single JPEG encode at the end.
struct PdfEditorPreparedPage {
    QImage image;
    double widthPoints = 0.0;
    double heightPoints = 0.0;
};

// Turns an image clockwise by whole quarter turns (any integer; taken modulo 4).
QImage rotatePdfEditorImage(const QImage &image, int quarterTurns);

// The pixel rectangle of `crop` inside a W × H image: position rounded and kept
// inside the image, sides rounded and at least one pixel.
QRect pdfEditorCropPixelRect(const PdfEditorCropRect &crop, QSize imageSize);

// Applies the page's rotation, then its crop (which is relative to the turned
// page). `pageHeight` × `pageWidth` is the unturned page in points. None for
// a null image. Pure; any thread.
std::optional<PdfEditorPreparedPage> preparePageImage(const PdfEditorCropRect &crop, const QImage &image,
                                                      int quarterTurns, double pageHeight, double pageWidth);

// preparePageImage on encoded bytes, encoded as JPEG. None (no error) when the
// bytes cannot be decoded.
std::optional<PdfEditorPreparedPageImage> preparePageImageForExport(const PdfEditorCropRect &crop,
                                                                    const QByteArray &imageBytes, int quarterTurns,
                                                                    double pageHeight, double pageWidth,
                                                                    int jpegQuality = 92);
