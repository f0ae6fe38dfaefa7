#pragma once
// PDFs written byte by byte, for what a painter cannot make: text whose font
// maps a code to a control character (as symbol and box-drawing faces do),
// next to ordinary text and drawn rules.

#include "support/pdf_assembly.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace fixture {

// One page's drawing, in PDF units (points, y upwards) on a 612 × 792 page.
struct HandmadePage {
    enum Font { regular = 1, bold = 2, mono = 3 }; // Helvetica, Helvetica-Bold, Courier
    QByteArray content;

    // `text` at (x, y) in `font` of `size`, in the standard Latin encoding
    // (0x95 is "•", 0x96 "–"), except for two codes a symbol face would
    // give: 0x01 is the glyph whose Unicode value the font gives as U+0001,
    // 0x02 a bullet given as U+F0B7 (in the private use area).
    HandmadePage &text(double x, double y, double size, const QByteArray &text, Font font = regular)
    {
        QByteArray escaped = text;
        escaped.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
        content += "BT /F" + QByteArray::number(int(font)) + ' ' + QByteArray::number(size) + " Tf "
                   + QByteArray::number(x) + ' ' + QByteArray::number(y) + " Td (" + escaped + ") Tj ET\n";
        return *this;
    }
    // Text in the text layer that draws nothing (as under a scan made
    // searchable): found by reading the layer, never by recognition.
    HandmadePage &hiddenText(double x, double y, double size, const QByteArray &text)
    {
        content += "3 Tr ";
        this->text(x, y, size, text);
        content += "0 Tr\n";
        return *this;
    }
    HandmadePage &rectangle(double x, double y, double width, double height)
    {
        content += "1 w " + QByteArray::number(x) + ' ' + QByteArray::number(y) + ' ' + QByteArray::number(width) + ' '
                   + QByteArray::number(height) + " re S\n";
        return *this;
    }
    HandmadePage &rule(double x1, double y1, double x2, double y2)
    {
        content += "0.5 w " + QByteArray::number(x1) + ' ' + QByteArray::number(y1) + " m " + QByteArray::number(x2)
                   + ' ' + QByteArray::number(y2) + " l S\n";
        return *this;
    }
};

inline QByteArray handmadePdf(const QList<HandmadePage> &pages)
{
    const QByteArray cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << "
        "/Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def /CMapName /Fixture-UCS def "
        "/CMapType 2 def 1 begincodespacerange <00> <FF> endcodespacerange 2 beginbfchar "
        "<01> <0001> <02> <F0B7> endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    QList<QByteArray> objects;
    QByteArray kids;
    // Objects: catalogue, page tree, the three fonts, the character map,
    // then each page and its contents.
    constexpr int firstPage = 7;
    for (qsizetype i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(firstPage + 2 * i) + " 0 R ";
    objects.append("<< /Type /Catalog /Pages 2 0 R >>");
    objects.append("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>");
    for (const char *face : {"Helvetica", "Helvetica-Bold", "Courier"})
        objects.append(QByteArray("<< /Type /Font /Subtype /Type1 /BaseFont /") + face
                       + " /Encoding /WinAnsiEncoding /ToUnicode 6 0 R >>");
    objects.append(pdfStream({}, cmap));
    for (qsizetype i = 0; i < pages.size(); ++i) {
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R "
                       "/F2 4 0 R /F3 5 0 R >> >> /Contents "
                       + QByteArray::number(firstPage + 1 + 2 * i) + " 0 R >>");
        objects.append(pdfStream({}, pages[i].content));
    }
    return assemblePdf(objects);
}

inline QStringList wordsOf(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Length of the longest common subsequence: the words found in order.
inline qsizetype wordsInOrder(const QStringList &a, const QStringList &b)
{
    std::vector<qsizetype> row(size_t(b.size()) + 1, 0);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        qsizetype diagonal = 0;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype up = row[size_t(j)];
            row[size_t(j)] = a[i - 1] == b[j - 1] ? diagonal + 1 : std::max(up, row[size_t(j - 1)]);
            diagonal = up;
        }
    }
    return row[size_t(b.size())];
}

} // namespace fixture
