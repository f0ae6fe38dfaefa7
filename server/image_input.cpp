/*
 * Vets uploaded pictures from their bytes and headers, then decodes them a page at a time.
 * Inspection and decoding share one path: openAt() sets up a reader at the wanted page, and
 * inspect() checks type, readability and pixel count in that order, throwing an HttpError on the
 * first failure. Decoding repeats these checks, so it does not rely on an earlier inspection.
 * Resolution is parsed straight from JPEG and PNG bytes by small bounded walkers, which answer
 * with an empty size instead of throwing.
 */
#include "server/image_input.h"

#include "server/content_sniffer.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <cmath>

namespace {

// Whole dots per inch from a density per `unitsPerInch` of an inch (1 for
// inches, 2.54 for centimetres, 0.0254 for metres); empty when unusable.
QSizeF toDotsPerInch(double x, double y, double unitsPerInch)
{
    // Whole numbers undo the loss of metric storage: 300 dpi kept as 11811 per metre gives 11811 *
    // 0.0254 = 299.9994, so 300.
    const double dx = std::round(x * unitsPerInch);
    const double dy = std::round(y * unitsPerInch);
    // Written as a negated test so that NaN fails too. One bad axis discards both.
    if (!(dx > 0 && dy > 0 && dx < 1e6 && dy < 1e6))
        return {};
    return {dx, dy};
}

// Does no bounds check: the caller must have made sure that four bytes exist at `at`. The address
// need not be aligned.
quint32 be32At(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(bytes.constData() + at));
}

quint16 be16At(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(bytes.constData() + at));
}

// The resolution in an Exif block (the TIFF structure after "Exif\0\0"):
// XResolution, YResolution and ResolutionUnit of its first directory.
QSizeF exifDotsPerInch(const QByteArray &tiff)
{
    if (tiff.size() < 8)
        return {};
    const bool little = tiff.startsWith("II");
    if (!little && !tiff.startsWith("MM"))
        return {};
    const auto u16 = [&](qsizetype at) -> quint32 {
        if (at < 0 || at + 2 > tiff.size())
            return 0;
        const auto *p = reinterpret_cast<const uchar *>(tiff.constData() + at);
        return little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
    };
    const auto u32 = [&](qsizetype at) -> quint32 {
        if (at < 0 || at + 4 > tiff.size())
            return 0;
        const auto *p = reinterpret_cast<const uchar *>(tiff.constData() + at);
        return little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
    };
    // Numerator first, then denominator, four bytes each: 300 and 1 give 300.0. A zero denominator
    // counts as no density.
    const auto rational = [&](quint32 offset) {
        const quint32 denominator = u32(qsizetype(offset) + 4);
        return denominator == 0 ? 0.0 : double(u32(qsizetype(offset))) / denominator;
    };
    // Offsets count from the start of the TIFF structure. With a directory at 8, the entry count
    // is at 8, the first entry at 10 and the second at 22.
    const qsizetype directory = qsizetype(u32(4));
    const quint32 entries = u16(directory);
    double x = 0, y = 0;
    int unit = 2; // inches, when the directory says nothing
    // The count is the file's own claim, up to 65535, so the work is capped here and by the size
    // check below.
    for (quint32 i = 0; i < entries && i < 512; ++i) {
        const qsizetype entry = directory + 2 + qsizetype(i) * 12;
        if (entry + 12 > tiff.size())
            break;
        const quint32 tag = u16(entry);
        // An entry holds its tag at 0, type at 2 and value at 8. A rational (type 5) needs eight
        // bytes and does not fit there, so the field is an offset to it; a short (type 3) sits in
        // the field itself.
        if (tag == 0x011a && u16(entry + 2) == 5)
            x = rational(u32(entry + 8));
        else if (tag == 0x011b && u16(entry + 2) == 5)
            y = rational(u32(entry + 8));
        else if (tag == 0x0128 && u16(entry + 2) == 3)
            unit = int(u16(entry + 8));
    }
    if (unit == 2)
        return toDotsPerInch(x, y, 1);
    if (unit == 3)
        return toDotsPerInch(x, y, 2.54);
    // Other units give only the ratio of the axes, not a real density.
    return {};
}

