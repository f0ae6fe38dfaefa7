/*
 * Finds spaces that are missing inside the words of a laid-out page by measuring the PDF's own
 * glyph positions. pdfPageGlyphs runs the content streams of each page, and of the forms they
 * draw, through a small text-state interpreter, and yields where upright glyphs start and end in
 * the frame of the layout's word boxes. splitJoinedWords takes one page's glyphs, pairs them with
 * the letters of that page's words, and cuts a word where a gap stands out against the line's
 * usual letter and word gaps. Doubt is settled by leaving a word alone: an unreadable font, a
 * damaged stream or a count that doesn't match just means no cut.
 */
#include "server/layout/pdf_glyph_gaps.h"

#include "services/pdf/pdf_page_geometry.h"
#include "services/pdf/pdf_structure.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QHash>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace {

using Handle = QPDFObjectHandle;

// A page of text rarely holds more than a few thousand glyphs; a document
// past this many is read no further (its words stay as the text tool gave them).
constexpr size_t mostGlyphs = 4'000'000;
// Depth counts from 0 at the page. The set of open forms already stops a form that draws itself;
// this limit bounds a long chain of different forms, since each level is a recursive parse on the
// stack.
constexpr int deepestForm = 12;

// Values of the wrong type turn into the fallback instead of raising an error, so a malformed
// operand or width counts as 0 unless the caller names another default.
double numberOf(Handle value, double fallback = 0)
{
    return value.isNumber() ? value.getNumericValue() : fallback;
}

// How many bytes a font's codes take and how far each moves the pen, in text
// space units per unit of font size.
struct FontMetrics {
    // Numbered from 1 as fonts are first met, across the whole document. splitAt compares these
    // ids to see whether two neighbouring glyphs share a font.
    int id = 0;
    // Stays false until metricsOf has found what it needs. Text in a font that isn't usable
    // records no glyphs, because its widths would put everything after it in the wrong place.
    bool usable = false;
    bool slanted = false;
    int bytes = 1;
    double scale = 0.001; // glyph space to text space: 1/1000, or a Type 3 font's own
    int firstChar = 0;
    std::vector<double> widths; // one-byte fonts, from firstChar
    double missingWidth = 0;
    QHash<int, double> cidWidths; // two-byte fonts
    double defaultWidth = 1000;

    // The result is for font size 1 and leaves out character and word spacing, which show() adds.
    // A width of 500 at the usual scale gives 0.5, so 6 units at size 12. One-byte codes outside
    // the widths array get missingWidth, two-byte codes without an entry get defaultWidth.
    double advance(int code) const
    {
        if (bytes == 2)
            return cidWidths.value(code, defaultWidth) * scale;
        const int at = code - firstChar;
        return (at >= 0 && at < int(widths.size()) ? widths[size_t(at)] : missingWidth) * scale;
    }
};

// The array mixes two forms: a first code with a list of widths, or a first code, a last code and
// one width for the range. [10 [500 600] 20 22 700] gives 10→500, 11→600 and 20 to 22→700. Reading
// stops at the first entry that fits neither form, and the widths gathered so far are kept.
void readCidWidths(Handle w, FontMetrics &metrics)
{
    if (!w.isArray())
        return;
    const int n = w.getArrayNItems();
    for (int i = 0; i < n;) {
        Handle first = w.getArrayItem(i);
        if (!first.isInteger() || i + 1 >= n)
            return;
        const long long from = first.getIntValue();
        Handle second = w.getArrayItem(i + 1);
        if (second.isArray()) {
            const int count = second.getArrayNItems();
            for (int k = 0; k < count && from + k < 65536; ++k)
                metrics.cidWidths.insert(int(from + k), numberOf(second.getArrayItem(k)));
            i += 2;
        } else {
            if (i + 2 >= n || !second.isInteger())
                return;
            const double width = numberOf(w.getArrayItem(i + 2));
            // Both ends are clamped to what two bytes can hold, so a huge range in a damaged file
            // can't run the loop away or fill the table.
            for (long long c = std::max(0LL, from); c <= second.getIntValue() && c < 65536; ++c)
                metrics.cidWidths.insert(int(c), width);
            i += 3;
        }
    }
}

