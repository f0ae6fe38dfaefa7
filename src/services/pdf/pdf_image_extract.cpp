/*
 * Collects the images drawn on a PDF's pages as separate picture files and counts those it cannot
 * write out. The page walk hands each distinct image to a step that looks at its filter chain: a
 * JPEG is passed on in its own encoding, while a stream with only general-purpose filters is
 * decoded to samples, turned into RGB or gray pixels and saved as PNG. Colour spaces are reduced
 * to a component count and perhaps a palette, which the pixel loop relies on. Failure travels
 * upwards as an empty optional or an exception, and both end as one more skipped image.
 */
#include "services/pdf/pdf_image_extract.h"

#include "services/pdf/pdf_structure.h"

#include <QBuffer>
#include <QImage>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Filters qpdf removes at its generalized level; what is left after them
// decides what the data is.
bool isGeneralFilter(const std::string &name)
{
    return name == "/FlateDecode" || name == "/Fl" || name == "/LZWDecode" || name == "/LZW" || name == "/ASCII85Decode"
           || name == "/A85" || name == "/ASCIIHexDecode" || name == "/AHx" || name == "/RunLengthDecode"
           || name == "/RL";
}

// Names come back in the order the filters are undone, outermost wrapper first. A stream without a
// filter gives an empty list, which leads to its data being read as plain samples.
std::vector<std::string> filtersOf(QPDFObjectHandle dict)
{
    std::vector<std::string> names;
    QPDFObjectHandle filter = dict.getKey("/Filter");
    if (filter.isName()) {
        names.push_back(filter.getName());
    } else if (filter.isArray()) {
        for (int i = 0; i < filter.getArrayNItems(); ++i) {
            QPDFObjectHandle item = filter.getArrayItem(i);
            if (item.isName())
                names.push_back(item.getName());
        }
    }
    return names;
}

// A missing key and a value of another type both give the fallback, so callers choose one that
// they reject later (0 for a width) or that is a sensible default.
int intKey(QPDFObjectHandle dict, const char *key, int fallback)
{
    QPDFObjectHandle value = dict.getKey(key);
    return value.isInteger() ? int(value.getIntValue()) : fallback;
}

// A colour space the writer knows: components, and for an indexed one its
// palette as RGB.
struct ColourSpace {
    // Stays 1 for an indexed space, since each pixel is then one palette index, however many
    // components the palette's base has.
    int components = 0; // 0: unknown
    bool cmyk = false;
    bool indexed = false;
    std::vector<QRgb> palette;
};

// Anything not recognised, a missing colour space included, comes back with 0 components, and
// decodePixels then gives up. Calibrated and ICC spaces are treated like the device space with the
// same number of components; no profile is applied.
ColourSpace deviceSpace(QPDFObjectHandle cs)
{
    ColourSpace space;
    if (cs.isName()) {
        const std::string name = cs.getName();
        if (name == "/DeviceGray" || name == "/G" || name == "/CalGray")
            space.components = 1;
        else if (name == "/DeviceRGB" || name == "/RGB" || name == "/CalRGB")
            space.components = 3;
        else if (name == "/DeviceCMYK" || name == "/CMYK")
            space.components = 4, space.cmyk = true;
        return space;
    }
    if (!cs.isArray() || cs.getArrayNItems() < 1 || !cs.getArrayItem(0).isName())
        return space;
    const std::string family = cs.getArrayItem(0).getName();
    if (family == "/CalGray")
        space.components = 1;
    else if (family == "/CalRGB")
        space.components = 3;
    else if (family == "/ICCBased" && cs.getArrayNItems() > 1 && cs.getArrayItem(1).isStream()) {
        const int n = intKey(cs.getArrayItem(1).getDict(), "/N", 0);
        if (n == 1 || n == 3 || n == 4) {
            space.components = n;
            space.cmyk = n == 4;
        }
    }
    return space;
}

// The space must have 1, 3 or 4 components: everything but 1 and 3 falls through to the CMYK sum,
// which reads c[3]. There black is added to each ink and capped at full, so an ink of 50 with
// black 30 gives 255 - 80 = 175, and an ink of 100 with black 200 gives 0.
QRgb fromComponents(const ColourSpace &space, const unsigned char *c)
{
    if (space.components == 1)
        return qRgb(c[0], c[0], c[0]);
    if (space.components == 3)
        return qRgb(c[0], c[1], c[2]);
    const int k = c[3];
    return qRgb(255 - std::min(255, c[0] + k), 255 - std::min(255, c[1] + k), 255 - std::min(255, c[2] + k));
}

