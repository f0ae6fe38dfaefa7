/*
 * Builds the benchmark PDFs in memory, with fixed seeds so that the noise and photographs repeat
 * from run to run. Texture supplies smooth noise to photo and to the paper of the scanned pages.
 * The picture documents are encoded as JPEG, described by Placed entries and turned into PDF
 * objects by picturePages, while the text report is drawn through QPdfWriter instead. Text is
 * drawn with QFont in both the scan and the report, so a QGuiApplication must exist before those
 * are made.
 */
#pragma once

// Generated documents for the PDF tools' benchmarks: a 300-dpi scan, a
// born-digital text report and a photo book, plus long reports to merge.

#include "support/encoded_image.h"
#include "support/pdf_assembly.h"

#include <QBuffer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

namespace benchdocs {

// Texture the way natural pictures have it: detail at every scale, weaker
// the finer it is (value noise over several octaves), in -1..1.
class Texture
{
public:
    // Builds one grid of random values per octave, halving the cell down to 2: a coarsest cell of
    // 256 gives eight octaves, 16 gives four. coarsestCell must be at least 2, or there is no
    // octave to sample.
    Texture(QSize size, int coarsestCell, quint32 seed) : m_size(size)
    {
        QRandomGenerator random(seed);
        for (int cell = coarsestCell; cell >= 2; cell /= 2) {
            Octave o;
            o.cell = cell;
            // Each halving multiplies the weight by about 0.66, so fine detail is fainter than
            // coarse shapes.
            o.weight = std::pow(double(cell) / coarsestCell, 0.6);
            // The two extra columns cover the rounded-down division and the right-hand neighbour
            // that at() reads. For width 1400 and cell 256 there are 7 columns; x = 1399 falls in
            // column 5 and also needs column 6.
            o.columns = size.width() / cell + 2;
            o.rows = size.height() / cell + 2;
            o.grid.resize(size_t(o.columns) * size_t(o.rows));
            for (float &v : o.grid)
                v = float(random.generateDouble() * 2 - 1);
            m_total += o.weight;
            m_octaves.push_back(std::move(o));
        }
    }

    // Blends the four grid values around the pixel in each octave and adds them by weight. Nothing
    // checks the range: x and y must lie inside the size given to the constructor.
    double at(int x, int y) const
    {
        double sum = 0;
        for (const Octave &o : m_octaves) {
            const double gx = double(x) / o.cell, gy = double(y) / o.cell;
            const int ix = int(gx), iy = int(gy);
            const double fx = gx - ix, fy = gy - iy;
            const auto g = [&o](int cx, int cy) { return double(o.grid[size_t(cy) * size_t(o.columns) + size_t(cx)]); };
            const double top = g(ix, iy) * (1 - fx) + g(ix + 1, iy) * fx;
            const double bottom = g(ix, iy + 1) * (1 - fx) + g(ix + 1, iy + 1) * fx;
            sum += o.weight * (top * (1 - fy) + bottom * fy);
        }
        // Dividing by the sum of the weights keeps the result in -1..1 however many octaves there
        // are.
        return sum / m_total;
    }

private:
    // One layer of noise; grid holds its values row by row, columns to a row.
    struct Octave {
        int cell = 2;
        double weight = 1;
        int columns = 0, rows = 0;
        std::vector<float> grid;
    };
    QSize m_size;
    std::vector<Octave> m_octaves;
    double m_total = 0;
};

// A landscape-like photograph: sky and ground with textured detail at every
// scale, and a little sensor grain.
inline QImage photo(QSize size, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    const Texture texture(size, 256, seed);
    // The phase and the grain come from the same generator, so adding or reordering draws changes
    // every picture made from a given seed.
    const double phase = random.bounded(6.0);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double u = double(x) / size.width(), v = double(y) / size.height();
            const double t = texture.at(x, y);
            const double sky = 0.5 + 0.5 * std::sin(u * 5.0 + v * 2.0 + phase);
            // v grows downwards, so the ground is the lower part. The horizon lies near 0.55 of
            // the height, moved up to 0.08 by the wave and up to 0.1 by the texture, which makes
            // it ragged.
            const bool ground = v > 0.55 + 0.08 * std::sin(u * 11.0 + phase) + 0.1 * t;
            // One value from -4 to 4 for all three channels, so the grain changes brightness
            // rather than hue.
            const int grain = int(random.bounded(9)) - 4;
            const int r = ground ? int(70 + 80 * u + 120 * t) : int(110 + 110 * sky + 25 * t);
            const int g = ground ? int(110 + 60 * (1 - v) + 110 * t) : int(150 + 70 * sky + 25 * t);
            const int b = ground ? int(40 + 40 * u + 60 * t) : int(210 + 40 * sky + 20 * t);
            // The sums can leave the byte range: blue in the sky reaches 210 + 40 + 20 + 4 = 274.
            line[x] = qRgb(std::clamp(r + grain, 0, 255), std::clamp(g + grain, 0, 255), std::clamp(b + grain, 0, 255));
        }
    }
    return image;
}

