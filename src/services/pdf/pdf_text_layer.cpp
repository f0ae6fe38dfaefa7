#include "services/pdf/pdf_text_layer.h"

#include "services/pdf/invisible_font.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cmath>
#include <string>

namespace {

// Every glyph is half an em wide, with an ascent of 0.8 and a descent of 0.2
// em: a line set at its box's height fills the box from top to bottom.
constexpr int glyphWidth = 500;
constexpr double descent = 0.2;

// Marks the content streams a layer consists of, so that a later run can
// find and replace them. A stream dictionary may carry keys of its own.
const char layerMark[] = "/PaperlaneTextLayer";

// Shortest form with at most `decimals` places: layers hold thousands of
// numbers, and a tenth of a point is finer than a scan's pixel.
std::string number(double value, int decimals = 3)
{
    QByteArray text = QByteArray::number(value, 'f', decimals);
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    if (text == "-0")
        text = "0";
    return text.toStdString();
}

// UTF-16 code units as the font's two-byte codes in a literal string (half
// the bytes of hex); what is outside the basic plane (no Latin letter)
// becomes the replacement character.
std::string literalCodes(const QString &text)
{
    std::string out = "(";
    for (const QChar c : text) {
        const char16_t unit = c.isSurrogate() ? char16_t(0xFFFD) : c.unicode();
        for (const char byte : {char(unit >> 8), char(unit & 0xff)}) {
            if (byte == '\r') {
                out += "\\r"; // a bare CR would be read as a line end
                continue;
            }
            if (byte == '(' || byte == ')' || byte == '\\')
                out += '\\';
            out += byte;
        }
    }
    return out + ")";
}

// Codes are UTF-16 code units, so the map from codes to text is the
// identity; ranges may not cross a change of the first byte.
std::string toUnicodeCMap()
{
    QByteArray ranges;
    int inBlock = 0;
    QByteArray block;
    const auto flush = [&] {
        if (inBlock == 0)
            return;
        ranges += QByteArray::number(inBlock) + " beginbfrange\n" + block + "endbfrange\n";
        block.clear();
        inBlock = 0;
    };
    for (int high = 0; high < 256; ++high) {
        if (high >= 0xD8 && high <= 0xDF)
            continue; // surrogates are never codes
        const QByteArray hex = QByteArray::number(high, 16).rightJustified(2, '0').toUpper();
        block += "<" + hex + "00> <" + hex + "FF> <" + hex + "00>\n";
        if (++inBlock == 100)
            flush();
    }
    flush();
    const QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                            "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                            "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                            "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
                            + ranges + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap.toStdString();
}

QPDFObjectHandle makeFont(QPDF &pdf)
{
    QPDFObjectHandle descriptor = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /FontDescriptor /FontName /PaperlaneInvisible /Flags 4 /FontBBox [0 -200 500 800] "
        "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 >>"));
    // The font travels with the document, so that no reader stands in a
    // font of its own; every code shows its one empty glyph.
    const QByteArray fontBytes = invisibleTrueTypeFont();
    QPDFObjectHandle fontFile =
        QPDFObjectHandle::newStream(&pdf, std::string(fontBytes.constData(), size_t(fontBytes.size())));
    fontFile.getDict().replaceKey("/Length1", QPDFObjectHandle::newInteger(fontBytes.size()));
    descriptor.replaceKey("/FontFile2", fontFile);
    std::string toGlyph(size_t(2) * 65536, '\0');
    for (size_t code = 0; code < 65536; ++code)
        toGlyph[2 * code + 1] = '\1';
    QPDFObjectHandle cidFont = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /PaperlaneInvisible "
                                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW "
                                + std::to_string(glyphWidth) + " >>"));
    cidFont.replaceKey("/FontDescriptor", descriptor);
    cidFont.replaceKey("/CIDToGIDMap", QPDFObjectHandle::newStream(&pdf, toGlyph));
    QPDFObjectHandle font = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type0 /BaseFont /PaperlaneInvisible /Encoding /Identity-H >>"));
    font.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({cidFont}));
    font.replaceKey("/ToUnicode", QPDFObjectHandle::newStream(&pdf, toUnicodeCMap()));
    return font;
}

// From the shown page (points, origin at its bottom-left, y up) to the
// page's own space, for a page of `box` shown turned by `rotation`.
std::string shownToPage(const QPDFObjectHandle::Rectangle &box, int rotation)
{
    const double w = box.urx - box.llx;
    const double h = box.ury - box.lly;
    double m[6] = {1, 0, 0, 1, box.llx, box.lly};
    switch (rotation) {
    case 90:
        m[0] = 0, m[1] = 1, m[2] = -1, m[3] = 0, m[4] = box.llx + w, m[5] = box.lly;
        break;
    case 180:
        m[0] = -1, m[1] = 0, m[2] = 0, m[3] = -1, m[4] = box.llx + w, m[5] = box.lly + h;
        break;
    case 270:
        m[0] = 0, m[1] = -1, m[2] = 1, m[3] = 0, m[4] = box.llx, m[5] = box.lly + h;
        break;
    default:
        break;
    }
    std::string out;
    for (double v : m)
        out += number(v) + " ";
    return out + "cm\n";
}

bool isLayerStream(QPDFObjectHandle stream)
{
    return stream.isStream() && stream.getDict().hasKey(layerMark);
}

QPDFObjectHandle layerStream(QPDF &pdf, const std::string &data)
{
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, data);
    stream.getDict().replaceKey(layerMark, QPDFObjectHandle::newBool(true));
    return stream;
}

} // namespace

struct PdfTextLayerWriter::Private {
    PdfStructureDocumentPtr document;
    std::vector<QPDFPageObjectHelper> pages;
    QPDFObjectHandle font;

