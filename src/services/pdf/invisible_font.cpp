/*
 * Builds a small TrueType font in memory whose two glyphs have a width but no outline, so text set
 * in it takes up room and draws nothing. Each table has a function that writes its fields in order
 * through BigEndian, and invisibleTrueTypeFont joins the tables behind a directory and then
 * patches the checksum adjustment in head. The tables describe one another, so glyphCount and the
 * metrics are shared constants: a change in one table alone would make them disagree.
 */
#include "services/pdf/invisible_font.h"

#include <QList>

#include <utility>

namespace {

// Appends numbers with the most significant byte first, as TrueType stores them. The writers
// return the object itself, so a chain of calls reads in the order of the table's fields.
class BigEndian
{
public:
    BigEndian &u16(int value)
    {
        // Only the low 16 bits are kept, so a negative number is passed as 0x10000 minus its size:
        // 0x10000 - 200 is written as FF 38, which reads back as -200.
        m_bytes.append(char((value >> 8) & 0xff)).append(char(value & 0xff));
        return *this;
    }
    BigEndian &u32(quint32 value) { return u16(int(value >> 16)).u16(int(value & 0xffff)); }
    BigEndian &bytes(const QByteArray &data)
    {
        m_bytes.append(data);
        return *this;
    }
    BigEndian &zeros(int count)
    {
        m_bytes.append(QByteArray(count, '\0'));
        return *this;
    }
    const QByteArray &data() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Adds the data up as big-endian 32-bit words, letting the sum wrap around. A copy is padded with
// zeros to a multiple of four, so 6 bytes are summed as 8.
quint32 checksum(const QByteArray &data)
{
    QByteArray padded = data;
    while (padded.size() % 4)
        padded.append('\0');
    quint32 sum = 0;
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += (quint32(uchar(padded[i])) << 24) | (quint32(uchar(padded[i + 1])) << 16)
               | (quint32(uchar(padded[i + 2])) << 8) | quint32(uchar(padded[i + 3]));
    return sum;
}

constexpr int unitsPerEm = 1000;
constexpr int advance = 500;
constexpr int ascent = 800;
constexpr int descent = 200;
constexpr int glyphCount = 2;

QByteArray head()
{
    // The version and the revision take four bytes each, which puts the checksum adjustment at
    // byte 8; invisibleTrueTypeFont relies on that position.
    BigEndian t;
    t.u32(0x00010000)
        .u32(0x00010000)
        .u32(0)          // version, revision, checksum adjustment (set later)
        .u32(0x5F0F3CF5) // magic
        .u16(0)
        .u16(unitsPerEm)
        .zeros(16) // created, modified
        .u16(0)
        .u16(0x10000 - descent)
        .u16(advance)
        .u16(ascent) // bounding box
        .u16(0)
        .u16(8)
        .u16(2) // style, smallest size, direction
        .u16(0)
        .u16(0); // short offsets, glyph format
    return t.data();
}

QByteArray hhea()
{
    BigEndian t;
    t.u32(0x00010000).u16(ascent).u16(0x10000 - descent).u16(0).u16(advance).u16(0).u16(0).u16(0);
    // The last field is the number of width entries in hmtx, which therefore writes one for each
    // glyph.
    t.u16(1).u16(0).u16(0).zeros(8).u16(0).u16(glyphCount);
    return t.data();
}

QByteArray maxp()
{
    BigEndian t;
    t.u32(0x00010000).u16(glyphCount).u16(0).u16(0).u16(0).u16(0).u16(2).zeros(16);
    return t.data();
}

QByteArray hmtx()
{
    BigEndian t;
    for (int i = 0; i < glyphCount; ++i)
        t.u16(advance).u16(0);
    return t.data();
}

// Both glyphs are empty: no outline data, so every offset is 0.
QByteArray loca()
{
    BigEndian t;
    // One entry more than there are glyphs, because a glyph's length is the next offset minus its
    // own. The entries are two bytes wide, to match the short offsets that head declares.
    for (int i = 0; i <= glyphCount; ++i)
        t.u16(0);
    return t.data();
}

// Maps nothing (but the segment the format ends with): the PDF picks the
// glyph by its own map from character codes.
QByteArray cmap()
{
    BigEndian t;
    t.u16(0).u16(1).u16(3).u16(1).u32(12);
    t.u16(4).u16(24).u16(0).u16(2).u16(2).u16(0).u16(0); // format 4, one segment
    // The delta of 1 takes 0xFFFF past 16 bits to glyph 0, the missing glyph.
    t.u16(0xFFFF).u16(0).u16(0xFFFF).u16(1).u16(0);      // end, pad, start, delta, range offset
    return t.data();
}

QByteArray name()
{
    const QList<std::pair<int, QString>> names{{1, QStringLiteral("PaperlaneInvisible")},
                                               {2, QStringLiteral("Regular")},
                                               {4, QStringLiteral("PaperlaneInvisible")},
                                               {6, QStringLiteral("PaperlaneInvisible")}};
    BigEndian strings;
    BigEndian t;
    // The strings begin after the 6-byte header and the 12-byte records: 6 + 12 * 4 = 54. Offsets
    // in the records count from there, and lengths are in bytes, two per UTF-16 unit, so the first
    // string of 18 letters puts the second at offset 36.
    t.u16(0).u16(int(names.size())).u16(6 + 12 * int(names.size()));
    for (const auto &[id, text] : names) {
        const int offset = int(strings.data().size());
        for (const QChar c : text)
            strings.u16(c.unicode());
        t.u16(3).u16(1).u16(0x409).u16(id).u16(int(text.size()) * 2).u16(offset);
    }
    return t.bytes(strings.data()).data();
}

QByteArray os2()
{
    BigEndian t;
    t.u16(1).u16(advance).u16(400).u16(5).u16(0); // version, average width, weight, width, embedding allowed
    t.zeros(16).u16(50).u16(250).u16(0);          // sub- and superscripts, strikeout, family class
    t.zeros(10).zeros(16).bytes("PLNE");          // panose, unicode ranges, vendor
    t.u16(0x40).u16(0).u16(0xFFFF);               // regular, first and last character
    // The typographic descent is signed and written as -200, while the Windows descent that ends
    // the row is a positive distance.
    t.u16(ascent).u16(0x10000 - descent).u16(0).u16(ascent).u16(descent);
    t.u32(1).u32(0); // code pages: Latin 1
    return t.data();
}

QByteArray post()
{
    BigEndian t;
    // Version 3 of this table holds no glyph names, so nothing follows the fixed fields.
    t.u32(0x00030000).u32(0).u16(0x10000 - 100).u16(50).u32(0).zeros(16);
    return t.data();
}

} // namespace

QByteArray invisibleTrueTypeFont()
{
    // Tables in tag order, as the directory lists them.
    QList<std::pair<QByteArray, QByteArray>> tables{
        {"OS/2", os2()},  {"cmap", cmap()}, {"glyf", QByteArray()}, {"head", head()}, {"hhea", hhea()},
        {"hmtx", hmtx()}, {"loca", loca()}, {"maxp", maxp()},       {"name", name()}, {"post", post()},
    };
    const int count = int(tables.size());
    // Finds the largest power of two not above the count, for the directory's binary search
    // fields: ten tables give 8 and 3, written as 128, 3 and 32.
    int power = 1;
    int log2 = 0;
    while (power * 2 <= count)
        power *= 2, ++log2;
    BigEndian font;
    font.u32(0x00010000).u16(count).u16(power * 16).u16(log2).u16(count * 16 - power * 16);
    // Data starts after the 12-byte header and 16 bytes per directory entry, at 172 for ten
    // tables.
    quint32 offset = quint32(12 + 16 * count);
    qsizetype headOffset = 0;
    for (const auto &[tag, data] : tables) {
        font.bytes(tag).u32(checksum(data)).u32(offset).u32(quint32(data.size()));
        if (tag == "head")
            headOffset = qsizetype(offset);
        // The directory keeps the true length, but the offset moves on by the padded one: 86 bytes
        // take up 88. The zeros written after each table below must round the same way, or later
        // offsets would miss their tables.
        offset += quint32((data.size() + 3) / 4 * 4);
    }
    for (const auto &[tag, data] : tables) {
        font.bytes(data);
        font.zeros(int((4 - data.size() % 4) % 4));
    }
    QByteArray bytes = font.data();
    // Summed while the adjustment is still zero, as is the checksum of head in the directory.
    // Writing the difference makes the whole font add up to 0xB1B0AFBA, the total the format
    // prescribes; any later change to the bytes would upset it.
    const quint32 adjustment = 0xB1B0AFBA - checksum(bytes);
    for (int i = 0; i < 4; ++i)
        bytes[headOffset + 8 + i] = char((adjustment >> (24 - 8 * i)) & 0xff);
    return bytes;
}
