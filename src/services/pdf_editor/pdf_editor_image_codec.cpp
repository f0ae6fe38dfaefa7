#include "services/pdf_editor/pdf_editor_image_codec.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

QImage decodePdfEditorImage(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    return reader.read();
}

QByteArray encodePdfEditorJpeg(const QImage &image, int quality)
{
    if (image.isNull())
        throw PdfEditorImageError(QStringLiteral("The page picture is empty."));
    // Dropping alpha, not blending it: a transparent pixel keeps its colour.
    // Opaque pictures (every rendered page) go to the encoder as they are.
    const QImage opaque = !image.hasAlphaChannel()
                              ? image
                              : image.convertToFormat(QImage::Format_RGBA8888).convertToFormat(QImage::Format_RGBX8888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(opaque))
        throw PdfEditorImageError(QStringLiteral("The page picture could not be encoded."));
    buffer.close();
    return bytes;
}
