#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <Qt>

class QPainter;

// Paints the soft shadow of a rounded box: the box's shape in `color`, moved by
// `offset` and blurred by `blurRadius` (the blur's reach; its sigma is about
// 0.58 of it). The blurred picture is cached by its pixel size, so repainting
// a view of unchanged size costs one blit.
void paintSoftShadow(QPainter &painter, const QRectF &box, qreal radius, const QColor &color, QPointF offset,
                     qreal blurRadius, qreal dpr);

// How a raised card is drawn: its shadow, fill and optional 1 px outline.
struct RaisedCardStyle {
    qreal radius = 14;
    QColor shadow = QColor(0, 0, 0, 24);
    QPointF shadowOffset = QPointF(0, 3);
    qreal shadowBlur = 8;
    QColor fill = Qt::white;
    QColor outline = Qt::transparent;
    qreal outlineWidth = 1;
};

// A card lifted off the page: the soft shadow under it, then the rounded card.
void paintRaisedCard(QPainter &painter, const QRectF &card, const RaisedCardStyle &style, qreal dpr);
