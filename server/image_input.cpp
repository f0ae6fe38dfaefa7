#include "server/image_input.h"

#include "server/content_sniffer.h"

#include <QBuffer>
#include <QImageReader>

namespace {

void configure(QImageReader &reader, qint64 maxPixels)
{
    // Qt's own allocation guard would refuse large but allowed pictures; the
    // pixel limit checked below is the guard here (8 bytes per pixel covers
    // every format Qt decodes into).
    reader.setAllocationLimit(int(qMin<qint64>(maxPixels * 8 / (1024 * 1024) + 1, std::numeric_limits<int>::max())));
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
    if (qint64(stored.width()) * stored.height() > maxPixels)
        throw HttpError(413, QStringLiteral("%1 is %2 x %3 pixels, more than the limit of %4 megapixels.")
                                 .arg(describeUpload(file))
                                 .arg(stored.width())
                                 .arg(stored.height())
                                 .arg(double(maxPixels) / 1e6));
    const QImageIOHandler::Transformations transform = reader.transformation();
    ImageInput input;
    input.needsTransform = transform != QImageIOHandler::TransformationNone;
    input.size = transform.testFlag(QImageIOHandler::TransformationRotate90) ? stored.transposed() : stored;
    return input;
}

// Only TIFF pages are pages: the frames of a GIF or WebP are an animation,
// whose first frame is the picture. Asked before anything else is read: the
// TIFF reader counts from where the device stands.
int pageCount(const UploadedFile &file)
{
    if (sniffContent(file.bytes) != ContentKind::tiff)
        return 1;
    QBuffer buffer;
    buffer.setData(file.bytes);
    buffer.open(QIODevice::ReadOnly);
    return std::max(1, QImageReader(&buffer).imageCount());
}

// A reader standing at page `page`; the buffer must outlive it.
void openAt(QBuffer &buffer, QImageReader &reader, const UploadedFile &file, qint64 maxPixels, int page)
{
    buffer.setData(file.bytes);
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    configure(reader, maxPixels);
    if (page > 0 && !reader.jumpToImage(page))
        throw HttpError(422,
                        QStringLiteral("Page %1 of %2 could not be read.").arg(page + 1).arg(describeUpload(file)));
}

} // namespace

ImageInput inspectImage(const UploadedFile &file, qint64 maxPixels)
{
    QBuffer buffer;
    QImageReader reader;
    openAt(buffer, reader, file, maxPixels, 0);
    return inspect(reader, file, maxPixels);
}

std::vector<ImageInput> inspectImagePages(const UploadedFile &file, qint64 maxPixels)
{
    // Checked as a picture before the page count is asked of the TIFF reader.
    std::vector<ImageInput> pages{inspectImage(file, maxPixels)};
    const int count = pageCount(file);
    for (int page = 1; page < count; ++page) {
        QBuffer buffer;
        QImageReader reader;
        openAt(buffer, reader, file, maxPixels, page);
        pages.push_back(inspect(reader, file, maxPixels));
    }
    return pages;
}

QImage decodeImage(const UploadedFile &file, qint64 maxPixels, int page)
{
    QBuffer buffer;
    QImageReader reader;
    openAt(buffer, reader, file, maxPixels, page);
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
        const int pages = pageCount(file);
        for (int page = 0; page < pages; ++page) {
            QBuffer buffer;
            buffer.setData(file.bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            if (page > 0 && !reader.jumpToImage(page))
                break;
            const QSize size = reader.size();
            const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
            if (pixels <= maxPixels)
                largest = std::max(largest, pixels);
        }
    }
    return largest;
}