// JFIF's density when it gives units, else Exif's; the markers are walked
// up to the first frame or scan, as the header ends there.
QSizeF jpegDotsPerInch(const QByteArray &jpeg)
{
    // Held back until the walk ends, because a JFIF segment with units wins even when it follows
    // the Exif one.
    QSizeF exif;
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xff) {
        const int marker = uchar(jpeg[at + 1]);
        // Extra 0xff bytes may pad the space before a marker, so step one byte and look again.
        if (marker == 0xff) {
            ++at;
            continue;
        }
        if (marker == 0xda || (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc))
            break;
        // The length counts its own two bytes but not the marker. A segment at 2 with length 16
        // has 14 bytes of body from 6, and the next marker is at 20.
        const quint16 length = be16At(jpeg, at + 2);
        if (length < 2 || at + 2 + length > jpeg.size())
            break;
        const QByteArray body = jpeg.mid(at + 4, length - 2);
        // The identifiers contain zero bytes, so they are built with explicit lengths; a plain
        // literal would be compared only up to the first zero. Twelve bytes cover the units at 7
        // and both densities at 8 and 10.
        if (marker == 0xe0 && body.size() >= 12 && body.startsWith(QByteArray("JFIF\0", 5))) {
            const int units = uchar(body[7]);
            const double x = be16At(body, 8), y = be16At(body, 10);
            if (units == 1)
                return toDotsPerInch(x, y, 1);
            if (units == 2)
                return toDotsPerInch(x, y, 2.54);
        } else if (marker == 0xe1 && exif.isEmpty() && body.startsWith(QByteArray("Exif\0\0", 6))) {
            // The six identifier bytes are cut off because the offsets inside count from the
            // byte-order mark.
            exif = exifDotsPerInch(body.mid(6));
        }
        at += 2 + length;
    }
    return exif;
}

// A PNG's pHYs chunk, which comes before the first rows.
QSizeF pngDotsPerInch(const QByteArray &png)
{
    // The signature takes 8 bytes. Each chunk then has a length, a type, its data and a checksum,
    // so 12 bytes surround the data.
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const quint32 length = be32At(png, at);
        const QByteArray type = png.mid(at + 4, 4);
        // Compared in 64 bits against what is left, so a huge claimed length cannot wrap round and
        // pass.
        if (qint64(length) > png.size() - at - 12 || type == "IDAT")
            break;
        // Unit 1 is the metre; with unit 0 the numbers are only an aspect ratio and are passed
        // over.
        if (type == "pHYs" && length == 9 && uchar(png[at + 16]) == 1)
            return toDotsPerInch(be32At(png, at + 8), be32At(png, at + 12), 0.0254);
        at += 12 + qsizetype(length);
    }
    return {};
}

// The allocation limit is in whole megabytes: for 100,000,000 pixels, 800,000,000 bytes divide to
// 762, plus 1 is 763. The added one also keeps a small limit from becoming 0, which would switch
// Qt's check off.
void configure(QImageReader &reader, qint64 maxPixels)
{
    // Qt's own allocation guard would refuse large but allowed pictures; the
    // pixel limit checked below is the guard here (8 bytes per pixel covers
    // every format Qt decodes into).
    reader.setAllocationLimit(int(qMin<qint64>(maxPixels * 8 / (1024 * 1024) + 1, std::numeric_limits<int>::max())));
    // Affects what read() returns; size() still reports the stored size, which is why inspect()
    // swaps the sides itself.
    reader.setAutoTransform(true);
}

