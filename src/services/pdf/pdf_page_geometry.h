#pragma once

#include <QRectF>
#include <QSizeF>
#include <QTransform>

// How a page is shown: its visible box in user space (the crop box inside the
// media box; x0 < x1, y0 < y1, y upwards) and its clockwise turn in degrees
// (0, 90, 180 or 270).
struct PdfShownBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int rotation = 0;

    bool isEmpty() const { return !(x1 > x0) || !(y1 > y0); }
    // Width and height as shown (exchanged for a quarter turn).
    QSizeF shownSize() const;
    // From shown coordinates (points from the shown top-left corner, y
    // downwards) to the page's user space.
    QTransform shownToUser() const;
};

// 0, 90, 180 or 270 for any multiple of 90 (others are taken as 0, as viewers do).
int normalizedPdfRotation(long long degrees);

// The part of the page that `cropFractions` (of the shown box, from its
// top-left corner) selects, as a box in user space, with the page's turn.
PdfShownBox croppedShownBox(const PdfShownBox &box, const QRectF &cropFractions);

// The bounding box of `rect` (x0, y0, x1, y1 in any order) mapped by `m`.
QRectF mappedBounds(const QTransform &m, const QRectF &rect);