// Either sign is enough: a nonzero italic angle or the italic bit in the flags. splitAt uses the
// answer to distrust gaps that follow an italic letter.
bool slantedBy(Handle descriptor)
{
    constexpr long long italicFlag = 1 << 6;
    if (!descriptor.isDictionary())
        return false;
    Handle flags = descriptor.getKey("/Flags");
    return numberOf(descriptor.getKey("/ItalicAngle")) != 0
           || (flags.isInteger() && (flags.getIntValue() & italicFlag));
}

// Each early return hands back metrics with usable still false. A composite font is accepted with
// the Identity-H encoding, where the two bytes of a code are the glyph's CID itself and can be
// looked up in the widths directly.
FontMetrics metricsOf(Handle font)
{
    FontMetrics metrics;
    if (!font.isDictionary())
        return metrics;
    Handle subtype = font.getKey("/Subtype");
    if (subtype.isNameAndEquals("/Type0")) {
        // Other encodings map codes to glyphs through tables of their own.
        if (!font.getKey("/Encoding").isNameAndEquals("/Identity-H"))
            return metrics;
        Handle descendants = font.getKey("/DescendantFonts");
        if (!descendants.isArray() || descendants.getArrayNItems() < 1)
            return metrics;
        Handle cidFont = descendants.getArrayItem(0);
        if (!cidFont.isDictionary())
            return metrics;
        metrics.bytes = 2;
        metrics.slanted = slantedBy(cidFont.getKey("/FontDescriptor"));
        metrics.defaultWidth = numberOf(cidFont.getKey("/DW"), 1000);
        readCidWidths(cidFont.getKey("/W"), metrics);
        metrics.usable = true;
        return metrics;
    }
    // The standard fonts may leave their widths out; they are not known here.
    Handle widths = font.getKey("/Widths");
    if (!widths.isArray())
        return metrics;
    metrics.firstChar = int(numberOf(font.getKey("/FirstChar")));
    // One-byte codes end at 255, so entries past 256 could not be reached.
    for (int i = 0; i < widths.getArrayNItems() && i < 256; ++i)
        metrics.widths.push_back(numberOf(widths.getArrayItem(i)));
    Handle descriptor = font.getKey("/FontDescriptor");
    if (descriptor.isDictionary())
        metrics.missingWidth = numberOf(descriptor.getKey("/MissingWidth"));
    metrics.slanted = slantedBy(descriptor);
    if (subtype.isNameAndEquals("/Type3")) {
        Handle matrix = font.getKey("/FontMatrix");
        if (!matrix.isArray() || matrix.getArrayNItems() != 6)
            return metrics;
        // Type 3 fonts define their own glyph space, so the usual 1/1000 doesn't hold. The first
        // matrix entry is the horizontal scale, which is all an advance along the baseline needs.
        metrics.scale = numberOf(matrix.getArrayItem(0));
    }
    metrics.usable = true;
    return metrics;
}