ColourSpace colourSpaceOf(QPDFObjectHandle cs)
{
    if (cs.isArray() && cs.getArrayNItems() == 4 && cs.getArrayItem(0).isName()
        && (cs.getArrayItem(0).getName() == "/Indexed" || cs.getArrayItem(0).getName() == "/I")) {
        // The base goes through deviceSpace, not back into this function, so an indexed space
        // based on another indexed one ends up unknown instead of recursing.
        const ColourSpace base = deviceSpace(cs.getArrayItem(1));
        QPDFObjectHandle hival = cs.getArrayItem(2);
        QPDFObjectHandle lookup = cs.getArrayItem(3);
        if (base.components == 0 || !hival.isInteger())
            return {};
        std::string table;
        if (lookup.isString())
            table = lookup.getStringValue();
        else if (lookup.isStream()) {
            const std::shared_ptr<Buffer> data = lookup.getStreamData(qpdf_dl_generalized);
            table.assign(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
        }
        ColourSpace space;
        space.components = 1;
        space.indexed = true;
        // The stored number is the highest index, not the count: 15 means 16 entries.
        const int count = int(std::clamp<long long>(hival.getIntValue() + 1, 1, 256));
        for (int i = 0; i < count; ++i) {
            const std::size_t at = std::size_t(i) * std::size_t(base.components);
            // A table that is too short ends the palette early. With an RGB base, 10 bytes hold
            // the entries at 0, 3 and 6; the one at 9 would need 12 bytes and is left out.
            if (at + std::size_t(base.components) > table.size())
                break;
            space.palette.push_back(fromComponents(base, reinterpret_cast<const unsigned char *>(table.data()) + at));
        }
        return space;
    }
    return deviceSpace(cs);
}

// Reads component `index` of a row of `bits`-bit samples, scaled to 0..255
// (an indexed sample is returned unscaled).
int sample(const unsigned char *row, int index, int bits, bool scale)
{
    if (bits == 8)
        return row[index];
    if (bits == 16)
        return row[2 * index]; // the high byte is what a PNG of 8 bits keeps
    // Samples of 1, 2 or 4 bits are packed from the high bit down and never straddle a byte. For 2
    // bits and index 5, bit is 10: byte 1, shifted right by 8 - 2 - 2 = 4, masked with 3. A value
    // of 2 then scales to 2 * 255 / 3 = 170.
    const int bit = index * bits;
    const int value = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
    return scale ? value * 255 / ((1 << bits) - 1) : value;
}

std::optional<QImage> decodePixels(QPDFObjectHandle dict, const Buffer &data)
{
    const int width = intKey(dict, "/Width", 0);
    const int height = intKey(dict, "/Height", 0);
    // The product is taken in 64 bits so that large sizes cannot overflow; 8192 by 8192 is exactly
    // the limit and still passes.
    if (width <= 0 || height <= 0 || qint64(width) * height > qint64(1) << 26)
        return std::nullopt;
    const int bits = intKey(dict, "/BitsPerComponent", 8);
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16)
        return std::nullopt;
    const ColourSpace space = colourSpaceOf(dict.getKey("/ColorSpace"));
    // An empty palette must stop here, because the pixel loop clamps indexes to the last entry and
    // needs at least one.
    if (space.components == 0 || (space.indexed && space.palette.empty()))
        return std::nullopt;
    // A Decode of [1 0] swaps dark and light.
    bool invert = false;
    QPDFObjectHandle decode = dict.getKey("/Decode");
    if (decode.isArray() && decode.getArrayNItems() >= 2 && decode.getArrayItem(0).isNumber()
        && decode.getArrayItem(1).isNumber() && !space.indexed)
        invert = decode.getArrayItem(0).getNumericValue() > decode.getArrayItem(1).getNumericValue();

    // Each row starts on a whole byte: 10 gray pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
    const qint64 stride = (qint64(width) * space.components * bits + 7) / 8;
    // Too little data refuses the whole image; the loops below read up to stride * height without
    // further checks.
    if (qint64(data.getSize()) < stride * height)
        return std::nullopt;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    const unsigned char *bytes = data.getBuffer();
    unsigned char c[4];
    for (int y = 0; y < height; ++y) {
        const unsigned char *row = bytes + qint64(y) * stride;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (space.indexed) {
                const int index = sample(row, x, bits, false);
                // An index past the end of the palette takes its last colour.
                out[x] = space.palette[std::size_t(std::min<int>(index, int(space.palette.size()) - 1))];
                continue;
            }
            for (int i = 0; i < space.components; ++i) {
                const int v = sample(row, x * space.components + i, bits, true);
                c[i] = static_cast<unsigned char>(invert ? 255 - v : v);
            }
            out[x] = fromComponents(space, c);
        }
    }
    // An indexed image also has one component, but its palette may hold colours, so it stays RGB.
    if (space.components == 1 && !space.indexed)
        return image.convertToFormat(QImage::Format_Grayscale8);
    return image;
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Copies the data, so the result does not depend on the buffer staying alive.
QByteArray toBytes(const std::shared_ptr<Buffer> &buffer)
{
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

// One picture as a file, or none when its encoding cannot be written out.
std::optional<ExtractedPdfImage> extract(QPDFObjectHandle image)
{
    QPDFObjectHandle dict = image.getDict();
    std::vector<std::string> filters = filtersOf(dict);
    std::size_t general = 0;
    // Counts the leading wrappers only. ASCII85 followed by DCT gives general 1 and rest 1, a JPEG
    // in a wrapper; Flate alone gives rest 0, plain samples.
    while (general < filters.size() && isGeneralFilter(filters[general]))
        ++general;
    const std::size_t rest = filters.size() - general;
    if (rest == 1 && (filters.back() == "/DCTDecode" || filters.back() == "/DCT")) {
        // The JPEG file itself: only wrappers around it are taken off. qpdf
        // decodes a chain whole or not at all, so a copy that names only the
        // wrappers is decoded instead.
        QByteArray jpeg;
        if (general == 0) {
            jpeg = toBytes(image.getRawStreamData());
        } else {
            // The filter entries are changed on a copy, which leaves the document's own image as
            // it was.
            QPDFObjectHandle wrapped = image.copyStream();
            std::vector<QPDFObjectHandle> outer;
            for (std::size_t i = 0; i < general; ++i)
                outer.push_back(QPDFObjectHandle::newName(filters[i]));
            wrapped.getDict().replaceKey("/Filter", QPDFObjectHandle::newArray(outer));
            QPDFObjectHandle parms = dict.getKey("/DecodeParms");
            // Parameters pair with filters by position, so the array is cut to the same length as
            // the shortened filter list. Parameters in any other form cannot be paired that way
            // and are dropped.
            if (parms.isArray() && parms.getArrayNItems() == int(filters.size())) {
                std::vector<QPDFObjectHandle> kept;
                for (std::size_t i = 0; i < general; ++i)
                    kept.push_back(parms.getArrayItem(int(i)));
                wrapped.getDict().replaceKey("/DecodeParms", QPDFObjectHandle::newArray(kept));
            } else {
                wrapped.getDict().removeKey("/DecodeParms");
            }
            jpeg = toBytes(wrapped.getStreamData(qpdf_dl_generalized));
        }
        // These two bytes start every JPEG; data without them is not handed out under that
        // extension.
        if (jpeg.startsWith("\xFF\xD8"))
            return ExtractedPdfImage{QStringLiteral("jpg"), jpeg};
        return std::nullopt;
    }
    if (rest != 0)
        return std::nullopt; // JPX, JBIG2, CCITT
    const std::shared_ptr<Buffer> data = image.getStreamData(qpdf_dl_generalized);
    const std::optional<QImage> pixels = decodePixels(dict, *data);
    if (!pixels)
        return std::nullopt;
    return ExtractedPdfImage{QStringLiteral("png"), pngBytes(*pixels)};
}

} // namespace

PdfImageExtraction extractPdfImages(const QByteArray &pdf, const QString &password)
{
    // Outside the try below, so a failure to open the document reaches the caller instead of
    // counting as a skipped image.
    const PdfStructureDocumentPtr document = PdfStructureDocument::open(pdf, password);
    PdfImageExtraction result;
    std::set<QPDFObjGen> seen;
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(document->qpdf()).getAllPages()) {
        // The first argument makes the walk go into form XObjects too, so images nested in them
        // are found.
        page.forEachImage(true, [&](QPDFObjectHandle &image, QPDFObjectHandle &, const std::string &) {
            // Recorded before extraction, so an image used on several pages is returned, or
            // counted as skipped, just once.
            if (!seen.insert(image.getObjGen()).second)
                return;
            std::optional<ExtractedPdfImage> file;
            try {
                file = extract(image);
            } catch (const std::exception &) {
                file.reset(); // a stream qpdf cannot decode is left out like an unknown encoding
            }
            if (file)
                result.images.append(std::move(*file));
            else
                ++result.skipped;
        });
    }
    return result;
}
