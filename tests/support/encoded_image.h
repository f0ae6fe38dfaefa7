#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// A picture as the bytes of an image file of `format` ("PNG", "JPG", …);
// `quality` as QImage::save takes it.
inline QByteArray encodeImage(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A picture of one colour.
inline QImage solidImage(QSize size, QColor colour, QImage::Format pixels = QImage::Format_ARGB32)
{
    QImage image(size, pixels);
    image.fill(colour);
    return image;
}