// Fewer than six operands give the identity, so a broken cm or a short matrix leaves coordinates
// as they are. QTransform maps row vectors as PDF does: in a product the left matrix applies
// first, and the order of the multiplications here depends on that.
QTransform matrixOf(const std::vector<Handle> &operands, size_t from = 0)
{
    if (operands.size() < from + 6)
        return {};
    double m[6];
    for (size_t i = 0; i < 6; ++i)
        m[i] = numberOf(operands[from + i]);
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// What q saves and Q restores. The text and line matrices are kept outside it, in GlyphReader,
// because they belong to the text object and not to the graphics state.
struct GraphicsState {
    QTransform ctm; // user space to the shown page
    double charSpacing = 0;
    double wordSpacing = 0;
    double horizontalScale = 1;
    double leading = 0;
    double fontSize = 0;
    double rise = 0;
    // Points into Reading's font stores; null when no font is set or the named one wasn't found.
    const FontMetrics *font = nullptr;
};

// Shared by the readers of all pages and nested forms. Only glyphs is emptied between pages; fonts
// are parsed once per document, and total keeps counting so that the glyph limit covers the whole
// document.
struct Reading {
    std::vector<PlacedGlyph> glyphs;
    std::map<QPDFObjGen, FontMetrics> fonts;
    // Fonts written directly in a resource dictionary have no object id to be cached under. Each
    // sits behind its own pointer so that GraphicsState::font stays valid when the vector grows;
    // the map's entries keep their addresses as well.
    std::vector<std::unique_ptr<FontMetrics>> directFonts;
    size_t total = 0;
    int fontCount = 0;
};

// Follows one content stream (a page's or a form's) and records the glyphs it shows.
class GlyphReader : public QPDFObjectHandle::ParserCallbacks
{
public:
    GlyphReader(Reading &reading, Handle resources, GraphicsState state, std::set<QPDFObjGen> &forms, int depth)
        : m_reading(reading), m_resources(resources), m_state(state), m_forms(forms), m_depth(depth)
    {}

    // Content streams are postfix: operands come before their operator. They pile up here until an
    // operator arrives, and are dropped after it whether or not run() knows it, so leftovers can't
    // reach the next one.
    void handleObject(QPDFObjectHandle object, size_t, size_t) override
    {
        if (!object.isOperator()) {
            m_operands.push_back(object);
            return;
        }
        run(object.getOperatorValue());
        m_operands.clear();
    }

    void handleEOF() override {}

private:
    double operand(size_t i) const { return i < m_operands.size() ? numberOf(m_operands[i]) : 0; }

    // Moves from the start of the current line, not from the pen. The new place therefore doesn't
    // depend on the widths of text already shown, which is why a lost pen position is known again
    // afterwards.
    void moveLine(double tx, double ty)
    {
        m_lineMatrix = QTransform::fromTranslate(tx, ty) * m_lineMatrix;
        m_textMatrix = m_lineMatrix;
        m_lost = false;
    }

    void run(const std::string &op)
    {
        if (op == "q") {
            m_saved.push_back(m_state);
        } else if (op == "Q") {
            // An unmatched Q is ignored; popping an empty stack would be undefined behaviour.
            if (!m_saved.empty()) {
                m_state = m_saved.back();
                m_saved.pop_back();
            }
        } else if (op == "cm") {
            m_state.ctm = matrixOf(m_operands) * m_state.ctm;
        } else if (op == "BT") {
            m_textMatrix = m_lineMatrix = QTransform();
            m_lost = false;
        } else if (op == "Tf" && m_operands.size() >= 2) {
            m_state.font = fontNamed(m_operands[0]);
            m_state.fontSize = operand(1);
        } else if (op == "Tc") {
            m_state.charSpacing = operand(0);
        } else if (op == "Tw") {
            m_state.wordSpacing = operand(0);
        } else if (op == "Tz") {
            m_state.horizontalScale = operand(0) / 100;
        } else if (op == "TL") {
            m_state.leading = operand(0);
        } else if (op == "Ts") {
            m_state.rise = operand(0);
        } else if (op == "Td") {
            moveLine(operand(0), operand(1));
        } else if (op == "TD") {
            // TD also sets the leading, to the negated vertical move: after "0 -14 TD" the leading
            // is 14, and a following T* goes down another 14.
            m_state.leading = -operand(1);
            moveLine(operand(0), operand(1));
        } else if (op == "Tm") {
            m_textMatrix = m_lineMatrix = matrixOf(m_operands);
            m_lost = false;
        } else if (op == "T*") {
            moveLine(0, -m_state.leading);
        } else if (op == "Tj" && !m_operands.empty()) {
            show(m_operands.back());
        } else if (op == "'" && !m_operands.empty()) {
            moveLine(0, -m_state.leading);
            show(m_operands.back());
        } else if (op == "\"" && m_operands.size() >= 3) {
            // The spacings must be set before the string is shown, since they apply to it and stay
            // in force afterwards.
            m_state.wordSpacing = operand(0);
            m_state.charSpacing = operand(1);
            moveLine(0, -m_state.leading);
            show(m_operands[2]);
        } else if (op == "TJ" && !m_operands.empty() && m_operands.back().isArray()) {
            for (Handle item : m_operands.back().aitems()) {
                if (item.isString())
                    show(item);
                else if (item.isNumber())
                    advance(-item.getNumericValue() / 1000 * m_state.fontSize * m_state.horizontalScale);
            }
        } else if (op == "Do" && !m_operands.empty()) {
            drawForm(m_operands.back());
        }
    }

    // Looks in the resources of the stream being read, as the same name can mean another font in a
    // form. Null makes show() give up on the text until the next move.
    const FontMetrics *fontNamed(Handle name)
    {
        if (!name.isName() || !m_resources.isDictionary())
            return nullptr;
        Handle fonts = m_resources.getKey("/Font");
        Handle font = fonts.isDictionary() ? fonts.getKey(name.getName()) : Handle::newNull();
        if (!font.isDictionary())
            return nullptr;
        if (font.isIndirect()) {
            auto found = m_reading.fonts.find(font.getObjGen());
            if (found == m_reading.fonts.end()) {
                found = m_reading.fonts.emplace(font.getObjGen(), metricsOf(font)).first;
                found->second.id = ++m_reading.fontCount;
            }
            return &found->second;
        }
        m_reading.directFonts.push_back(std::make_unique<FontMetrics>(metricsOf(font)));
        m_reading.directFonts.back()->id = ++m_reading.fontCount;
        return m_reading.directFonts.back().get();
    }

    void advance(double tx) { m_textMatrix = QTransform::fromTranslate(tx, 0) * m_textMatrix; }

    // Walks the string code by code, recording a glyph from the pen's place before moving on. A
    // trailing odd byte of a two-byte string is left out.
    void show(Handle string)
    {
        if (!string.isString())
            return;
        const FontMetrics *font = m_state.font;
        if (!font || !font->usable) {
            // Without its widths the pen's place is unknown until the text moves.
            m_lost = true;
            return;
        }
        const std::string bytes = string.getStringValue();
        const QTransform toPage = m_state.ctm;
        for (size_t i = 0; i + size_t(font->bytes) <= bytes.size(); i += size_t(font->bytes)) {
            int code = uchar(bytes[i]);
            if (font->bytes == 2)
                code = code << 8 | uchar(bytes[i + 1]);
            const bool space = font->bytes == 1 && code == 32;
            // Word spacing applies to the one-byte code 32, not to two-byte codes. Character
            // spacing is part of tx and so of the glyph's end: a heading spread evenly by Tc alone
            // has gaps near 0 and isn't cut apart.
            const double tx =
                (font->advance(code) * m_state.fontSize + m_state.charSpacing + (space ? m_state.wordSpacing : 0))
                * m_state.horizontalScale;
            // A space glyph ends the text tool's words and is never a letter of one.
            if (!m_lost && !space)
                record(m_textMatrix * toPage, tx);
            advance(tx);
        }
    }

    // Maps the origin, a point one unit above it and the pen's next place to the page, and reads
    // direction and size off the results. Rotated or noticeably sheared text is dropped, since
    // matchWord compares horizontal distances.
    void record(const QTransform &textToPage, double tx)
    {
        if (++m_reading.total > mostGlyphs)
            return;
        const QPointF origin = textToPage.map(QPointF(0, m_state.rise));
        const QPointF up = textToPage.map(QPointF(0, m_state.rise + 1)) - origin;
        const QPointF end = textToPage.map(QPointF(tx, m_state.rise));
        // Upright horizontal text only: the page's y grows downwards.
        if (!(up.y() < 0) || std::abs(up.x()) > 0.01 * -up.y() || std::abs(end.y() - origin.y()) > 0.01)
            return;
        // The size as it appears on the page, whichever way the stream set it: font size 1 under a
        // text matrix scaled by 12 gives 12, as does font size 12 unscaled. Tiny glyphs are left
        // out because gaps are later divided by this size.
        const double size = std::abs(m_state.fontSize * up.y());
        if (!(size > 0.5))
            return;
        m_reading.glyphs.push_back({origin, end.x(), size, m_state.font->id, m_state.font->slanted});
    }

    // Reads the form with a reader of its own that starts from a copy of the current state, so
    // what the form changes doesn't leak back. The glyphs go into the same Reading.
    void drawForm(Handle name)
    {
        if (!name.isName() || !m_resources.isDictionary() || m_depth >= deepestForm)
            return;
        Handle xobjects = m_resources.getKey("/XObject");
        Handle form = xobjects.isDictionary() ? xobjects.getKey(name.getName()) : Handle::newNull();
        if (!form.isStream() || !form.getDict().getKey("/Subtype").isNameAndEquals("/Form"))
            return;
        const QPDFObjGen id = form.getObjGen();
        if (!m_forms.insert(id).second)
            return; // a form that draws itself
        GraphicsState inner = m_state;
        Handle matrix = form.getDict().getKey("/Matrix");
        if (matrix.isArray() && matrix.getArrayNItems() == 6)
            inner.ctm = matrixOf(matrix.getArrayAsVector()) * inner.ctm;
        Handle resources = form.getDict().getKey("/Resources");
        // A form without resources of its own looks names up in those of the stream that draws it.
        GlyphReader reader(m_reading, resources.isDictionary() ? resources : m_resources, inner, m_forms, m_depth + 1);
        QPDFPageObjectHelper(form).parseContents(&reader);
        // The set holds the forms now being read, not those already seen, so the same form can be
        // drawn again later on the page.
        m_forms.erase(id);
    }

    Reading &m_reading;
    Handle m_resources;
    GraphicsState m_state;
    std::vector<GraphicsState> m_saved;
    // One set per page, shared by reference with the nested readers; a copy would also work for
    // loops but cost more at each level.
    std::set<QPDFObjGen> &m_forms;
    int m_depth;
    std::vector<Handle> m_operands;
    QTransform m_textMatrix;
    QTransform m_lineMatrix;
    // True while the pen's place is unknown because text was shown in a font without usable
    // widths. Glyphs are not recorded until BT, Tm or a line move sets a known place.
    bool m_lost = false;
};

// The text tool's page frame: the media box as shown, from its top-left corner.
QTransform userToShown(QPDFPageObjectHelper page)
{
    Handle media = page.getAttribute("/MediaBox", false);
    if (!media.isRectangle())
        return {};
    const Handle::Rectangle r = media.getArrayAsRectangle();
    PdfShownBox box;
    box.x0 = std::min(r.llx, r.urx);
    box.x1 = std::max(r.llx, r.urx);
    box.y0 = std::min(r.lly, r.ury);
    box.y1 = std::max(r.lly, r.ury);
    Handle rotate = page.getAttribute("/Rotate", false);
    box.rotation = rotate.isInteger() ? normalizedPdfRotation(rotate.getIntValue()) : 0;
    return box.shownToUser().inverted();
}

// Picks the nearest actual value, with no interpolation: of four values, q 0.25 takes the second
// smallest and q 0.5 the third. values is a copy because nth_element reorders it. An empty list
// gives 0.
double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    const size_t at = std::min(values.size() - 1, size_t(q * double(values.size() - 1) + 0.5));
    std::nth_element(values.begin(), values.begin() + qsizetype(at), values.end());
    return values[at];
}

