#pragma once

#include <QRectF>
#include <QSizeF>

class QPainter;

// Paints the crop tool over a page view of `viewSize`: everything outside the
// selection dimmed (the page's margins too), the selection's border and
// rule-of-thirds grid, its eight handles, and the page box's outline.
struct CropOverlayPainter {
    QSizeF viewSize;
    QRectF pageBox;
    QRectF selection;

    void paint(QPainter &painter) const;
    friend bool operator==(const CropOverlayPainter &, const CropOverlayPainter &) = default;
};
