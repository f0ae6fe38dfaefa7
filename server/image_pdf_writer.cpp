/*
 * Builds a PDF in memory with one picture on each page. A page enters either as the original JPEG
 * or PNG data, which avoids decoding and loss, or as decoded pixels compressed anew. Both ways
 * store a finished image object in m_pages, and finish() numbers the objects, links them and
 * writes the cross-reference table. The encoded way declines whatever its parsers cannot vouch for
 * and leaves m_pages as it was, so the same picture can then be added as pixels.
 */
#include "server/image_pdf_writer.h"

#include <QtEndian>

#include <zlib.h>

#include <optional>

namespace {

// Fixed notation, because PDF numbers have no exponent form: 595.2756 becomes 595.276.
QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 3);
}

// /Length comes last in the dictionary and counts the data alone, without the line breaks around
// it. finish() searches for " /Length " to insert a mask reference, so `dictionary` must not
// contain that text.
QByteArray stream(const QByteArray &dictionary, const QByteArray &data)
{
    return "<< /Type /XObject /Subtype /Image " + dictionary + " /Length " + QByteArray::number(data.size())
           + " >>\nstream\n" + data + "\nendstream";
}

// Reads four bytes unchecked; callers test the chunk's length first.
quint32 be32(const char *at)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(at));
}

quint16 be16(const char *at)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(at));
}

// Whether `data` inflates, as a zlib stream, to exactly `expected` bytes:
// the rows a PNG's header promises, read through a small buffer.
bool inflatesTo(const QByteArray &data, qint64 expected)
{
    // Zeroed fields make zlib use its own allocator.
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    char buffer[64 * 1024];
    qint64 total = 0;
    int status = Z_OK;
    // Each round overwrites the buffer, as only the count matters. Input that ends early makes
    // inflate() report an error, which ends the loop, and output past `expected` stops it at once,
    // so a small stream that inflates enormously costs at most one buffer too much.
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(buffer);
        z.avail_out = sizeof(buffer);
        status = inflate(&z, Z_NO_FLUSH);
        total += qint64(sizeof(buffer) - z.avail_out);
        if (total > expected)
            break;
    }
    inflateEnd(&z);
    // Both are needed: a stream may end properly with too few rows, or reach the right count
    // without its end and checksum.
    return status == Z_STREAM_END && total == expected;
}