// One strongly right-to-left character is enough. matchWord pairs letters with glyphs from left to
// right, which would give such a word's letters the wrong gaps.
bool writtenRightToLeft(const QString &text)
{
    for (const QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL)
            return true;
    }
    return false;
}

struct MatchedWord {
    std::vector<PlacedGlyph> glyphs; // one per letter, left to right; empty when unmatched
    std::vector<double> gaps;        // in ems, between neighbours
};

// Needs byBaseline sorted by origin.y, as the binary search relies on it. Glyphs whose baseline
// and extent fall in the word's box, give or take half a unit, are candidates; the last condition
// keeps out a narrow glyph that starts at the right edge.
MatchedWord matchWord(const LayoutWord &word, const std::vector<PlacedGlyph> &byBaseline)
{
    MatchedWord matched;
    const QList<uint> letters = word.text.toUcs4();
    if (letters.isEmpty() || writtenRightToLeft(word.text))
        return matched;
    constexpr double slack = 0.5;
    const auto first = std::lower_bound(byBaseline.begin(), byBaseline.end(), word.box.top() - slack,
                                        [](const PlacedGlyph &g, double y) { return g.origin.y() < y; });
    for (auto it = first; it != byBaseline.end() && it->origin.y() <= word.box.bottom() + slack; ++it) {
        if (it->origin.x() >= word.box.left() - slack && it->end <= word.box.right() + slack
            && it->origin.x() < word.box.right())
            matched.glyphs.push_back(*it);
    }
    // Gaps can be tied to letters only one to one. A ligature drawn as one glyph for two letters,
    // or text drawn twice for weight, breaks the count, and the word is left unmatched.
    if (matched.glyphs.size() != size_t(letters.size())) {
        matched.glyphs.clear();
        return matched;
    }
    std::sort(matched.glyphs.begin(), matched.glyphs.end(),
              [](const PlacedGlyph &a, const PlacedGlyph &b) { return a.origin.x() < b.origin.x(); });
    for (size_t i = 0; i + 1 < matched.glyphs.size(); ++i) {
        const PlacedGlyph &g = matched.glyphs[i];
        // Divided by the glyph's size so that gaps compare across sizes: 3 units after a 12-unit
        // glyph is 0.25. Kerned pairs can give negative values.
        matched.gaps.push_back((matched.glyphs[i + 1].origin.x() - g.end) / g.size);
    }
    return matched;
}