// Expects a configured reader already standing at the page to check. No pixels are decoded here.
ImageInput inspect(QImageReader &reader, const UploadedFile &file, qint64 maxPixels)
{
    if (!isImage(sniffContent(file.bytes)))
        throw HttpError(
            415, QStringLiteral("%1 is not an image (PNG, JPEG, GIF, BMP, WebP or TIFF).").arg(describeUpload(file)));
    const QSize stored = reader.size();
    if (!reader.canRead() || !stored.isValid() || stored.isEmpty())
        throw HttpError(422, QStringLiteral("%1 could not be read as an image.").arg(describeUpload(file)));
    // Multiplied in 64 bits: 60000 x 60000 is 3.6 billion, too much for an int.
    if (qint64(stored.width()) * stored.height() > maxPixels)
        throw HttpError(413, QStringLiteral("%1 is %2 x %3 pixels, more than the limit of %4 megapixels.")
                                 .arg(describeUpload(file))
                                 .arg(stored.width())
                                 .arg(stored.height())
                                 .arg(double(maxPixels) / 1e6));
    const QImageIOHandler::Transformations transform = reader.transformation();
    ImageInput input;
    input.needsTransform = transform != QImageIOHandler::TransformationNone;
    // The 270 degree turn and the mirrored quarter turns include this flag too, so it covers every
    // case where width and height swap: 4000 x 3000 stored is 3000 x 4000 displayed.
    const bool turned = transform.testFlag(QImageIOHandler::TransformationRotate90);
    input.size = turned ? stored.transposed() : stored;
    input.dotsPerInch = headerDotsPerInch(file.bytes);
    if (turned)
        input.dotsPerInch.transpose();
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
    // A reader that cannot count reports zero or less; the file still counts as one page.
    return std::max(1, QImageReader(&buffer).imageCount());
}

// A reader standing at page `page`; the buffer must outlive it.
void openAt(QBuffer &buffer, QImageReader &reader, const UploadedFile &file, qint64 maxPixels, int page)
{
    // The data has to be set first, as an open QBuffer does not accept new data.
    buffer.setData(file.bytes);
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    configure(reader, maxPixels);
    // Page 0 needs no jump, and asking for one would fail in formats that do not support jumping.
    // The message counts pages from 1.
    if (page > 0 && !reader.jumpToImage(page))
        throw HttpError(422,
                        QStringLiteral("Page %1 of %2 could not be read.").arg(page + 1).arg(describeUpload(file)));
}

} // namespace

QSizeF statedDotsPerInch(const QImage &image)
{
    return toDotsPerInch(image.dotsPerMeterX(), image.dotsPerMeterY(), 0.0254);
}

QSizeF headerDotsPerInch(const QByteArray &bytes)
{
    // The signature check also lets jpegDotsPerInch() start at byte 2 without looking at the first
    // two.
    if (bytes.startsWith("\xff\xd8"))
        return jpegDotsPerInch(bytes);
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return pngDotsPerInch(bytes);
    return {};
}

ImageInput inspectImage(const UploadedFile &file, qint64 maxPixels)
{
    // Declared before the reader so that it is destroyed after it; the reader keeps a pointer to
    // it.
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
        // A fresh buffer and reader for each page, so no position carries over from the last one.
        // One unreadable page fails the whole file.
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
    // Called for its exceptions: the pixel limit has to be enforced before read() allocates the
    // picture.
    inspect(reader, file, maxPixels);
    QImage image = reader.read();
    if (image.isNull())
        throw HttpError(422,
                        QStringLiteral("%1 could not be decoded: %2.").arg(describeUpload(file), reader.errorString()));
    return image;
}

qint64 largestPicturePixels(const std::vector<UploadedFile> &files, qint64 maxPixels)
{
    // This is an estimate and throws nothing for a bad file. With a limit of 50 million, pages of
    // 8 and 60 million pixels give 8 million.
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
            // Ends this file's pages only; what was measured so far still counts.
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
