/*
 * Draws pen strokes or typed text into a transparent PNG of fixed size, and re-encodes loaded
 * pictures as PNG, each result carrying its height ÷ width. Strokes and text first work out their
 * placement in logical frame units, then hand a drawing callback to one shared step that owns the
 * image, the scaling and the encoding. Pictures bypass that frame and keep their own proportions.
 * The coroutines at the end run these synchronous functions in the background and await the
 * result; apart from the constant font list, nothing is shared between calls.
 */
#include "services/pdf_editor/edit_signature_raster.h"

#include "core/background_work.h"
#include "services/pdf_editor/pdf_editor_image_codec.h"

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>

QFont SignatureFont::font(double pixelSize) const
{
    QFont f(family);
    // QFont takes only pixel sizes above zero, so a size such as 0.4, which rounds to 0, becomes
    // 1.
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setWeight(weight);
    f.setItalic(italic);
    return f;
}

const QList<SignatureFont> &signatureFonts()
{
    static const QList<SignatureFont> fonts{
        {QStringLiteral("Dancing Script"), QFont::DemiBold, true},
        {QStringLiteral("Great Vibes"), QFont::Normal, false},
        {QStringLiteral("Libre Baskerville"), QFont::Bold, false},
        {QStringLiteral("Pacifico"), QFont::Normal, false},
        {QStringLiteral("Caveat"), QFont::DemiBold, false},
        {QStringLiteral("Sacramento"), QFont::Normal, false},
    };
    return fonts;
}

QList<SignatureFont> availableSignatureFonts()
{
    QList<SignatureFont> available;
    for (const SignatureFont &face : signatureFonts()) {
        // QFontInfo reports the face actually matched, not the one asked for, so a differing
        // family name reveals a substitute.
        if (QFontInfo(face.font(24)).family() == face.family)
            available.append(face);
    }
    return available;
}