// The gaps between a line's words, in ems of the words before them. The
// glyphs' size is the one the letter gaps are measured in; the text tool's
// box is taller than the font's em by its ascent and descent.
std::vector<double> wordGaps(const LayoutLine &line, const std::vector<MatchedWord> &matched)
{
    std::vector<double> gaps;
    for (qsizetype i = 0; i + 1 < line.words.size(); ++i) {
        const LayoutWord &a = line.words[i];
        const MatchedWord &glyphs = matched[size_t(i)];
        const double size = !glyphs.glyphs.empty() ? glyphs.glyphs.back().size
                            : a.fontSize > 0       ? a.fontSize
                                                   : a.box.height();
        const double gap = line.words[i + 1].box.left() - a.box.right();
        if (size > 0 && gap > 0)
            gaps.push_back(gap / size);
    }
    return gaps;
}

// Punctuation that hangs on the word before it or after it: a gap there is a
// leader's (a contents line's dots) or an italic letter's overhang, not a space.
bool closes(uint c)
{
    switch (QChar::category(char32_t(c))) {
    case QChar::Punctuation_Close:
    case QChar::Punctuation_FinalQuote:
        return true;
    default:
        return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?';
    }
}

bool opens(uint c)
{
    const QChar::Category category = QChar::category(char32_t(c));
    return category == QChar::Punctuation_Open || category == QChar::Punctuation_InitialQuote;
}

