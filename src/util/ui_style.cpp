/*
 * Builds the fonts, pixmaps and focus ring that views paint with. Pictures come from the asset
 * bundle; when one yields nothing, the fallbacks draw a replacement with QPainter and take its
 * symbol from symbolPixmap. Sizes are given in logical pixels, while pixmaps hold that size times
 * dpr and carry the ratio, so callers position them in logical pixels.
 */
#include "util/ui_style.h"

#include "assets/asset_images.h"
#include "assets/material_icons.h"
#include "core/app_theme.h"

#include <QCache>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace UiStyle {

QFont font(int pixelSize, int weight)
{
    QFont f(AppTheme::fontFamily);
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

QPixmap assetPixmap(const QString &assetPath, QSize box, qreal dpr)
{
    QSize natural = Assets::naturalSize(assetPath);
    if (natural.isEmpty())
        return {};
    natural.scale(box, Qt::KeepAspectRatio);
    // A very thin picture can scale down to zero on one side: 1000 × 2 in a 100 × 100 box becomes
    // 100 × 0. The lower bound of 1 keeps both sides drawable.
    const std::optional<QImage> img = Assets::image(assetPath, natural.expandedTo(QSize(1, 1)), dpr);
    if (!img)
        return {};
    QPixmap pm = QPixmap::fromImage(*img);
    pm.setDevicePixelRatio(dpr);
    return pm;
}

QPixmap symbolPixmap(const QString &name, int pixelSize, QColor color, qreal dpr)
{
    // Views ask again on every paint; drawing the glyph each time would cost
    // more than the rest of their painting.
    static QCache<QString, QPixmap> cache(8 * 1024 * 1024);
    // The key holds everything that changes the pixels. The colour goes in with its alpha, so a
    // translucent symbol and an opaque one don't share an entry.
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(name).arg(pixelSize).arg(color.rgba(), 0, 16).arg(dpr);
    if (const QPixmap *hit = cache.object(key))
        return *hit;
    QPixmap pm = QPixmap::fromImage(MaterialIcons::image(name, pixelSize, color, dpr));
    pm.setDevicePixelRatio(dpr);
    // The cost is the size in bytes at 4 per pixel: a 24 px symbol at ratio 2 costs 48 × 48 × 4 =
    // 9216 of the 8 MiB. The cache owns the copy and may delete it at once or at a later insert,
    // so callers get pm by value.
    cache.insert(key, new QPixmap(pm), std::max(1, int(pm.width() * pm.height() * 4)));
    return pm;
}

QPixmap placeholderPixmap(QSize size, qreal dpr, const QString &symbol)
{
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size.width(), size.height());
    QPainterPath path;
    const qreal radius = std::min(r.width(), r.height()) * 0.18;
    path.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.fillPath(path, QColor(0xFFF0F1));
    // Half the shorter side but at least 8 px: 60 × 40 gives 20, 10 × 10 gives 8.
    const int glyph = std::max(8, int(std::min(size.width(), size.height()) * 0.5));
    const QPixmap icon = symbolPixmap(symbol, glyph, QColor(0xED, 0x1B, 0x24, 150), dpr);
    p.drawPixmap(QPointF((r.width() - glyph) / 2.0, (r.height() - glyph) / 2.0), icon);
    return pm;
}

QPixmap assetOrPlaceholder(const QString &assetPath, QSize box, qreal dpr, const QString &symbol)
{
    QPixmap pm = assetPixmap(assetPath, box, dpr);
    return pm.isNull() ? placeholderPixmap(box, dpr, symbol) : pm;
}

QPixmap brandPixmap(QSize box, qreal dpr)
{
    QPixmap pm = assetPixmap(QStringLiteral("assets/icons/paperlane_icon.png"), box, dpr);
    if (!pm.isNull())
        return pm;
    const int h = box.height();
    const QFont wordFont = font(int(h * 0.6), 700);
    const int textWidth = QFontMetrics(wordFont).horizontalAdvance(QStringLiteral("Paperlane"));
    // For h = 40 the badge takes 40, the gap 10, and the name starts at x = 50. A narrower box
    // caps the width, and the name is cut off at its edge.
    const int w = std::min(box.width(), h + h / 4 + textWidth);
    pm = QPixmap(QSize(w, h) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath badge;
    badge.addRoundedRect(QRectF(0, 0, h, h), h * 0.25, h * 0.25);
    p.fillPath(badge, QColor(0xED, 0x1B, 0x24));
    const int glyph = int(h * 0.64);
    p.drawPixmap(QPointF((h - glyph) / 2.0, (h - glyph) / 2.0),
                 symbolPixmap(QStringLiteral("description"), glyph, Qt::white, dpr));
    p.setFont(wordFont);
    p.setPen(QColor(0x1B, 0x1B, 0x1B));
    p.drawText(QRect(h + h / 4, 0, w - h - h / 4, h), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Paperlane"));
    return pm;
}

void paintFocusRing(QPainter &painter, const QRectF &rect, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The 2 px pen is centred on its path, so the 1 px inset below keeps the whole stroke inside
    // rect.
    painter.setPen(QPen(QColor(0xFFED1B24), 2));
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

} // namespace UiStyle
