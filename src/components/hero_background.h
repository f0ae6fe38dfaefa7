#pragma once

#include <QPixmap>
#include <QSize>

class QPainter;

// The backdrop of the conversion and tool heroes: the hero background picture
// over the whole block, pale pink while the picture is missing. The picture is
// drawn again only when the block's size or pixel ratio changes.
class HeroBackground
{
public:
    void paint(QPainter &painter, QSize size, qreal devicePixelRatio);

private:
    QPixmap m_picture;
};