// matched.gaps must not be empty, which the caller checks; that also means at least two glyphs.
// Gap i lies between letters i and i + 1.
QList<LayoutWord> splitAt(const LayoutWord &word, const MatchedWord &matched, double threshold)
{
    const QList<uint> letters = word.text.toUcs4();
    // Evenly spread letters (a spaced-out heading, a listing set on a grid of
    // columns) have no gap that stands out from the others in the word.
    const double tightest = *std::min_element(matched.gaps.begin(), matched.gaps.end());
    // Where an italic font gives way to another, a gap is mostly the italic
    // letter's correction (in formulas above all); the text tool already
    // breaks there at its own wider gaps.
    const auto isSpace = [&](size_t i) {
        const PlacedGlyph &a = matched.glyphs[i];
        if (a.slanted && a.font != matched.glyphs[i + 1].font)
            return false;
        // The gap must reach the line's threshold and also beat the word's tightest gap by 0.04
        // em. With a threshold of 0.15, gaps of 0.01, 0.02 and 0.28 give one cut; three gaps of
        // 0.28 give none.
        return matched.gaps[i] >= threshold && matched.gaps[i] >= tightest + 0.04 && !opens(letters[qsizetype(i)])
               && !closes(letters[qsizetype(i + 1)]);
    };
    QList<LayoutWord> pieces;
    size_t start = 0;
    // Runs one step past the last gap so that the piece after the final cut is written too.
    for (size_t i = 0; i <= matched.gaps.size(); ++i) {
        if (i < matched.gaps.size() && !isSpace(i))
            continue;
        // Copying the word keeps its style and vertical extent; only the text and the left and
        // right edges differ between pieces.
        LayoutWord piece = word;
        piece.text = QString::fromUcs4(reinterpret_cast<const char32_t *>(letters.constData() + start),
                                       qsizetype(i + 1 - start));
        piece.box.setLeft(matched.glyphs[start].origin.x());
        piece.box.setRight(matched.glyphs[i].end);
        pieces.append(piece);
        start = i + 1;
    }
    if (pieces.size() == 1)
        return {word};
    // The text tool's outer edges stand; only the cuts come from the glyphs.
    pieces.first().box.setLeft(word.box.left());
    pieces.last().box.setRight(word.box.right());
    return pieces;
}

} // namespace

