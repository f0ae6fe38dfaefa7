#include "assets/asset_images.h"

#include <QFile>
#include <QImageReader>

namespace Assets {

namespace {
QString resourcePath(const QString &assetPath)
{
    return QStringLiteral(":/") + assetPath;
}
} // namespace

std::optional<QImage> image(const QString &assetPath, QSize logicalSize, qreal devicePixelRatio)
{
    QImageReader reader(resourcePath(assetPath));
    if (logicalSize.isValid() && !logicalSize.isEmpty())
        reader.setScaledSize(logicalSize * devicePixelRatio);
    QImage img = reader.read();
    if (img.isNull())
        return std::nullopt;
    img.setDevicePixelRatio(devicePixelRatio);
    return img;
}

QSize naturalSize(const QString &assetPath)
{
    QImageReader reader(resourcePath(assetPath));
    return reader.canRead() ? reader.size() : QSize();
}

} // namespace Assets
