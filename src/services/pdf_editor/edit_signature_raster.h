#pragma once

#include "models/pdf_editor/pdf_editor_signature_image.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QSizeF>

#include <qcoro/qcorotask.h>

#include <optional>

class QPainter;

// One stroke drawn on the signature pad, in the pad's logical pixels.
struct SignatureStroke {
    QList<QPointF> points;
    QColor color;

    friend bool operator==(const SignatureStroke &, const SignatureStroke &) = default;
};

// One handwriting face the typed signature can be set in.
struct SignatureFont {
    QString family;
    QFont::Weight weight = QFont::Normal;
    bool italic = false;

    QFont font(double pixelSize) const;
};

// The six faces, in the order the dialog lists them; the first is the default.
const QList<SignatureFont> &signatureFonts();

// The faces of signatureFonts that are installed, in the same order: a face
// the font database would replace by another (a plain fallback serif) is not
// offered at all. Needs the GUI application's font database.
QList<SignatureFont> availableSignatureFonts();

// Turns a drawn, typed or loaded signature into the PNG the editor places.
//
// Drawn and typed signatures share one frame of 400 × 160 logical pixels
// (height ÷ width 0.4), drawn at `pixelDensity` device pixels per logical
// pixel so that the signature stays sharp at 300 dpi on the exported page.
// The work runs off the UI thread; a task gives none when there is nothing to
// draw.
namespace EditSignatureRaster {
inline constexpr QSize logicalSize{400, 160};
inline constexpr double pixelDensity = 3.0;
inline constexpr double strokeWidth = 2.5;
inline constexpr double typedFontPixels = 48.0;
// Space kept free on each side of a typed name.
inline constexpr double typedMargin = 16.0;
// A loaded picture's longest side is brought down to this many pixels.
inline constexpr int maximumImageSide = 2000;

// Every stroke of at least two points as a round-capped line `width` wide, in
// its colour (black when it has none): the pad and the raster draw alike.
void drawStrokes(QPainter &painter, const QList<SignatureStroke> &strokes, double width = strokeWidth);

// The whole pad (of `padSize`) is fitted into the frame, keeping its
// proportions, so ink anywhere on the pad reaches the picture. Strokes of
// fewer than two points draw nothing.
std::optional<PdfEditorSignatureImage> rasterizeStrokes(const QList<SignatureStroke> &strokes, QSizeF padSize);
// The trimmed text, wrapped within the frame's width less the margins and
// centred; a name that would need more lines than fit is set smaller.
std::optional<PdfEditorSignatureImage> rasterizeText(const QString &text, const QFont &font, const QColor &color);
// The first frame of a picture file as PNG, transparency kept, its longest
// side at most maximumImageSide. Throws PdfEditorImageError when the bytes
// are no picture.
PdfEditorSignatureImage imageFromBytes(const QByteArray &bytes);

QCoro::Task<std::optional<PdfEditorSignatureImage>> fromStrokes(QList<SignatureStroke> strokes, QSizeF padSize);
QCoro::Task<std::optional<PdfEditorSignatureImage>> fromText(QString text, QFont font, QColor color);
QCoro::Task<PdfEditorSignatureImage> fromImageBytes(QByteArray bytes);
} // namespace EditSignatureRaster
