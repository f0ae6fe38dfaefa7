#pragma once
// Scans for the text recognition tests: pages of known text as image-only
// PDFs and multi-page TIFFs, with the boxes where each word was drawn.

#include "office_fixture.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QtEndian>

namespace fixture {

// Where scannedText() draws each word, in the picture's pixels.
struct DrawnWord {
    QString text;
    QRectF box;
};

inline QList<DrawnWord> drawnWords(const QStringList &lines)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(50);
    QImage probe(1, 1, QImage::Format_RGB32);
    const QFontMetricsF metrics(font, &probe);
    QList<DrawnWord> words;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double baseline = 150 + double(i) * 90;
        qsizetype start = 0;
        for (const QString &word : lines[i].split(QLatin1Char(' '))) {
            const double x = 150 + metrics.horizontalAdvance(lines[i].left(start));
            words.append({word, QRectF(x, baseline - metrics.ascent(), metrics.horizontalAdvance(word),
                                       metrics.ascent() + metrics.descent())});
            start += word.size() + 1;
        }
    }
    return words;
}

// An image-only PDF: each picture fills a page of its size at 300 dpi, as a
// scanner's PDF holds it.
inline QByteArray scanPdf(const QList<QImage> &pages)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    QPainter painter;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QSizeF points = QSizeF(pages[i].size()) * 72.0 / 300.0;
        writer.setPageSize(QPageSize(points, QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (i == 0)
            painter.begin(&writer);
        else
            writer.newPage();
        painter.drawImage(QPointF(0, 0), pages[i]);
    }
    painter.end();
    return pdf;
}

// A TIFF of several pages, 8-bit grey and uncompressed, at 300 dpi: Qt
// writes TIFFs of one page only.
inline QByteArray multiPageTiff(const QList<QImage> &pages)
{
    QByteArray out("II*\0\0\0\0\0", 8);
    const auto put16 = [&out](quint16 v) { out.append(char(v & 0xff)).append(char(v >> 8)); };
    const auto put32 = [&out](quint32 v) {
        for (int s = 0; s < 32; s += 8)
            out.append(char((v >> s) & 0xff));
    };
    qsizetype linkAt = 4; // where the offset of the next directory goes
    for (const QImage &page : pages) {
        const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
        const auto pixelsAt = quint32(out.size());
        for (int y = 0; y < grey.height(); ++y)
            out.append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
        if (out.size() % 2)
            out.append('\0');
        const auto resolutionAt = quint32(out.size());
        put32(300), put32(1);
        const auto ifdAt = quint32(out.size());
        qToLittleEndian(ifdAt, out.data() + linkAt);
        const QList<std::array<quint32, 3>> entries{
            // tag, type (3 short, 4 long, 5 rational), value
            {256, 4, quint32(grey.width())},
            {257, 4, quint32(grey.height())},
            {258, 3, 8},
            {259, 3, 1},
            {262, 3, 1},
            {273, 4, pixelsAt},
            {277, 3, 1},
            {278, 4, quint32(grey.height())},
            {279, 4, quint32(grey.width() * grey.height())},
            {282, 5, resolutionAt},
            {283, 5, resolutionAt},
            {296, 3, 2},
        };
        put16(quint16(entries.size()));
        for (const auto &[tag, type, value] : entries) {
            put16(quint16(tag)), put16(quint16(type)), put32(1);
            if (type == 3)
                put16(quint16(value)), put16(0);
            else
                put32(value);
        }
        linkAt = out.size();
        put32(0);
    }
    return out;
}

} // namespace fixture
