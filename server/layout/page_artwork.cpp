/*
 * Separates a page's pictures from its text by rendering the page, painting each word's box over
 * with the colour around it, and measuring the ink that is left. One measure tells whether the
 * whole page holds enough ink to matter; the other groups ink into rectangles, in image pixels, on
 * a coarse grid. Both use the same test for ink and read rows as 32-bit pixels, the format the
 * painted page is converted to. A page that fails to render comes out as a null image, which both
 * accept as having no artwork.
 */
#include "server/layout/page_artwork.h"

#include <algorithm>

namespace {

constexpr int inkThreshold = 235; // a channel below this is not white
constexpr int cell = 4;           // pixels per cell of the ink grid

// One dark channel is enough: pure yellow (255, 255, 0) counts through its blue, while a pale grey
// of 240 does not.
bool inked(QRgb pixel)
{
    return qRed(pixel) < inkThreshold || qGreen(pixel) < inkThreshold || qBlue(pixel) < inkThreshold;
}

// The median colour of the pixels just outside `rect`.
QRgb surroundingColour(const QImage &image, const QRect &rect)
{
    // Only the outline of the widened box is sampled. Clipping keeps pixel() inside the image; a
    // box wholly off the page leaves an empty ring, no samples, and white as the answer.
    const QRect ring = rect.adjusted(-2, -2, 2, 2).intersected(image.rect());
    QList<int> reds, greens, blues;
    const auto sample = [&](int x, int y) {
        const QRgb pixel = image.pixel(x, y);
        reds.append(qRed(pixel));
        greens.append(qGreen(pixel));
        blues.append(qBlue(pixel));
    };
    for (int x = ring.left(); x <= ring.right(); ++x) {
        sample(x, ring.top());
        sample(x, ring.bottom());
    }
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        sample(ring.left(), y);
        sample(ring.right(), y);
    }
    if (reds.isEmpty())
        return qRgb(255, 255, 255);
    const auto median = [](QList<int> &values) {
        // A median ignores the few glyph or line pixels that cross the outline, where a mean would
        // be tinted by them. For an even count it takes the upper middle: 10, 20, 30, 40 gives 30.
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values.at(values.size() / 2);
    };
    return qRgb(median(reds), median(greens), median(blues));
}

} // namespace

QImage pageWithoutText(const PdfRasterDocument &document, int index, const LayoutPage &layout, double dpi,
                       ConversionJob &job)
{
    job.checkCancelled();
    // PDF sizes are in points, 72 to the inch, so 144 dpi doubles them: a 595 x 842 page becomes
    // about 1190 x 1684 pixels.
    const double scale = dpi / 72.0;
    const QSize pixels = pdfRenderPixelSize(document.pageSize(index), scale);
    const qint64 count = qint64(pixels.width()) * pixels.height();
    if (count > job.maxPixels())
        throw HttpError(413, QStringLiteral("Page %1 is too large to draw.").arg(index + 1));
    // Reserved before rendering, so the wait for room comes before the image takes up memory.
    const PixelReservation reserved = job.reservePixels(count);
    QImage image;
    try {
        image = document.renderPage(index, pixels, Qt::white).result();
    } catch (const PdfRasterizerError &) {
    }
    if (image.isNull())
        return {};
    // Each row is now a plain array of QRgb, which the cast in the fill below depends on.
    image = image.convertToFormat(QImage::Format_RGB32);
    for (const LayoutBlock &block : layout.blocks) {
        for (const LayoutLine &line : block.lines) {
            for (const LayoutWord &word : line.words) {
                // Slanted and anti-aliased glyph edges reach a little past the box.
                const QRectF box = word.box.adjusted(-word.box.height() * 0.1, -0.5, word.box.height() * 0.1, 0.5);
                // Rounded outwards, so partly covered pixels are painted too. A word at (10, 100),
                // 20 wide and 10 high, grows to x 9 to 31 and y 99.5 to 110.5; at scale 2 that is
                // x 18 to 62 and y 199 to 221.
                const QRect rect = QRectF(box.topLeft() * scale, box.size() * scale).toAlignedRect();
                // Sampled from the image as painted so far, so neighbouring words already covered
                // add background here, not ink.
                const QRgb colour = surroundingColour(image, rect);
                const QRect target = rect.intersected(image.rect());
                for (int y = target.top(); y <= target.bottom(); ++y) {
                    QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
                    // right() and bottom() of a QRect are inclusive, hence the + 1 and the <=
                    // above.
                    std::fill(row + target.left(), row + target.right() + 1, colour);
                }
            }
        }
    }
    return image;
}

