/*
 * Turns the asset paths used by pages into images, sizes or raw bytes from the executable's
 * resources. Each public function first calls locate(), which picks the exact file or its .svg
 * twin, and gives an empty result when neither exists. image() then looks in a shared cache and,
 * on a miss, draws the vector or decodes the raster at the wanted pixel size. The cache is the
 * only state shared between calls; its mutex is held for lookup and insertion but not while
 * rendering.
 */
#include "assets/asset_images.h"

#include "assets/bundled_fonts.h"

#include <QCache>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace Assets {

namespace {

// Pages name raster files; the artwork ships as vector drawings under the same
// path with an .svg suffix so that it can be rendered for any pixel density.
struct Source {
    // Full resource path including the ":/" prefix, ready for QFile and the Qt readers.
    QString resource;
    bool vector = false;
};

// An exact match wins over the vector twin, so a raster file that is really bundled is used as it
// is. Otherwise "assets/icons/a.png" is tried as ":/assets/icons/a.svg".
std::optional<Source> locate(const QString &assetPath)
{
    if (assetPath.isEmpty())
        return std::nullopt;
    const QString direct = QStringLiteral(":/") + assetPath;
    if (QFile::exists(direct) && !QFileInfo(direct).isDir())
        return Source{direct, assetPath.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)};
    const qsizetype dot = assetPath.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = assetPath.lastIndexOf(QLatin1Char('/'));
    // The last dot must lie after the last slash to be a suffix: in "a.b/c" it belongs to the
    // folder. Without either character both are -1, which also ends here.
    if (dot <= slash)
        return std::nullopt;
    const QString vector = QStringLiteral(":/") + assetPath.left(dot) + QStringLiteral(".svg");
    if (QFile::exists(vector))
        return Source{vector, true};
    return std::nullopt;
}

// Fills in the side that is not positive from the natural aspect ratio: 100x0 with a natural
// 200x50 gives 100x25. Neither side positive gives the natural size. An unknown natural size gives
// an empty result unless both sides were requested, in which case the request is used even if it
// distorts the picture.
QSize fitMissingSide(QSize requested, QSize natural)
{
    if (requested.width() > 0 && requested.height() > 0)
        return requested;
    if (natural.isEmpty())
        return {};
    if (requested.width() > 0)
        return {requested.width(), qMax(1, qRound(requested.width() * qreal(natural.height()) / natural.width()))};
    if (requested.height() > 0)
        return {qMax(1, qRound(requested.height() * qreal(natural.width()) / natural.height())), requested.height()};
    return natural;
}

// Rendered pictures are kept so that views may ask again on every paint.
QMutex cacheMutex;
// QCache is not thread-safe and even a lookup reorders its entries, so hold cacheMutex for each
// access.
QCache<QString, QImage> &renderCache()
{
    static QCache<QString, QImage> cache(48 * 1024 * 1024); // cost: bytes
    return cache;
}

// Upper bound for one drawing, 67,108,864 pixels, or 256 MiB at four bytes each.
constexpr qint64 maxPixels = 8192LL * 8192LL;

std::optional<QImage> renderVector(const QString &resource, QSize logicalSize, qreal dpr)
{
    // Captions in the artwork need the font database, which only a GUI
    // application has; they are set in the bundled typefaces.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    registerBundledFonts();
    QSvgRenderer renderer(resource);
    if (!renderer.isValid())
        return std::nullopt;
    const QSize logical = fitMissingSide(logicalSize, renderer.defaultSize());
    if (logical.isEmpty())
        return std::nullopt;
    const QSize pixels(qMax(1, qRound(logical.width() * dpr)), qMax(1, qRound(logical.height() * dpr)));
    // Widened to 64 bits before multiplying, since the product of two large int sides could
    // overflow.
    if (qint64(pixels.width()) * pixels.height() > maxPixels)
        return std::nullopt;
    QImage img(pixels, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return std::nullopt;
    img.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is changed and returned. The pixel
        // ratio is still 1 here, so the target rectangle is in device pixels.
        QPainter p(&img);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    img.setDevicePixelRatio(dpr);
    return img;
}

std::optional<QImage> renderRaster(const QString &resource, QSize logicalSize, qreal dpr)
{
    QImageReader reader(resource);
    const QSize logical = fitMissingSide(logicalSize, reader.size());
    const QSize pixels(qRound(logical.width() * dpr), qRound(logical.height() * dpr));
    // An unknown size leaves `pixels` empty and the picture is read unscaled. Asking the reader to
    // scale avoids a separate pass over the full image here.
    if (!pixels.isEmpty() && pixels != reader.size())
        reader.setScaledSize(pixels);
    QImage img = reader.read();
    if (img.isNull())
        return std::nullopt;
    img.setDevicePixelRatio(dpr);
    return img;
}

} // namespace

std::optional<QImage> image(const QString &assetPath, QSize logicalSize, qreal devicePixelRatio)
{
    // Zero, negative, infinite and NaN ratios become 1, so the size arithmetic below stays finite.
    const qreal dpr = (devicePixelRatio > 0 && std::isfinite(devicePixelRatio)) ? devicePixelRatio : 1.0;
    const std::optional<Source> source = locate(assetPath);
    if (!source)
        return std::nullopt;
    // Holds the size as requested, before a missing side is filled in, so 100x0 and 100x25 are
    // separate entries even when they render alike.
    const QString key =
        QStringLiteral("%1|%2x%3|%4").arg(source->resource).arg(logicalSize.width()).arg(logicalSize.height()).arg(dpr);
    {
        QMutexLocker lock(&cacheMutex);
        // The copy is made under the lock and shares the pixel data, so it stays valid if the
        // entry is evicted later.
        if (const QImage *cached = renderCache().object(key))
            return *cached;
    }
    std::optional<QImage> img = source->vector ? renderVector(source->resource, logicalSize, dpr)
                                               : renderRaster(source->resource, logicalSize, dpr);
    if (img) {
        QMutexLocker lock(&cacheMutex);
        // The cache takes ownership of the new object and deletes it at once if its cost exceeds
        // the limit. A four-byte image above 12,582,912 pixels, such as 4096x3072, is thus
        // returned but not kept. Two threads missing together both render, and the later insert
        // replaces the earlier.
        renderCache().insert(key, new QImage(*img), qMax<qsizetype>(1, img->sizeInBytes()));
    }
    return img;
}

QSize naturalSize(const QString &assetPath)
{
    const std::optional<Source> source = locate(assetPath);
    if (!source)
        return {};
    // Reads the size without rendering, so this works without the GUI application that
    // renderVector() requires.
    if (source->vector) {
        QSvgRenderer renderer(source->resource);
        return renderer.isValid() ? renderer.defaultSize() : QSize();
    }
    QImageReader reader(source->resource);
    return reader.canRead() ? reader.size() : QSize();
}

bool exists(const QString &assetPath)
{
    return locate(assetPath).has_value();
}

std::optional<QByteArray> data(const QString &assetPath)
{
    const std::optional<Source> source = locate(assetPath);
    if (!source)
        return std::nullopt;
    QFile file(source->resource);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace Assets