    QPDFPageObjectHelper &page(int index)
    {
        if (index < 0 || size_t(index) >= pages.size())
            throw PdfStructureError(PdfStructureError::Kind::damaged, QStringLiteral("No page %1.").arg(index + 1));
        return pages[size_t(index)];
    }
};

PdfTextLayerWriter::PdfTextLayerWriter(const PdfStructureDocumentPtr &document) : d(std::make_unique<Private>())
{
    d->document = document;
    QPDFPageDocumentHelper helper(document->qpdf());
    // Rotation, boxes and resources may be inherited from the page tree;
    // on the page itself they can be changed for that page alone.
    helper.pushInheritedAttributesToPage();
    d->pages = helper.getAllPages();
}

PdfTextLayerWriter::~PdfTextLayerWriter() = default;

int PdfTextLayerWriter::rotation(int pageIndex) const
{
    QPDFObjectHandle rotate = d->page(pageIndex).getObjectHandle().getKey("/Rotate");
    const int degrees = rotate.isInteger() ? int(rotate.getIntValue()) : 0;
    return ((degrees % 360) + 360) % 360 / 90 * 90;
}

QSizeF PdfTextLayerWriter::shownSize(int pageIndex) const
{
    const QPDFObjectHandle::Rectangle box = d->page(pageIndex).getCropBox().getArrayAsRectangle();
    const QSizeF size(std::abs(box.urx - box.llx), std::abs(box.ury - box.lly));
    return rotation(pageIndex) % 180 == 0 ? size : size.transposed();
}

void PdfTextLayerWriter::addLayer(int pageIndex, const PdfTextLayer &layer)
{
    QPDF &pdf = d->document->qpdf();
    QPDFPageObjectHelper &page = d->page(pageIndex);
    QPDFObjectHandle pageObject = page.getObjectHandle();
    const int turned = (rotation(pageIndex) + ((layer.turn % 360) + 360) % 360) % 360;
    if (turned != rotation(pageIndex))
        pageObject.replaceKey("/Rotate", QPDFObjectHandle::newInteger(turned));
    QPDFObjectHandle::Rectangle box = page.getCropBox().getArrayAsRectangle();
    if (box.llx > box.urx)
        std::swap(box.llx, box.urx);
    if (box.lly > box.ury)
        std::swap(box.lly, box.ury);
    const double shownHeight = turned % 180 == 0 ? box.ury - box.lly : box.urx - box.llx;

    if (!d->font.isInitialized())
        d->font = makeFont(pdf);
    QPDFObjectHandle resources = pageObject.getKey("/Resources");
    if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        pageObject.replaceKey("/Resources", resources);
    }
    QPDFObjectHandle fonts = resources.getKey("/Font");
    if (!fonts.isDictionary()) {
        fonts = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts);
    }
    int suffix = 1;
    const std::string fontName = resources.getUniqueResourceName("/PlText", suffix);
    fonts.replaceKey(fontName, d->font);

    // Each word is moved to from the one before (Td), stretched to its box
    // (Tz) and followed by a space, so that copied text keeps its words
    // apart; the size changes with the line's height only.
    std::string text = "Q\nq\n" + shownToPage(box, turned) + "BT\n3 Tr\n";
    double atX = 0;
    double atY = 0;
    std::string fontSize;
    std::string stretch;
    for (const PdfTextLayerLine &line : layer.lines) {
        QRectF lineBox;
        for (const PdfTextLayerWord &word : line.words)
            lineBox = lineBox.united(word.box);
        const std::string size = number(lineBox.height(), 1);
        const double sizeValue = std::stod(size);
        if (sizeValue <= 0)
            continue;
        if (size != fontSize) {
            text += fontName + " " + size + " Tf\n";
            fontSize = size;
        }
        const double baseline = shownHeight - lineBox.bottom() + descent * sizeValue;
        for (qsizetype i = 0; i < line.words.size(); ++i) {
            const PdfTextLayerWord &word = line.words[i];
            if (word.text.isEmpty() || word.box.width() <= 0)
                continue;
            const double natural = double(word.text.size()) * sizeValue * glyphWidth / 1000.0;
            const std::string tz = number(100 * word.box.width() / natural, 0);
            if (tz != stretch) {
                text += tz + " Tz ";
                stretch = tz;
            }
            // Moves are rounded as written and summed as read, so that
            // rounding does not drift along a page.
            const std::string dx = number(word.box.left() - atX, 1);
            const std::string dy = number(baseline - atY, 1);
            atX += std::stod(dx);
            atY += std::stod(dy);
            const bool last = i + 1 == line.words.size();
            text += dx + " " + dy + " Td " + literalCodes(last ? word.text : word.text + u' ') + " Tj\n";
        }
    }
    text += "ET\nQ\n";
    // The page's own contents go between "q" and "Q", so that whatever state
    // they leave behind does not move the layer.
    page.addPageContents(layerStream(pdf, "q\n"), true);
    page.addPageContents(layerStream(pdf, text), false);
}

bool PdfTextLayerWriter::removeLayers(int pageIndex)
{
    QPDFObjectHandle pageObject = d->page(pageIndex).getObjectHandle();
    QPDFObjectHandle contents = pageObject.getKey("/Contents");
    if (!contents.isArray())
        return false;
    std::vector<QPDFObjectHandle> kept;
    bool removed = false;
    for (QPDFObjectHandle stream : contents.getArrayAsVector()) {
        if (isLayerStream(stream))
            removed = true;
        else
            kept.push_back(stream);
    }
    if (removed)
        pageObject.replaceKey("/Contents", QPDFObjectHandle::newArray(kept));
    return removed;
}
