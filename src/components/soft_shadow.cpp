/*
 * Draws blurred shadows under rounded boxes, and raised cards on top of them. paintSoftShadow
 * converts the blur to device pixels, renders the opaque shape once into an image, blurs it
 * through blurImage and blurLine, and keeps the result in a function-wide cache that later calls
 * draw from. paintRaisedCard paints that shadow first, then fills and outlines the card over it.
 */
#include "components/soft_shadow.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <vector>

namespace {

// Three box blurs of radius r approximate a Gaussian of sigma ~ r. Works on
// premultiplied ARGB, channel by channel; pixels outside count as transparent.
void blurLine(uchar *data, int count, int stride, int radius, std::vector<int> &scratch)
{
    // The line is overwritten in place, while the running sum still has to subtract source values
    // already replaced, so they are copied out first.
    scratch.resize(count);
    for (int i = 0; i < count; ++i)
        scratch[i] = data[i * stride];
    const int window = 2 * radius + 1;
    int sum = 0;
    // Before pixel 0 only the right half of its window lies inside the line. With radius 1 the
    // values 0 0 90 0 0 become 0 30 30 30 0.
    for (int k = 0; k <= radius && k < count; ++k)
        sum += scratch[k];
    for (int i = 0; i < count; ++i) {
        data[i * stride] = uchar(sum / window);
        if (i + radius + 1 < count)
            sum += scratch[i + radius + 1];
        if (i - radius >= 0)
            sum -= scratch[i - radius];
    }
}

// Each pass spreads colour by radius pixels along both axes, so three passes reach 3 * radius, the
// margin paintSoftShadow leaves around the shape.
void blurImage(QImage &image, int radius)
{
    std::vector<int> scratch;
    const int w = image.width(), h = image.height();
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < 4; ++c)
                blurLine(image.scanLine(y) + c, w, 4, radius, scratch);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                blurLine(image.bits() + x * 4 + c, h, int(image.bytesPerLine()), radius, scratch);
    }
}

} // namespace

void paintSoftShadow(QPainter &painter, const QRectF &box, qreal radius, const QColor &color, QPointF offset,
                     qreal blurRadius, qreal dpr)
{
    if (!color.isValid() || color.alpha() == 0 || box.isEmpty())
        return;
    // A blurRadius of 8 gives sigma 5.12; at dpr 1 that is a box radius of 6 and a margin of 18
    // pixels.
    const qreal sigma = blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0;
    const int blur = int(std::ceil(sigma * dpr));
    const int margin = 3 * blur;
    const QSize pixels(int(std::ceil(box.width() * dpr)) + 2 * margin, int(std::ceil(box.height() * dpr)) + 2 * margin);
    // Away from its corners a blurred rounded box is the same along each edge, so
    // a box larger than its corners is drawn from a small blurred square: its
    // corners as they are, its middle rows and columns stretched. Cards of any
    // size then share one blur, computed once.
    const int corner = margin + int(std::ceil(radius * dpr)) + 1;
    // The strict comparison leaves at least one middle pixel to stretch into. With blur 6, radius
    // 14 and dpr 1, corner is 33 and the shared square is 67 pixels wide.
    const bool ninePatch = pixels.width() > 2 * corner && pixels.height() > 2 * corner;
    const QSize shape = ninePatch ? QSize(2 * corner + 1, 2 * corner + 1) : pixels;
    // The alpha is left out here and in the key and applied as painter opacity below, so shadows
    // that differ only in alpha share one picture.
    const QColor opaque(color.red(), color.green(), color.blue());
    const QString key = QStringLiteral("%1x%2:%3:%4:%5")
                            .arg(shape.width())
                            .arg(shape.height())
                            .arg(radius * dpr)
                            .arg(blur)
                            .arg(opaque.rgb(), 0, 16);
    // Its own cache, so that other users of the global pixmap cache cannot push
    // the shadows of views repainted every frame out of it.
    static QCache<QString, QPixmap> cache(32 * 1024 * 1024);
    QPixmap pixmap;
    if (const QPixmap *hit = cache.object(key)) {
        pixmap = *hit;
    } else {
        QImage image(shape, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner scope ends this painter before blurImage writes to the image's bytes.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath outline;
            outline.addRoundedRect(QRectF(margin, margin, shape.width() - 2 * margin, shape.height() - 2 * margin),
                                   radius * dpr, radius * dpr);
            p.fillPath(outline, opaque);
        }
        if (blur > 0)
            blurImage(image, blur);
        pixmap = QPixmap::fromImage(std::move(image));
        // The cache owns the copy it is given and drops it at once if it costs more than the whole
        // limit, so drawing uses the local pixmap. The cost is the picture's size in bytes.
        cache.insert(key, new QPixmap(pixmap), std::max(1, shape.width() * shape.height() * 4));
    }
    const QRectF target(box.topLeft() + offset - QPointF(margin, margin) / dpr, QSizeF(pixels) / dpr);
    painter.save();
    painter.setOpacity(color.alphaF());
    if (!ninePatch) {
        pixmap.setDevicePixelRatio(dpr);
        painter.drawPixmap(target.topLeft(), pixmap);
    } else {
        const qreal k = corner / dpr;
        const qreal tx[] = {target.left(), target.left() + k, target.right() - k, target.right()};
        const qreal ty[] = {target.top(), target.top() + k, target.bottom() - k, target.bottom()};
        // The source's middle column is a single pixel, for example 33 to 34 of 67, so stretching
        // it repeats one colour along the edge.
        const qreal sx[] = {0, qreal(corner), qreal(corner + 1), qreal(shape.width())};
        const qreal sy[] = {0, qreal(corner), qreal(corner + 1), qreal(shape.height())};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                painter.drawPixmap(QRectF(tx[i], ty[j], tx[i + 1] - tx[i], ty[j + 1] - ty[j]), pixmap,
                                   QRectF(sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]));
        }
    }
    painter.restore();
}

void paintRaisedCard(QPainter &painter, const QRectF &card, const RaisedCardStyle &style, qreal dpr)
{
    paintSoftShadow(painter, card, style.radius, style.shadow, style.shadowOffset, style.shadowBlur, dpr);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half the outline's width is taken off each side, so the stroke, centred on the path, stays
    // inside the card.
    const qreal inset = style.outline.alpha() > 0 ? style.outlineWidth / 2 : 0;
    shape.addRoundedRect(card.adjusted(inset, inset, -inset, -inset), style.radius, style.radius);
    painter.fillPath(shape, style.fill);
    if (style.outline.alpha() > 0) {
        painter.setPen(QPen(style.outline, style.outlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
    painter.restore();
}