// A JPEG and its place on the page. pixels and grey must agree with the encoded data, because
// picturePages copies them into the image's dictionary without looking at the JPEG.
struct Placed {
    QByteArray jpegBytes;
    QSize pixels;
    bool grey = false;
    QRectF shown; // points, origin top-left on an A4 page
};

// A PDF whose pages each draw the given JPEG pictures and nothing else.
inline QByteArray picturePages(const QList<QList<Placed>> &pages)
{
    // An object's number is its position in this list plus one. The catalog is 1 and the page tree
    // 2, left empty until the page numbers are known.
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", {}};
    // The size after appending is the new object's number; the first call returns 3.
    const auto add = [&objects](const QByteArray &o) {
        objects.append(o);
        return int(objects.size());
    };
    QByteArray kids;
    for (const QList<Placed> &pictures : pages) {
        QByteArray xobjects, content;
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            const Placed &p = pictures[i];
            // The JPEG bytes are handed over as they are and marked DCTDecode, so the picture is
            // not encoded a second time.
            const int image = add(
                pdfStream("/Type /XObject /Subtype /Image /Width " + QByteArray::number(p.pixels.width()) + " /Height "
                              + QByteArray::number(p.pixels.height()) + " /BitsPerComponent 8 /ColorSpace "
                              + (p.grey ? "/DeviceGray" : "/DeviceRGB") + " /Filter /DCTDecode",
                          p.jpegBytes));
            xobjects += "/Im" + QByteArray::number(i) + " " + QByteArray::number(image) + " 0 R ";
            // Scales the unit square of the image to its size in points and flips the vertical
            // origin, since PDF counts from the bottom. A picture at top 60 and height 337 ends at
            // 397, so its lower edge goes to 842 - 397 = 445. The q and Q pair keeps this matrix
            // from affecting the next picture.
            content += "q " + QByteArray::number(p.shown.width()) + " 0 0 " + QByteArray::number(p.shown.height()) + " "
                       + QByteArray::number(p.shown.left()) + " " + QByteArray::number(842 - p.shown.bottom())
                       + " cm /Im" + QByteArray::number(i) + " Do Q\n";
        }
        const int c = add(pdfStream({}, content));
        kids += QByteArray::number(add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /XObject << "
                                       + xobjects + ">> >> /Contents " + QByteArray::number(c) + " 0 R >>"))
                + " 0 R ";
    }
    // Fills the slot reserved at the start, now that every page has its number.
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>";
    return assemblePdf(objects);
}

