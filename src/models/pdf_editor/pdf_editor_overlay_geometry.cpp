/*
 * Converts between screen points, page view pixels and fractions of the page box, and builds crop
 * selection and annotation placement on these conversions. A crop drag starts in CropDrag::onBody
 * or CropDrag::onHandle, which keep the press point and the starting crop; update then turns that
 * crop into pixels, shifts or resizes it, clamps it and converts it back to fractions. Texts and
 * signatures go from a tap or a drag to a clamped centre, and annotationRect derives the drawn
 * rectangle from it. Apart from the data a CropDrag keeps, results depend on the arguments alone.
 */
#include "models/pdf_editor/pdf_editor_overlay_geometry.h"

#include <algorithm>
#include <array>

QRectF computeContainedImageRect(QSizeF size, int quarterTurns, double aspectRatio)
{
    // A zero or negative ratio counts as a square page, which also keeps the divisions by a valid.
    double a = aspectRatio > 0 ? aspectRatio : 1.0;
    if (quarterTurns % 2 != 0)
        a = 1.0 / a;
    const double boxAspect = size.width() / std::max(size.height(), 1.0);
    double w = 0;
    double h = 0;
    if (a > boxAspect) {
        w = size.width();
        h = size.width() / a;
    } else {
        h = size.height();
        w = a * size.height();
    }
    return {(size.width() - w) / 2.0, (size.height() - h) / 2.0, w, h};
}

QPointF PageBoxMapping::toNormalized(QPointF screenPoint) const
{
    if (box.width() <= 0 || box.height() <= 0)
        return {};
    const QPointF view = viewToScreen.inverted().map(screenPoint);
    return {(view.x() - box.left()) / box.width(), (view.y() - box.top()) / box.height()};
}

QPointF PageBoxMapping::toScreen(QPointF normalized) const
{
    return viewToScreen.map(normalizedToView(box, normalized));
}

QPointF PageBoxMapping::normalizedDelta(QPointF screenDelta) const
{
    // Starts from the box's top-left corner, whose fraction is (0, 0), so the pan cancels out and
    // only the movement remains. At zoom 2, 80 screen pixels are 40 view pixels, or 0.1 of a box
    // 400 wide.
    return toNormalized(viewToScreen.map(box.topLeft()) + screenDelta);
}

bool isFullPageCrop(const PdfEditorCropRect &crop)
{
    return crop.left() <= 0.002 && crop.top() <= 0.002 && crop.width() >= 0.998 && crop.height() >= 0.998;
}

QRectF cropToPixels(const PdfEditorCropRect &crop, const QRectF &box)
{
    const double left = box.left() + crop.left() * box.width();
    const double top = box.top() + crop.top() * box.height();
    return {left, top, crop.width() * box.width(), crop.height() * box.height()};
}

PdfEditorCropRect pixelsToCrop(const QRectF &rect, const QRectF &box)
{
    if (box.width() <= 0 || box.height() <= 0)
        return PdfEditorCropRect::full();
    return PdfEditorCropRect((rect.left() - box.left()) / box.width(), (rect.top() - box.top()) / box.height(),
                             rect.width() / box.width(), rect.height() / box.height())
        .clamped();
}