namespace EditSignatureRaster {
namespace {
std::optional<PdfEditorSignatureImage> finish(const std::function<void(QPainter &)> &draw)
{
    // 400 × 160 at density 3 gives 1200 × 480 device pixels.
    QImage image(int(logicalSize.width() * pixelDensity), int(logicalSize.height() * pixelDensity),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; without this fill they would show around the ink.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is read for saving.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(pixelDensity, pixelDensity);
        // Runs before finish returns, so callbacks may capture their caller's locals by reference.
        draw(painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || bytes.isEmpty())
        return std::nullopt;
    return PdfEditorSignatureImage{bytes, double(logicalSize.height()) / logicalSize.width()};
}

// Lays the text out in lines no wider than `width`; returns its height.
double layOut(QTextLayout &layout, double width)
{
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    // The width must be set before the height is read, since it decides where the line breaks.
    // createLine gives an invalid line once the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}
} // namespace

void drawStrokes(QPainter &painter, const QList<SignatureStroke> &strokes, double width)
{
    for (const SignatureStroke &stroke : strokes) {
        // Also keeps first() below from being called on an empty list.
        if (stroke.points.size() < 2)
            continue;
        QPainterPath path(stroke.points.first());
        for (qsizetype i = 1; i < stroke.points.size(); ++i)
            path.lineTo(stroke.points.at(i));
        const QColor color = stroke.color.isValid() ? stroke.color : QColor(Qt::black);
        painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
}

std::optional<PdfEditorSignatureImage> rasterizeStrokes(const QList<SignatureStroke> &strokes, QSizeF padSize)
{
    // Uses the same two-point threshold as drawStrokes, so a pad with only single taps gives no
    // picture instead of a blank one.
    const bool anyInk = std::any_of(strokes.begin(), strokes.end(), [](const auto &s) { return s.points.size() >= 2; });
    if (!anyInk)
        return std::nullopt;
    // A pad without area would make the scale below divide by zero.
    if (padSize.width() <= 0 || padSize.height() <= 0)
        padSize = QSizeF(logicalSize);
    // The pad and the frame differ in shape: fit the pad, centred, so that
    // nothing drawn falls outside.
    const double scale = std::min(logicalSize.width() / padSize.width(), logicalSize.height() / padSize.height());
    // An 800 × 200 pad gets scale min(0.5, 0.8) = 0.5 and fills 400 × 100, so the offset is (0,
    // 30). The pen is then 2.5 / 0.5 = 5 pad units wide, which is 2.5 again in the frame.
    const QPointF offset((logicalSize.width() - padSize.width() * scale) / 2.0,
                         (logicalSize.height() - padSize.height() * scale) / 2.0);
    return finish([&](QPainter &painter) {
        // Translating first keeps the offset in frame units; after the scale it would be shrunk or
        // enlarged too.
        painter.translate(offset);
        painter.scale(scale, scale);
        // The width is that of the frame, not of the pad.
        drawStrokes(painter, strokes, strokeWidth / scale);
    });
}

std::optional<PdfEditorSignatureImage> rasterizeText(const QString &text, const QFont &font, const QColor &color)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const double maxWidth = logicalSize.width() - 2 * typedMargin;
    const double maxHeight = logicalSize.height() - 2 * typedMargin;
    QFont f = font;
    // A font sized in points reports a pixel size of -1, which the shrinking loop could not work
    // with.
    if (f.pixelSize() <= 0)
        f.setPixelSize(int(typedFontPixels));
    QTextLayout layout(trimmed, f);
    double height = layOut(layout, maxWidth);
    // Shrink until every line fits; a smaller face may also need fewer lines.
    while (height > maxHeight && f.pixelSize() > 6) {
        // Sizes run 48, 43, 38, 34 and so on. Truncation makes each step smaller, and the loop
        // ends at 6 at the latest.
        f.setPixelSize(std::max(6, int(f.pixelSize() * 0.9)));
        layout.setFont(f);
        height = layOut(layout, maxWidth);
    }
    const QColor ink = color.isValid() ? color : QColor(Qt::black);
    return finish([&](QPainter &painter) {
        painter.setPen(ink);
        // Lines are centred within maxWidth; the block is centred in the frame.
        const QPointF origin((logicalSize.width() - maxWidth) / 2.0, (logicalSize.height() - height) / 2.0);
        layout.draw(&painter, origin);
    });
}

PdfEditorSignatureImage imageFromBytes(const QByteArray &bytes)
{
    QImage image = decodePdfEditorImage(bytes);
    if (image.isNull())
        throw PdfEditorImageError(QStringLiteral("The picture cannot be read."));
    // A 4000 × 1000 picture becomes 2000 × 500; smaller ones are never enlarged. The ratio
    // returned below is taken after this step.
    if (std::max(image.width(), image.height()) > maximumImageSide)
        image = image.scaled(maximumImageSide, maximumImageSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || png.isEmpty())
        throw PdfEditorImageError(QStringLiteral("The picture cannot be written."));
    return {png, double(image.height()) / image.width()};
}

// Parameters are taken by value because a coroutine can outlive its caller's arguments once it
// suspends.
QCoro::Task<std::optional<PdfEditorSignatureImage>> fromStrokes(QList<SignatureStroke> strokes, QSizeF padSize)
{
    auto future = runInBackground(&rasterizeStrokes, std::move(strokes), padSize);
    std::optional<PdfEditorSignatureImage> result = co_await future;
    co_return result;
}

QCoro::Task<std::optional<PdfEditorSignatureImage>> fromText(QString text, QFont font, QColor color)
{
    auto future = runInBackground(&rasterizeText, std::move(text), std::move(font), std::move(color));
    std::optional<PdfEditorSignatureImage> result = co_await future;
    co_return result;
}

QCoro::Task<PdfEditorSignatureImage> fromImageBytes(QByteArray bytes)
{
    auto future = runInBackground(&imageFromBytes, std::move(bytes));
    PdfEditorSignatureImage result = co_await future;
    co_return result;
}
} // namespace EditSignatureRaster
