#include "components/soft_shadow.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <cmath>
#include <vector>

namespace {

// Three box blurs of radius r approximate a Gaussian of sigma ~ r. Works on
// premultiplied ARGB, channel by channel; pixels outside count as transparent.
void blurLine(uchar *data, int count, int stride, int radius, std::vector<int> &scratch)
{
    scratch.resize(count);
    for (int i = 0; i < count; ++i)
        scratch[i] = data[i * stride];
    const int window = 2 * radius + 1;
    int sum = 0;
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
    const qreal sigma = blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0;
    const int blur = int(std::ceil(sigma * dpr));
    const int margin = 3 * blur;
    const QSize pixels(int(std::ceil(box.width() * dpr)) + 2 * margin, int(std::ceil(box.height() * dpr)) + 2 * margin);
    const QColor opaque(color.red(), color.green(), color.blue());
    const QString key = QStringLiteral("pl-soft-shadow:%1x%2:%3:%4:%5")
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(radius * dpr)
                            .arg(blur)
                            .arg(opaque.rgb(), 0, 16);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath shape;
            shape.addRoundedRect(QRectF(margin, margin, pixels.width() - 2 * margin, pixels.height() - 2 * margin),
                                 radius * dpr, radius * dpr);
            p.fillPath(shape, opaque);
        }
        if (blur > 0)
            blurImage(image, blur);
        pixmap = QPixmap::fromImage(std::move(image));
        QPixmapCache::insert(key, pixmap);
    }
    pixmap.setDevicePixelRatio(dpr);
    painter.save();
    painter.setOpacity(color.alphaF());
    painter.drawPixmap(box.topLeft() + offset - QPointF(margin, margin) / dpr, pixmap);
    painter.restore();
}
