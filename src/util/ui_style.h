#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>

class QPainter;
class QRectF;
class QWidget;

// Small drawing helpers shared by the site shell's views.
namespace UiStyle {

// The site font at a pixel size and CSS-style weight (400 regular, 600 semi-bold, 700 bold).
QFont font(int pixelSize, int weight = 400);

// An asset picture fitted inside `box` keeping its proportions, sharp at `dpr`;
// a null pixmap when the asset is missing.
QPixmap assetPixmap(const QString &assetPath, QSize box, qreal dpr);
// A Material symbol as a square pixmap.
QPixmap symbolPixmap(const QString &name, int pixelSize, QColor color, qreal dpr);
// Neutral stand-in for a missing picture: a pale rounded square with a symbol.
QPixmap placeholderPixmap(QSize size, qreal dpr, const QString &symbol = QStringLiteral("image"));

// The asset fitted in `box`, or the placeholder when it is missing.
QPixmap assetOrPlaceholder(const QString &assetPath, QSize box, qreal dpr,
                           const QString &symbol = QStringLiteral("image"));

// The brand logo fitted in `box`; while its artwork is missing, a word mark
// (red badge with a document symbol and the name) drawn to the same box.
QPixmap brandPixmap(QSize box, qreal dpr);

// The shell's keyboard focus mark: a 2 px brand red outline just inside
// `rect`, rounded like the control it surrounds.
void paintFocusRing(QPainter &painter, const QRectF &rect, qreal radius);

} // namespace UiStyle
