/*
 * Draws symbols as text in the bundled icon font, registering the fonts whenever the family name
 * is requested.
 */
#include "assets/material_icons.h"

#include "assets/bundled_fonts.h"

#include <QFont>
#include <QPainter>

namespace MaterialIcons {

QString fontFamily()
{
    registerBundledFonts();
    return QStringLiteral("Material Icons");
}

QString glyph(const QString &name)
{
    // Ligature font: the name itself shapes into the symbol.
    return name;
}

QImage image(const QString &name, int pixelSize, QColor color, qreal devicePixelRatio)
{
    // The buffer is in device pixels while painting stays in logical ones: size 24 at ratio 1.5
    // allocates 36x36 but is still drawn in a 24x24 rectangle.
    QImage img(QSize(pixelSize, pixelSize) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(devicePixelRatio);
    img.fill(Qt::transparent);
    QPainter p(&img);
    QFont f(fontFamily());
    f.setPixelSize(pixelSize);
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, glyph(name));
    return img;
}

} // namespace MaterialIcons
