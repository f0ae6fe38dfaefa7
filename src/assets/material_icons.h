#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Material symbols drawn from the bundled icon font, by their names
// ("undo", "picture_as_pdf", "rotate_right", ...).
namespace MaterialIcons {

// The font family to set on a QFont to draw symbols as text.
QString fontFamily();
// The text (one code point) that draws the named symbol; empty when unknown.
QString glyph(const QString &name);
// The symbol as a square image of `pixelSize` logical pixels in `color`;
// a transparent image when the name is unknown.
QImage image(const QString &name, int pixelSize, QColor color, qreal devicePixelRatio = 1.0);

} // namespace MaterialIcons