// The result has one entry per page, in page order, and an entry is empty when the page has no
// usable text or its stream is damaged. An empty result means that the document could not be
// opened or its pages not be walked.
std::vector<std::vector<PlacedGlyph>> pdfPageGlyphs(const QByteArray &pdf)
{
    std::vector<std::vector<PlacedGlyph>> pages;
    PdfStructureDocumentPtr document;
    try {
        document = PdfStructureDocument::open(pdf);
    } catch (const PdfStructureError &) {
        return pages;
    }
    Reading reading;
    try {
        for (QPDFPageObjectHelper page : QPDFPageDocumentHelper(document->qpdf()).getAllPages()) {
            reading.glyphs.clear();
            try {
                GraphicsState state;
                state.ctm = userToShown(page);
                std::set<QPDFObjGen> forms;
                GlyphReader reader(reading, page.getAttribute("/Resources", false), state, forms, 0);
                page.parseContents(&reader);
            } catch (const std::exception &) {
                reading.glyphs.clear(); // a damaged stream: this page's words stay as they are
            }
            // Reached after a failed page as well, so that indexes keep matching page numbers. The
            // moved-from vector is cleared at the top of the next round.
            pages.push_back(std::move(reading.glyphs));
        }
    } catch (const std::exception &) {
        pages.clear();
    }
    return pages;
}

// Works in two passes: the first measures every line without changing anything, as the fallback
// word gap needs the whole page; the second cuts. No glyphs means no change.
void splitJoinedWords(LayoutPage &page, const std::vector<PlacedGlyph> &glyphs)
{
    if (glyphs.empty())
        return;
    std::vector<PlacedGlyph> byBaseline = glyphs;
    std::sort(byBaseline.begin(), byBaseline.end(),
              [](const PlacedGlyph &a, const PlacedGlyph &b) { return a.origin.y() < b.origin.y(); });

    struct LineGaps {
        std::vector<MatchedWord> words;
        std::vector<double> letterGaps;
        std::vector<double> wordGaps;
    };
    std::vector<LineGaps> lines;
    std::vector<double> pageGaps;
    for (const LayoutBlock &block : page.blocks) {
        for (const LayoutLine &line : block.lines) {
            LineGaps &gaps = lines.emplace_back();
            for (const LayoutWord &word : line.words) {
                gaps.words.push_back(matchWord(word, byBaseline));
                const std::vector<double> &inside = gaps.words.back().gaps;
                gaps.letterGaps.insert(gaps.letterGaps.end(), inside.begin(), inside.end());
            }
            gaps.wordGaps = wordGaps(line, gaps.words);
            pageGaps.insert(pageGaps.end(), gaps.wordGaps.begin(), gaps.wordGaps.end());
        }
    }
    // A third of an em, the usual space, on a page of one-word lines.
    const double pageWordGap = pageGaps.empty() ? 0.33 : quantile(pageGaps, 0.5);

    // Counts lines in the same block and line order as the first pass, so it must advance for
    // skipped lines too, or later lines would be cut by another line's gaps.
    size_t at = 0;
    for (LayoutBlock &block : page.blocks) {
        for (LayoutLine &line : block.lines) {
            const LineGaps &gaps = lines[at++];
            if (gaps.letterGaps.empty())
                continue;
            const double wordGap = gaps.wordGaps.empty() ? pageWordGap : quantile(gaps.wordGaps, 0.5);
            // Most gaps inside words are between letters; a lower quantile
            // keeps the joined spaces themselves from setting that standard.
            const double letterGap = quantile(gaps.letterGaps, 0.25);
            // Halfway between the usual letter gap and the usual word gap, but at least 0.04 em
            // above the letter gap. Letter gaps 0, 0.01, 0.02 and 0.28 give a letterGap of 0.01;
            // with a wordGap of 0.29 the threshold is 0.15, and the 0.28 counts as a space.
            const double threshold = letterGap + std::max(0.04, (wordGap - letterGap) / 2);
            QList<LayoutWord> words;
            for (qsizetype i = 0; i < line.words.size(); ++i) {
                const MatchedWord &matched = gaps.words[size_t(i)];
                if (matched.gaps.empty())
                    words.append(line.words[i]);
                else
                    words.append(splitAt(line.words[i], matched, threshold));
            }
            line.words = words;
        }
    }
}
