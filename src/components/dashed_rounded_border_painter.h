#pragma once

#include <QColor>
#include <QPainterPath>
#include <QSizeF>

class QPainter;

// Paints a rounded rectangle outline as dashes walked along its length from
// the outline's own start (left edge, below the top-left corner, clockwise).
// The last dash is cut at the end of the outline and is followed by no gap.
struct DashedRoundedBorderPainter {
    QColor color;
    qreal strokeWidth = 2;
    qreal radius = 0;
    qreal dashLength = 5;
    qreal gapLength = 4;

    // Strokes the dashes of the outline covering (0, 0, size), the stroke centred on it.
    void paint(QPainter &painter, QSizeF size) const;
    bool shouldRepaint(const DashedRoundedBorderPainter &old) const { return !(*this == old); }

    // The dashes as open sub-paths (for painting and for checks).
    QPainterPath dashes(QSizeF size) const;
    // Length of the rounded outline of `size` with corner `radius` (clamped to half the shorter side).
    static qreal outlineLength(QSizeF size, qreal radius);

    bool operator==(const DashedRoundedBorderPainter &) const = default;
};
