#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

namespace rlottie {
class Animation;
}

// A vector animation in the Lottie JSON format, rendered frame by frame into
// images. Copies share the parsed animation. Rendering is not reentrant: use one
// object per thread.
class LottieAnimation
{
public:
    // Parses `json`; nothing when it is not a playable animation.
    static std::optional<LottieAnimation> fromData(const QByteArray &json);
    // Loads a bundled animation by its asset path ("assets/animations/celebration.json").
    static std::optional<LottieAnimation> fromAsset(const QString &assetPath);

    int frameCount() const;
    double frameRate() const;
    // Design size of the animation in pixels.
    QSize size() const;
    // Milliseconds between two frames when played at the animation's own rate.
    int frameIntervalMs() const;

    // Frame `frame` (wrapped into range) scaled to fit `pixelSize`, centred, on a
    // transparent background, as QImage::Format_ARGB32_Premultiplied.
    QImage renderFrame(int frame, QSize pixelSize) const;

private:
    explicit LottieAnimation(std::shared_ptr<rlottie::Animation> animation);
    std::shared_ptr<rlottie::Animation> m_animation;
};
