#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

// Paints the soft shadow of a rounded box: the box's shape in `color`, moved by
// `offset` and blurred by `blurRadius` (the blur's reach; its sigma is about
// 0.58 of it). The blurred picture is cached by its pixel size, so repainting
// a view of unchanged size costs one blit.
void paintSoftShadow(QPainter &painter, const QRectF &box, qreal radius, const QColor &color, QPointF offset,
                     qreal blurRadius, qreal dpr);
