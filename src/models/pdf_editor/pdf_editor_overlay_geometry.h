#pragma once

#include "models/pdf_editor/pdf_editor_crop_rect.h"
#include "models/pdf_editor/pdf_editor_options.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <optional>

// The geometry the page overlays share, as pure functions of values.
//
// The page box is the rectangle, in a page view's own coordinates, in which
// the page is shown after its quarter turns. Crops, texts and signatures are
// stored as fractions of that box (origin top-left, y down), so they refer to
// the page as displayed and follow it through any window size, zoom or pan.

// The page box of a page whose unrotated width ÷ height is `aspectRatio`,
// contained and centred in a view of `size`.
QRectF computeContainedImageRect(QSizeF size, int quarterTurns, double aspectRatio);

// A page box as it appears on screen: the box in the page view's coordinates
// and the transform from those to the coordinates the pointer arrives in (the
// workspace's zoom and pan; identity when the overlay gets its own events).
struct PageBoxMapping {
    QRectF box;
    QTransform viewToScreen;

    // Fractions of the box for a screen point, and back. A box without area
    // maps every point to the origin.
    QPointF toNormalized(QPointF screenPoint) const;
    QPointF toScreen(QPointF normalized) const;
    // A pointer movement on screen as fractions of the box.
    QPointF normalizedDelta(QPointF screenDelta) const;
};

// ---- crop ----

// The eight handles of a crop selection, in painting order.
enum class CropHandle { topLeft, top, topRight, right, bottomRight, bottom, bottomLeft, left };
enum class CropDragMode { none, create, move, resize };

inline constexpr double cropHandleSize = 10.0;
inline constexpr double cropHandleHitSize = 28.0;

// Within 0.002 of the whole page on every side: never reported to the screen.
bool isFullPageCrop(const PdfEditorCropRect &crop);
QRectF cropToPixels(const PdfEditorCropRect &crop, const QRectF &box);
// Clamped to the page (PdfEditorCropRect::clamped); full() for a box without area.
PdfEditorCropRect pixelsToCrop(const QRectF &rect, const QRectF &box);
// Keeps a rectangle inside the box and at least 5 % of it on each side.
QRectF clampCropPixels(const QRectF &rect, const QRectF &box);
QPointF cropHandlePoint(const QRectF &selection, CropHandle handle);
// The handle whose 28 × 28 square holds `p`, corners before edges.
std::optional<CropHandle> hitCropHandle(const QRectF &selection, QPointF p);
// `start` with the edges that `handle` moves shifted by `delta` (not clamped).
QRectF resizeFromHandle(const QRectF &start, CropHandle handle, QPointF delta);

// One crop drag, from the press to the release, in view coordinates.
class CropDrag
{
public:
    CropDrag() = default;

    // A press on the body: moves the selection when it lies inside it (and
    // the crop is not the whole page), else draws a new one when inside the
    // page box; otherwise nothing starts (mode none). A press on a handle
    // starts nothing here: the handle's own target takes it.
    static CropDrag onBody(const QRectF &box, const PdfEditorCropRect &effectiveCrop, QPointF press);
    static CropDrag onHandle(const PdfEditorCropRect &effectiveCrop, CropHandle handle, QPointF press);

    CropDragMode mode() const { return m_mode; }
    bool isActive() const { return m_mode != CropDragMode::none; }
    // The crop the pointer at `p` selects; none when no drag runs. Every
    // update starts again from the press, so moving back restores the start.
    std::optional<PdfEditorCropRect> update(const QRectF &box, QPointF p) const;

private:
    CropDragMode m_mode = CropDragMode::none;
    CropHandle m_handle = CropHandle::topLeft;
    QPointF m_start;
    PdfEditorCropRect m_startCrop;
};

// The crop shifted by a fraction of the page, kept whole inside the page.
PdfEditorCropRect nudgeCrop(const PdfEditorCropRect &crop, QPointF delta);

// ---- texts and signatures ----

// How close to an edge of the page box a text's or a signature's centre may come.
inline constexpr double textEdgeMargin = 0.05;
inline constexpr double signatureEdgeMargin = 0.08;
// Keyboard nudges, as fractions of the page box: an arrow key, Shift + arrow.
inline constexpr double annotationNudgeStep = 0.005;
inline constexpr double annotationLargeNudgeStep = 0.05;

// Each coordinate clamped to margin … 1 − margin.
QPointF clampToMargin(QPointF normalized, double margin);
// A tap in view coordinates as a clamped position on the page box.
QPointF tapPosition(const QRectF &box, QPointF tap, double margin);
// The position a drag reaches: the start moved by the pointer's movement in
// view pixels, clamped.
QPointF draggedPosition(const QRectF &box, QPointF startPosition, QPointF pixelDelta, double margin);
QPointF normalizedToView(const QRectF &box, QPointF normalized);

// A text's font size in logical pixels: it follows the page box's height.
double textFontPixels(const QRectF &box, PdfEditorTextFontSize size);
// Where a text or a signature of `size` is drawn: centred on its position
// (fractions of the page box), moved inwards just enough to lie inside the
// box when its centre is too near an edge (at the box's left or top edge when
// it is larger than the box). The page views and the export both place by
// this rule, so nothing placed is ever cut at the page's edge, and the saved
// page shows what was seen.
QRectF annotationRect(const QRectF &box, QPointF position, QSizeF size);
// A signature's box: 28 % of the page box wide, as high as its picture's
// ratio makes it, placed by annotationRect.
QRectF signatureRect(const QRectF &box, QPointF position, double aspectRatio, double widthFraction = 0.28);
