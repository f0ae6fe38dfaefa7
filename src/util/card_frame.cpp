/*
 * Paints a rounded card, back to front: shadow layers, fill, then outline. The shadow margin is
 * also set as the contents margins, so a layout inside the widget stays on the card.
 */
#include "util/card_frame.h"

#include <QPainter>
#include <QPainterPath>

CardFrame::CardFrame(Style style, QWidget *parent) : QWidget(parent), m_style(style)
{
    setAttribute(Qt::WA_StyledBackground, false);
    setContentsMargins(m_style.shadowMargin, m_style.shadowMargin, m_style.shadowMargin, m_style.shadowMargin);
}

QRect CardFrame::cardRect() const
{
    const int m = m_style.shadowMargin;
    return rect().adjusted(m, m, -m, -m);
}

void CardFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres: a card from 0 to 100 is
    // outlined from 0.5 to 99.5, which stays crisp.
    const QRectF card = QRectF(cardRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const int m = m_style.shadowMargin;
    if (m > 0) {
        // A stack of faint rounded rectangles, offset downwards, reads as a blur.
        p.setPen(Qt::NoPen);
        // With a margin of 12 this draws 12 layers of alpha 36 / 12 = 3, from 12 pixels of spread
        // down to 1. Above 36 the integer division gives 0, and the lower bound of 1 keeps the
        // shadow visible.
        for (int i = m; i >= 1; --i) {
            const qreal spread = i;
            // Layers overlap, so the darkness adds up towards the card's edge.
            const int alpha = std::max(1, 36 / m);
            p.setBrush(QColor(0, 0, 0, alpha));
            p.drawRoundedRect(card.adjusted(-spread, -spread + 3, spread, spread + 3), m_style.radius + spread,
                              m_style.radius + spread);
        }
    }
    QPainterPath path;
    path.addRoundedRect(card, m_style.radius, m_style.radius);
    p.fillPath(path, m_style.fill);
    if (m_style.border.alpha() > 0) {
        p.setPen(QPen(m_style.border, 1));
        p.drawPath(path);
    }
}
