#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace Assets {

// The picture for an asset path as pages name it ("assets/icons/imgtopdf_icon.png"),
// rendered for `logicalSize` (its natural size when empty) at `devicePixelRatio`
// so it stays sharp on any screen. Nothing when the asset is missing or broken;
// callers then show their own fallback.
std::optional<QImage> image(const QString &assetPath, QSize logicalSize = {}, qreal devicePixelRatio = 1.0);

// Natural size of an asset in logical pixels, or an empty size when it is missing.
QSize naturalSize(const QString &assetPath);

} // namespace Assets
