/*
 * Judges uploaded pictures by their bytes and header before any pixel is decoded, and turns each
 * refusal into an HttpError. The two functions that handle a single file open a reader on its
 * bytes and put it through the same check; decoding then goes on with that very reader. The scan
 * over several files throws nothing itself and passes over whatever it cannot count.
 */
#include "server/image_input.h"

#include "server/content_sniffer.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// The limit is in whole megabytes, rounded up by the + 1: 50,000,000 pixels give 400,000,000
// bytes, 381 after the division, so 382. It also keeps a small limit from becoming 0, which Qt
// takes as no limit at all.
void configure(QImageReader &reader, qint64 maxPixels)
{
    // Qt's own allocation guard would refuse large but allowed pictures; the
    // pixel limit checked below is the guard here (8 bytes per pixel covers
    // every format Qt decodes into).
    reader.setAllocationLimit(int(qMin<qint64>(maxPixels * 8 / (1024 * 1024) + 1, std::numeric_limits<int>::max())));
    // This turns what read() returns, but size() still reports the stored dimensions, so inspect()
    // has to swap them itself.
    reader.setAutoTransform(true);
}

ImageInput inspect(QImageReader &reader, const UploadedFile &file, qint64 maxPixels)
{
    if (!isImage(sniffContent(file.bytes)))
        throw HttpError(
            415, QStringLiteral("%1 is not an image (PNG, JPEG, GIF, BMP, WebP or TIFF).").arg(describeUpload(file)));
    const QSize stored = reader.size();
    if (!reader.canRead() || !stored.isValid() || stored.isEmpty())
        throw HttpError(422, QStringLiteral("%1 could not be read as an image.").arg(describeUpload(file)));
    // The cast comes before the product, since 50,000 x 50,000 would overflow an int.
    if (qint64(stored.width()) * stored.height() > maxPixels)
        throw HttpError(413, QStringLiteral("%1 is %2 x %3 pixels, more than the limit of %4 megapixels.")
                                 .arg(describeUpload(file))
                                 .arg(stored.width())
                                 .arg(stored.height())
                                 .arg(double(maxPixels) / 1e6));
    const QImageIOHandler::Transformations transform = reader.transformation();
    ImageInput input;
    input.needsTransform = transform != QImageIOHandler::TransformationNone;
    // The 90 degree bit is also part of the 270 degree value and of the mirrored quarter turns, so
    // one test covers each case that swaps the sides: 4000 x 3000 stored becomes 3000 x 4000.
    input.size = transform.testFlag(QImageIOHandler::TransformationRotate90) ? stored.transposed() : stored;
    return input;
}

} // namespace

ImageInput inspectImage(const UploadedFile &file, qint64 maxPixels)
{
    QBuffer buffer;
    buffer.setData(file.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    configure(reader, maxPixels);
    return inspect(reader, file, maxPixels);
}

QImage decodeImage(const UploadedFile &file, qint64 maxPixels)
{
    QBuffer buffer;
    buffer.setData(file.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    configure(reader, maxPixels);
    // Called only for its exceptions; the size it returns is not needed here.
    inspect(reader, file, maxPixels);
    QImage image = reader.read();
    if (image.isNull())
        throw HttpError(422,
                        QStringLiteral("%1 could not be decoded: %2.").arg(describeUpload(file), reader.errorString()));
    return image;
}

qint64 largestPicturePixels(const std::vector<UploadedFile> &files, qint64 maxPixels)
{
    qint64 largest = 0;
    for (const UploadedFile &file : files) {
        if (!isImage(sniffContent(file.bytes)))
            continue;
        QBuffer buffer;
        buffer.setData(file.bytes);
        buffer.open(QIODevice::ReadOnly);
        const QSize size = QImageReader(&buffer).size();
        const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
        // A picture over the limit is left out, not cut down to it: with a limit of 100, pictures
        // of 40, 250 and 90 pixels give 90.
        if (pixels <= maxPixels)
            largest = std::max(largest, pixels);
    }
    return largest;
}