QRectF clampCropPixels(const QRectF &rect, const QRectF &box)
{
    // Left and top are clamped first and leave room for the minimum side; right and bottom are
    // then measured from the clamped values. With a box from 0 to 1000 and a minimum of 5 %, a
    // span of 980 to 1200 becomes 950 to 1000. The inner std::max calls keep each lower bound at
    // or below its upper bound, as std::clamp requires.
    const double mw = PdfEditorCropRect::minimumSide * box.width();
    const double mh = PdfEditorCropRect::minimumSide * box.height();
    const double left = std::clamp(rect.left(), box.left(), std::max(box.left(), box.right() - mw));
    const double top = std::clamp(rect.top(), box.top(), std::max(box.top(), box.bottom() - mh));
    const double right = std::clamp(rect.right(), left + mw, std::max(left + mw, box.right()));
    const double bottom = std::clamp(rect.bottom(), top + mh, std::max(top + mh, box.bottom()));
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QPointF cropHandlePoint(const QRectF &s, CropHandle handle)
{
    switch (handle) {
    case CropHandle::topLeft:
        return s.topLeft();
    case CropHandle::top:
        return {s.center().x(), s.top()};
    case CropHandle::topRight:
        return s.topRight();
    case CropHandle::right:
        return {s.right(), s.center().y()};
    case CropHandle::bottomRight:
        return s.bottomRight();
    case CropHandle::bottom:
        return {s.center().x(), s.bottom()};
    case CropHandle::bottomLeft:
        return s.bottomLeft();
    case CropHandle::left:
        return {s.left(), s.center().y()};
    }
    return s.topLeft();
}

std::optional<CropHandle> hitCropHandle(const QRectF &selection, QPointF p)
{
    // The enum follows painting order, so the search needs its own list. The squares overlap on a
    // small selection: at 40 pixels wide, topLeft covers x from -14 to 14 and top covers 6 to 34,
    // and a press at x = 10 must go to the corner.
    static constexpr std::array order{CropHandle::topLeft,    CropHandle::topRight, CropHandle::bottomRight,
                                      CropHandle::bottomLeft, CropHandle::top,      CropHandle::right,
                                      CropHandle::bottom,     CropHandle::left};
    const double half = cropHandleHitSize / 2.0;
    for (const CropHandle handle : order) {
        const QPointF c = cropHandlePoint(selection, handle);
        // Left and top edges inclusive, right and bottom exclusive.
        if (p.x() >= c.x() - half && p.x() < c.x() + half && p.y() >= c.y() - half && p.y() < c.y() + half)
            return handle;
    }
    return std::nullopt;
}

// The edges may cross here; clampCropPixels sorts that out in CropDrag::update. When the left edge
// of 100 … 300 is dragged by 400 in a box of 0 … 1000, this yields 500 and 300, which the clamp
// turns into 500 … 550.
QRectF resizeFromHandle(const QRectF &start, CropHandle handle, QPointF d)
{
    double left = start.left();
    double top = start.top();
    double right = start.right();
    double bottom = start.bottom();
    const bool movesLeft =
        handle == CropHandle::topLeft || handle == CropHandle::bottomLeft || handle == CropHandle::left;
    const bool movesRight =
        handle == CropHandle::topRight || handle == CropHandle::bottomRight || handle == CropHandle::right;
    const bool movesTop = handle == CropHandle::topLeft || handle == CropHandle::top || handle == CropHandle::topRight;
    const bool movesBottom =
        handle == CropHandle::bottomLeft || handle == CropHandle::bottom || handle == CropHandle::bottomRight;
    if (movesLeft)
        left += d.x();
    if (movesRight)
        right += d.x();
    if (movesTop)
        top += d.y();
    if (movesBottom)
        bottom += d.y();
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

static bool containsHalfOpen(const QRectF &r, QPointF p)
{
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

CropDrag CropDrag::onBody(const QRectF &box, const PdfEditorCropRect &effectiveCrop, QPointF press)
{
    CropDrag drag;
    const QRectF selection = cropToPixels(effectiveCrop, box);
    if (hitCropHandle(selection, press))
        return drag;
    drag.m_start = press;
    drag.m_startCrop = effectiveCrop;
    // A full-page crop falls through to create, so a press inside it draws a first selection.
    if (containsHalfOpen(selection, press) && !isFullPageCrop(effectiveCrop))
        drag.m_mode = CropDragMode::move;
    else if (box.contains(press))
        drag.m_mode = CropDragMode::create;
    return drag;
}

CropDrag CropDrag::onHandle(const PdfEditorCropRect &effectiveCrop, CropHandle handle, QPointF press)
{
    CropDrag drag;
    drag.m_mode = CropDragMode::resize;
    drag.m_handle = handle;
    drag.m_start = press;
    drag.m_startCrop = effectiveCrop;
    return drag;
}

std::optional<PdfEditorCropRect> CropDrag::update(const QRectF &box, QPointF p) const
{
    const QPointF delta = p - m_start;
    QRectF rect;
    switch (m_mode) {
    case CropDragMode::none:
        return std::nullopt;
    case CropDragMode::create:
        // normalized() allows dragging up or left: from (300, 200) to (100, 50) gives a 200 × 150
        // rectangle at (100, 50). With p still on the press point the size is zero, and the clamp
        // below widens it to the minimum side.
        rect = QRectF(m_start, p).normalized();
        break;
    case CropDragMode::move:
        rect = cropToPixels(m_startCrop, box).translated(delta);
        break;
    case CropDragMode::resize:
        rect = resizeFromHandle(cropToPixels(m_startCrop, box), m_handle, delta);
        break;
    }
    return pixelsToCrop(clampCropPixels(rect, box), box);
}

PdfEditorCropRect nudgeCrop(const PdfEditorCropRect &crop, QPointF delta)
{
    // The upper limit leaves room for the full width, so the crop stops at the edge without
    // shrinking: left 0.58 with width 0.4 nudged by 0.05 ends at 0.6. The width must not exceed 1,
    // or the clamp bounds would cross.
    const double left = std::clamp(crop.left() + delta.x(), 0.0, 1.0 - crop.width());
    const double top = std::clamp(crop.top() + delta.y(), 0.0, 1.0 - crop.height());
    return PdfEditorCropRect(left, top, crop.width(), crop.height()).clamped();
}

// The margin must not exceed 0.5, or the lower bound would pass the upper one.
QPointF clampToMargin(QPointF p, double margin)
{
    return {std::clamp(p.x(), margin, 1.0 - margin), std::clamp(p.y(), margin, 1.0 - margin)};
}

QPointF tapPosition(const QRectF &box, QPointF tap, double margin)
{
    if (box.width() <= 0 || box.height() <= 0)
        return {0.5, 0.5};
    return clampToMargin({(tap.x() - box.left()) / box.width(), (tap.y() - box.top()) / box.height()}, margin);
}

QPointF draggedPosition(const QRectF &box, QPointF start, QPointF pixelDelta, double margin)
{
    if (box.width() <= 0 || box.height() <= 0)
        return clampToMargin(start, margin);
    // The start is in fractions and the movement in pixels, hence the division: from 0.5, 100
    // pixels on a box 500 wide reach 0.7.
    return clampToMargin({start.x() + pixelDelta.x() / box.width(), start.y() + pixelDelta.y() / box.height()}, margin);
}

QPointF normalizedToView(const QRectF &box, QPointF n)
{
    return {box.left() + n.x() * box.width(), box.top() + n.y() * box.height()};
}

double textFontPixels(const QRectF &box, PdfEditorTextFontSize size)
{
    return box.height() * fontSizeFraction(size);
}

QRectF annotationRect(const QRectF &box, QPointF position, QSizeF size)
{
    const QPointF c = normalizedToView(box, position);
    // The far edge is limited first and the near edge last, so the near edge wins for oversized
    // content. On a box 400 wide, a width of 100 centred at 0.95 would start at 330 and is moved
    // to 300; a width of 500 starts at 0.
    const auto inside = [](double start, double length, double from, double span) {
        return std::max(from, std::min(start, from + span - length));
    };
    return {inside(c.x() - size.width() / 2.0, size.width(), box.left(), box.width()),
            inside(c.y() - size.height() / 2.0, size.height(), box.top(), box.height()), size.width(), size.height()};
}

QRectF signatureRect(const QRectF &box, QPointF position, double aspectRatio, double widthFraction)
{
    // The ratio here is height ÷ width, the inverse of the one computeContainedImageRect takes. On
    // a box 500 wide, 0.28 gives a width of 140, and a ratio of 0.5 a height of 70.
    const double w = box.width() * widthFraction;
    return annotationRect(box, position, QSizeF(w, w * aspectRatio));
}