// Paper as a 300-dpi colour scanner sees it: off-white with noise, printed
// text and a halftone-like picture, stored as JPEG quality 90 like scanners do.
inline QByteArray scannedDocument(int pages)
{
    const QSize a4(2480, 3508);
    // Made once and drawn on every page, as it is slow to compute.
    const QImage picture = photo(QSize(1400, 900), 99);
    QList<QList<Placed>> out;
    for (int p = 0; p < pages; ++p) {
        QImage page(a4, QImage::Format_RGB32);
        page.fill(QColor(246, 244, 238));
        QPainter painter(&page);
        QFont font(QStringLiteral("Noto Serif"));
        font.setPixelSize(42);
        painter.setFont(font);
        painter.setPen(QColor(35, 35, 40));
        for (int line = 0; line < 60; ++line) {
            if (line >= 20 && line < 38)
                continue;
            painter.drawText(QPointF(230, 300 + line * 52),
                             QStringLiteral("Line %1 of page %2: the minutes of the meeting were read and approved.")
                                 .arg(line + 1)
                                 .arg(p + 1));
        }
        painter.drawImage(QRect(540, 1330, 1400, 900), picture);
        // Painting has to be finished before the pixels are changed directly below.
        painter.end();
        // Paper fibre and sensor noise.
        QRandomGenerator random(quint32(p) + 5);
        // The seed depends on the page number, so no two pages carry the same noise.
        const Texture paper(a4, 16, quint32(p) + 5);
        for (int y = 0; y < a4.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(page.scanLine(y));
            for (int x = 0; x < a4.width(); ++x) {
                // Slow paper texture of up to 6 either way plus grain of -2 to 2, so n stays
                // within -8 and 8. Adding it to all channels keeps the paper's tint.
                const int n = int(6 * paper.at(x, y)) + int(random.bounded(5)) - 2;
                const QRgb c = line[x];
                line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                               std::clamp(qBlue(c) + n, 0, 255));
            }
        }
        // The whole page becomes a single picture, so the PDF contains no text that could be
        // extracted.
        out.append({{encodeImage(page, "JPEG", 90), a4, false, QRectF(0, 0, 595, 842)}});
    }
    return picturePages(out);
}

// Two photographs per page at about 300 ppi, JPEG quality 92 (a camera's or
// a photo book's export).
inline QByteArray photoDocument(int pages)
{
    QList<QList<Placed>> out;
    for (int p = 0; p < pages; ++p) {
        QList<Placed> page;
        for (int i = 0; i < 2; ++i) {
            // Seeds run 0, 1 on the first page, 2, 3 on the second and so on, so no photograph
            // repeats within a document.
            const QImage image = photo(QSize(2100, 1400), quint32(p * 2 + i));
            // 2100 pixels across 505 points, about 7 inches, is close to 300 ppi. The second
            // picture starts at 440, below the first one's end at 397.
            page.append({encodeImage(image, "JPEG", 92), image.size(), false, QRectF(45, 60 + i * 380, 505, 337)});
        }
        out.append(page);
    }
    return picturePages(out);
}

// A born-digital report: text in embedded fonts, headings, a vector chart.
inline QByteArray textDocument(int pages, const QString &title = QStringLiteral("Report"))
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Two units make one point, so the 20-pixel body text is 10 points. This is set before
    // painting begins because the viewport and all coordinates below depend on it.
    writer.setResolution(144);
    QPainter painter(&writer);
    const QRect area = painter.viewport();
    QFont body(QStringLiteral("Noto Serif"));
    body.setPixelSize(20);
    QFont heading(QStringLiteral("Roboto"));
    heading.setPixelSize(40);
    heading.setBold(true);
    const QString paragraph = QStringLiteral(
        "The committee reviewed the figures for the quarter and found that spending stayed within the plan. "
        "Income from the new services rose faster than expected, and the reserve was left unchanged. ");
    for (int p = 0; p < pages; ++p) {
        // The writer starts with a page already open, so a new one is needed only between pages.
        if (p > 0)
            writer.newPage();
        painter.setFont(heading);
        painter.setPen(QColor(20, 20, 20));
        painter.drawText(QRect(100, 90, area.width() - 200, 60), Qt::AlignLeft,
                         QStringLiteral("%1, section %2").arg(title).arg(p + 1));
        painter.setFont(body);
        painter.drawText(QRect(100, 180, area.width() - 200, 900), Qt::TextWordWrap, paragraph.repeated(9));
        painter.setPen(QPen(QColor(30, 90, 200), 3));
        QPolygonF curve;
        // Thirty-one points spread over the text width. Adding p shifts the wave from page to
        // page, so the charts differ.
        for (int i = 0; i <= 30; ++i)
            curve << QPointF(100 + i * (area.width() - 200) / 30.0, 1300 - 150 * std::sin(i * 0.4 + p));
        painter.drawPolyline(curve);
        painter.setPen(QColor(110, 110, 110));
        painter.drawText(QRect(100, area.height() - 80, area.width() - 200, 40), Qt::AlignRight,
                         QStringLiteral("%1 / %2").arg(p + 1).arg(pages));
    }
    // Completes the PDF in the buffer; before this, bytes does not hold a whole file.
    painter.end();
    return bytes;
}

} // namespace benchdocs