// The bar is one pixel in 2000 but at least 200: a 1000 x 1400 image needs more than 700 inked
// pixels, a 400 x 500 one more than 200.
bool hasArtwork(const QImage &image)
{
    if (image.isNull())
        return false;
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += inked(row[x]);
    }
    // A few hundred stray pixels are the fringes of painted-over text.
    return count > std::max<qint64>(200, qint64(image.width()) * image.height() / 2000);
}

QList<QRect> pictureRegions(const QImage &image, int gap)
{
    if (image.isNull())
        return {};
    // Rounded up so that leftover pixels get a cell of their own: a width of 10 makes 3 columns,
    // the last covering 2 pixels.
    const int columns = (image.width() + cell - 1) / cell;
    const int rows = (image.height() + cell - 1) / cell;
    // Ink per cell.
    std::vector<int> ink(size_t(columns) * size_t(rows), 0);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ink[size_t(y / cell) * size_t(columns) + size_t(x / cell)] += inked(line[x]);
    }
    const auto inkAt = [&](int c, int r) { return ink[size_t(r) * size_t(columns) + size_t(c)]; };
    // Cells within `gap` of each other join one area.
    const int reach = std::max(1, gap / cell);
    // Also marks visited cells: -1 means not yet part of an area.
    std::vector<int> label(ink.size(), -1);
    QList<QRect> regions;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // A cell needs two inked pixels, so a lone speck neither starts an area nor links two.
            if (inkAt(c, r) < 2 || label[size_t(r) * size_t(columns) + size_t(c)] >= 0)
                continue;
            const int id = int(regions.size());
            QRect bounds(c, r, 1, 1);
            qint64 inkTotal = 0;
            std::vector<std::pair<int, int>> stack{{c, r}};
            label[size_t(r) * size_t(columns) + size_t(c)] = id;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                bounds = bounds.united(QRect(x, y, 1, 1));
                inkTotal += inkAt(x, y);
                // A gap of 12 reaches 3 cells each way, diagonals included, so up to two blank
                // cells are bridged. A gap below 4 still joins touching cells.
                for (int ny = std::max(0, y - reach); ny <= std::min(rows - 1, y + reach); ++ny) {
                    for (int nx = std::max(0, x - reach); nx <= std::min(columns - 1, x + reach); ++nx) {
                        int &seen = label[size_t(ny) * size_t(columns) + size_t(nx)];
                        if (seen < 0 && inkAt(nx, ny) >= 2) {
                            // Labelled when pushed, not when popped, so no cell enters the stack
                            // twice.
                            seen = id;
                            stack.push_back({nx, ny});
                        }
                    }
                }
            }
            const QRect pixels(bounds.left() * cell, bounds.top() * cell, bounds.width() * cell,
                               bounds.height() * cell);
            // Measured over whole cells, before clipping to the image. A 40 x 40 area needs 192
            // inked pixels to be kept; a thin 200 x 200 frame one pixel wide has about 800 of
            // 40,000 and is dropped.
            const double density = double(inkTotal) / (double(pixels.width()) * pixels.height());
            const bool large = pixels.width() >= 24 && pixels.height() >= 24;
            // A rejected area still adds an empty entry, so the list's size keeps giving a new id
            // for each area; the empty ones are removed at the end.
            regions.append(large && density >= 0.12 ? pixels.intersected(image.rect()) : QRect());
        }
    }
    regions.removeAll(QRect());
    return regions;
}
