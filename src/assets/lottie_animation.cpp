/*
 * Wraps an rlottie animation so that it can be drawn frame by frame into QImages. fromAsset()
 * reads the bundled bytes and passes them to fromData(), which rejects input that cannot be
 * played. The private constructor is reached only after those checks, so the other methods rely on
 * a non-null animation with at least one frame, a real size and a positive rate.
 */
#include "assets/lottie_animation.h"

#include "assets/asset_images.h"

#include <QCryptographicHash>

#include <rlottie.h>

#include <cmath>

LottieAnimation::LottieAnimation(std::shared_ptr<rlottie::Animation> animation) : m_animation(std::move(animation))
{}

std::optional<LottieAnimation> LottieAnimation::fromData(const QByteArray &json)
{
    if (json.trimmed().isEmpty())
        return std::nullopt;
    // The player caches parsed models by key: derive it from the content so two
    // different animations never share a model and the same one is parsed once.
    const std::string key =
        "paperlane:" + QCryptographicHash::hash(json, QCryptographicHash::Sha1).toHex().toStdString();
    std::unique_ptr<rlottie::Animation> animation =
        rlottie::Animation::loadFromData(std::string(json.constData(), size_t(json.size())), key);
    if (!animation || animation->totalFrame() == 0)
        return std::nullopt;
    size_t w = 0;
    size_t h = 0;
    animation->size(w, h);
    // Written as a negated comparison so that a NaN rate is rejected too; frameIntervalMs()
    // divides by this value.
    if (w == 0 || h == 0 || !(animation->frameRate() > 0))
        return std::nullopt;
    // Shared ownership lets copies of the object use one parsed animation.
    return LottieAnimation(std::shared_ptr<rlottie::Animation>(std::move(animation)));
}

std::optional<LottieAnimation> LottieAnimation::fromAsset(const QString &assetPath)
{
    const std::optional<QByteArray> json = Assets::data(assetPath);
    if (!json)
        return std::nullopt;
    return fromData(*json);
}

int LottieAnimation::frameCount() const
{
    return int(m_animation->totalFrame());
}

double LottieAnimation::frameRate() const
{
    return m_animation->frameRate();
}

QSize LottieAnimation::size() const
{
    size_t w = 0;
    size_t h = 0;
    m_animation->size(w, h);
    return QSize(int(w), int(h));
}

int LottieAnimation::frameIntervalMs() const
{
    // Rounded to whole milliseconds: 60 frames per second gives 17, 30 gives 33. The floor of 1
    // keeps very high rates from giving a zero interval.
    return qMax(1, int(std::lround(1000.0 / frameRate())));
}

QImage LottieAnimation::renderFrame(int frame, QSize pixelSize) const
{
    if (pixelSize.isEmpty())
        return {};
    QImage img(pixelSize, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return {};
    // A new QImage has undefined contents, so it is cleared before drawing.
    img.fill(Qt::transparent);
    const int count = frameCount();
    // C++ keeps the sign of the dividend, so the count is added before the second remainder. With
    // 60 frames, -1 becomes 59 and 60 becomes 0.
    const int wrapped = ((frame % count) + count) % count;
    // The surface writes straight into the image's memory, so `img` must outlive the call and the
    // row stride must be its own. The final argument of renderSync() keeps the aspect ratio.
    rlottie::Surface surface(reinterpret_cast<uint32_t *>(img.bits()), size_t(img.width()), size_t(img.height()),
                             size_t(img.bytesPerLine()));
    m_animation->renderSync(size_t(wrapped), surface, true);
    return img;
}