// A PNG's rows as a Flate stream with PNG predictors, when the PDF format
// can show them as they are: not interlaced, no transparency (alpha or a
// transparent colour), grey, colour or a palette.
std::optional<QByteArray> pngImage(const QByteArray &png)
{
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        return std::nullopt;
    qsizetype at = 8;
    quint32 width = 0, height = 0;
    int depth = 0, colour = -1;
    QByteArray palette, rows;
    bool ended = false;
    while (at + 12 <= png.size() && !ended) {
        const quint32 length = be32(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        // Guarantees that the whole body and its checksum lie inside the data, so the branches
        // below may read up to `length` bytes.
        if (qint64(length) > png.size() - at - 12)
            return std::nullopt;
        const char *body = png.constData() + at + 8;
        if (type == "IHDR") {
            // The length is tested first, which makes body[12] readable.
            if (length != 13 || body[10] != 0 || body[11] != 0 || body[12] != 0) // deflate, filters, no interlace
                return std::nullopt;
            width = be32(body);
            height = be32(body + 4);
            depth = uchar(body[8]);
            colour = uchar(body[9]);
        } else if (type == "PLTE") {
            palette = QByteArray(body, length);
        } else if (type == "tRNS") {
            // Returning nothing sends the picture the decoded way, where transparency becomes a
            // soft mask.
            return std::nullopt;
        } else if (type == "IDAT") {
            // The chunks are arbitrary cuts of a single zlib stream, so they must be joined in
            // order before it can be inflated or embedded.
            rows.append(body, length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + qsizetype(length);
    }
    // Samples per pixel: one for grey or a palette index, three for RGB. The 0 refuses the types
    // with alpha (4 and 6) and a file without a header, where `colour` is still -1.
    const int colours = colour == 0 || colour == 3 ? 1 : colour == 2 ? 3 : 0;
    const bool depthFits = colour == 2   ? (depth == 8 || depth == 16)
                           : colour == 3 ? (depth == 1 || depth == 2 || depth == 4 || depth == 8)
                                         : (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16);
    // Without IEND the file was cut short. A palette is made of three-byte entries, so any other
    // size is damaged.
    if (!ended || colours == 0 || !depthFits || width == 0 || height == 0 || rows.isEmpty()
        || (colour == 3 && (palette.isEmpty() || palette.size() % 3 != 0)))
        return std::nullopt;
    // Rows are padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes. The extra
    // byte in the check below is the filter type that starts each row, making 3.
    const qint64 rowBytes = (qint64(width) * colours * depth + 7) / 8;
    if (!inflatesTo(rows, qint64(height) * (rowBytes + 1)))
        return std::nullopt;
    // An indexed space names its highest index, not its number of colours: a palette of 768 bytes
    // has 256 entries and gives 255.
    const QByteArray space = colour == 0   ? QByteArray("/DeviceGray")
                             : colour == 2 ? QByteArray("/DeviceRGB")
                                           : "[/Indexed /DeviceRGB " + QByteArray::number(palette.size() / 3 - 1) + " <"
                                                 + palette.toHex() + ">]";
    // Predictor 15 tells the viewer that each row starts with its own PNG filter byte. Colors,
    // BitsPerComponent and Columns let it find where rows begin, so they must match the picture's
    // header; wrong values would garble every row.
    return stream("/Width " + QByteArray::number(width) + " /Height " + QByteArray::number(height) + " /ColorSpace "
                      + space + " /BitsPerComponent " + QByteArray::number(depth)
                      + " /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors " + QByteArray::number(colours)
                      + " /BitsPerComponent " + QByteArray::number(depth) + " /Columns " + QByteArray::number(width)
                      + " >>",
                  rows);
}

// A baseline or progressive JPEG as its DCT stream, with the colour space
// its components give.
std::optional<QByteArray> jpegImage(const QByteArray &jpeg)
{
    if (!jpeg.startsWith("\xff\xd8"))
        return std::nullopt;
    qsizetype at = 2;
    bool adobe = false;
    // Walks the segments until a frame header decides the matter. Anything that is not a marker
    // where one is due refuses the file.
    while (at + 4 <= jpeg.size()) {
        if (uchar(jpeg[at]) != 0xff)
            return std::nullopt;
        const int marker = uchar(jpeg[at + 1]);
        if (marker == 0xff) {
            ++at;
            continue;
        }
        const quint16 length = be16(jpeg.constData() + at + 2);
        if (length < 2 || at + 2 + length > jpeg.size())
            return std::nullopt;
        const char *body = jpeg.constData() + at + 4;
        // Length 7 is the two length bytes plus the five letters compared. The note only has an
        // effect before the frame header, where the function returns.
        if (marker == 0xee && length >= 7 && QByteArray(body, 5) == "Adobe")
            adobe = true;
        // These markers are the Huffman-coded baseline, extended and progressive frames. Length 8
        // leaves six bytes of body: precision at 0, height at 1, width at 3 and the component
        // count at 5.
        if ((marker >= 0xc0 && marker <= 0xc2) && length >= 8) {
            const int precision = uchar(body[0]);
            const int height = be16(body + 1);
            const int width = be16(body + 3);
            const int components = uchar(body[5]);
            // The dictionary below states 8 bits per component, so other precisions are refused.
            if (precision != 8 || width == 0 || height == 0)
                return std::nullopt;
            QByteArray space;
            if (components == 1)
                space = "/DeviceGray";
            else if (components == 3)
                space = "/DeviceRGB";
            else if (components == 4)
                // Adobe's own CMYK JPEGs store the inks inverted.
                space = QByteArray("/DeviceCMYK") + (adobe ? " /Decode [1 0 1 0 1 0 1 0]" : "");
            else
                return std::nullopt;
            // The whole file becomes the stream, markers included, since the DCT filter expects a
            // complete JPEG.
            return stream("/Width " + QByteArray::number(width) + " /Height " + QByteArray::number(height)
                              + " /ColorSpace " + space + " /BitsPerComponent 8 /Filter /DCTDecode",
                          jpeg);
        }
        if (marker == 0xda || (marker >= 0xc3 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc))
            return std::nullopt; // lossless and arithmetic-coded pictures, or no frame before the scan
        // The length excludes the two marker bytes, hence the 2.
        at += 2 + length;
    }
    return std::nullopt;
}

QByteArray deflated(const QByteArray &data)
{
    // compressBound() gives the worst case, so the output has room even when the data does not
    // shrink. `length` goes in as the capacity and comes back as the size used.
    QByteArray out(qsizetype(compressBound(uLong(data.size()))), Qt::Uninitialized);
    uLongf length = uLongf(out.size());
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &length, reinterpret_cast<const Bytef *>(data.constData()),
                  uLong(data.size()), 6)
        != Z_OK)
        throw std::runtime_error("The picture could not be compressed.");
    out.truncate(qsizetype(length));
    return out;
}

} // namespace

