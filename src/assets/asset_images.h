#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace Assets {

// The picture for an asset path as pages name it ("assets/icons/imgtopdf_icon.png"),
// rendered for `logicalSize` at `devicePixelRatio` so it stays sharp on any screen.
// An empty `logicalSize` means the natural size; when only one side is positive the
// other follows the picture's aspect ratio. The result carries `devicePixelRatio`.
// Nothing when the asset is missing or broken, or when no QGuiApplication exists
// (drawings need its font database); callers then show their own fallback.
// Safe to call from any thread.
std::optional<QImage> image(const QString &assetPath, QSize logicalSize = {}, qreal devicePixelRatio = 1.0);

// Natural size of an asset in logical pixels, or an empty size when it is missing.
QSize naturalSize(const QString &assetPath);

// Whether the executable ships something for this asset path.
bool exists(const QString &assetPath);

// The raw bytes of a bundled asset (animations, data files); nothing when missing.
std::optional<QByteArray> data(const QString &assetPath);

} // namespace Assets