// False means that nothing was added. The data is embedded as stored and no orientation is looked
// for, so a picture for which ImageInput::needsTransform is set would show unturned.
bool ImagePdfWriter::addEncodedPage(const QByteArray &bytes, QSizeF pagePoints, QRectF placed)
{
    // Each parser checks its own signature first, so a PNG falls through the JPEG attempt at once.
    std::optional<QByteArray> image = jpegImage(bytes);
    if (!image)
        image = pngImage(bytes);
    if (!image)
        return false;
    m_pages.append({pagePoints, placed, *image, {}});
    return true;
}

void ImagePdfWriter::addImagePage(const QImage &image, QSizeF pagePoints, QRectF placed)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels;
    pixels.reserve(qsizetype(rgb.width()) * 3 * rgb.height());
    // Copied row by row because QImage pads each row to a multiple of four bytes: at 5 pixels
    // wide, 15 bytes are picture and 1 is padding, which would shift all later rows.
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
    const QByteArray size =
        "/Width " + QByteArray::number(rgb.width()) + " /Height " + QByteArray::number(rgb.height());
    Page page{pagePoints,
              placed,
              stream(size + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode", deflated(pixels)),
              {}};
    // RGB888 has dropped the alpha, so it is taken from the original image and kept as a grey
    // picture of the same size, in which 255 is opaque. An opaque image leaves softMask empty, and
    // finish() then writes no mask object.
    if (image.hasAlphaChannel()) {
        const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
        QByteArray mask;
        mask.reserve(qsizetype(alpha.width()) * alpha.height());
        for (int y = 0; y < alpha.height(); ++y)
            mask.append(reinterpret_cast<const char *>(alpha.constScanLine(y)), alpha.width());
        page.softMask =
            stream(size + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode", deflated(mask));
    }
    m_pages.append(page);
}

// Changes no member, so it can be called again, or after more pages were added.
QByteArray ImagePdfWriter::finish() const
{
    // Objects: 1 the catalogue, 2 the page tree, then per page its page,
    // contents, picture and (when it has one) the picture's mask.
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", {}};
    QByteArray kids;
    for (const Page &page : m_pages) {
        // Object numbers start at 1, so the next one is the list's size plus 1. The first page is
        // 3, its contents 4, its picture 5 and a mask 6; the second page is then 7, or 6 without a
        // mask.
        const int pageObject = int(objects.size()) + 1;
        const QByteArray w = number(page.size.width());
        const QByteArray h = number(page.size.height());
        // PDF space runs up from the bottom-left corner.
        const QRectF r = page.placed.isNull() ? QRectF(QPointF(0, 0), page.size) : page.placed;
        // A PDF picture is a unit square that the matrix scales and moves. `placed` measures from
        // the top: on a page 842 high, a picture 200 high at y 100 gets 842 - 100 - 200 = 542 as
        // its bottom edge.
        const QByteArray content = "q " + number(r.width()) + " 0 0 " + number(r.height()) + ' ' + number(r.x()) + ' '
                                   + number(page.size.height() - r.y() - r.height()) + " cm /Im0 Do Q";
        kids += QByteArray::number(pageObject) + " 0 R ";
        // The references +1 and +2 hold only while contents and picture are appended right after
        // the page, in that order.
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + ' ' + h
                       + "] /Resources << /XObject << /Im0 " + QByteArray::number(pageObject + 2)
                       + " 0 R >> >> /Contents " + QByteArray::number(pageObject + 1) + " 0 R >>");
        objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
        QByteArray image = page.image;
        // The dictionary precedes the data, so the first match is the real key even if the
        // picture's bytes contain the same text. The mask follows the picture, hence +3.
        if (!page.softMask.isEmpty())
            image.insert(image.indexOf(" /Length "), " /SMask " + QByteArray::number(pageObject + 3) + " 0 R");
        objects.append(image);
        if (!page.softMask.isEmpty())
            objects.append(page.softMask);
    }
    // Fills the place kept for object 2, which could not be written before all page numbers were
    // known.
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(m_pages.size()) + " >>";

    // Only an estimate to avoid regrowing the output; a low value costs time, not correctness.
    qsizetype total = 64;
    for (const QByteArray &object : objects)
        total += object.size() + 40;
    QByteArray out;
    out.reserve(total);
    // The four bytes above 127 in the comment mark the file as binary for programs that would
    // otherwise treat it as text.
    out += "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is written, as the table must point at its first byte. The
        // header is 15 bytes long, so object 1 is at 15.
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    // One more than the objects, for entry 0, which heads the list of free numbers.
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Readers find entries by position, so each must be exactly 20 bytes, including the space
    // before the line break: object 1 gives "0000000015 00000 n ".
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // A reader starts from the end of the file: startxref leads to the table, and /Root to the
    // catalogue.
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}
