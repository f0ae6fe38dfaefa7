// Renders every bundled picture, the typefaces, a few Material symbols and the
// celebration animation onto one sheet, for reviewing the artwork by eye.
// Usage: asset_contact_sheet [output.png] [devicePixelRatio] [assetPath...]
// With asset paths, only those are drawn side by side at their natural size.

#include "assets/asset_catalog.h"
#include "assets/asset_images.h"
#include "assets/bundled_fonts.h"
#include "assets/lottie_animation.h"
#include "assets/material_icons.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

namespace {

// Sheet measures are in logical units; the pixel size is these times the device pixel ratio.
constexpr int sheetWidth = 1800;
constexpr int margin = 24;

// Leaves its own font and pen set on the painter, so code that draws text afterwards has to set
// both again.
void caption(QPainter &p, const QRect &box, const QString &text)
{
    QFont f(QStringLiteral("Roboto"));
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(QColor(0x6E, 0x6E, 0x6E));
    p.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
}

// y is the baseline of the text, not its top, so the letters stand above it.
void heading(QPainter &p, int y, const QString &text)
{
    QFont f(QStringLiteral("Roboto"));
    f.setPixelSize(20);
    f.setWeight(QFont::Bold);
    p.setFont(f);
    p.setPen(QColor(0x1B, 0x1B, 0x1B));
    p.drawText(QPoint(margin, y), text);
}

// Decides the section: 1000 pixels or more across goes to the full-width bands, anything narrower
// into the grid.
bool isWide(QSize natural)
{
    return natural.width() >= 1000;
}

} // namespace

// Returns 0 on success, 1 if the output can't be written and 2 if an asset is missing. With asset
// paths given, a missing one stops the run before anything is written; the full sheet is still
// saved, with a gap.
int main(int argc, char **argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first. A value already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Qt's font database needs the application object, and the families must be known before any
    // text is drawn.
    registerBundledFonts();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/asset_contact_sheet.png");
    const qreal dpr = argc > 2 ? QString::fromLocal8Bit(argv[2]).toDouble() : 1.0;

    if (argc > 3) {
        QList<QImage> images;
        QSize total(0, 0);
        for (int i = 3; i < argc; ++i) {
            const std::optional<QImage> img = Assets::image(QString::fromLocal8Bit(argv[i]), {}, dpr);
            if (!img) {
                std::fprintf(stderr, "missing: %s\n", argv[i]);
                return 2;
            }
            images.append(*img);
            // Widths add up with a gap of 20 after each picture, and the tallest sets the height:
            // 100x50 and 60x80 give a row of 200x80.
            total = QSize(total.width() + img->width() + 20, qMax(total.height(), img->height()));
        }
        QImage row(total, QImage::Format_ARGB32_Premultiplied);
        row.fill(QColor(0xE9, 0xE9, 0xEE));
        QPainter p(&row);
        int x = 0;
        for (QImage img : images) {
            // width() counts device pixels, and so do the row and x. At a ratio of 2 the picture
            // would otherwise be drawn at half size and leave a hole beside it.
            img.setDevicePixelRatio(1.0);
            p.drawImage(QPoint(x, 0), img);
            x += img.width() + 20;
        }
        p.end();
        return row.save(out) ? 0 : 1;
    }

    QStringList small;
    QStringList wide;
    for (const QString &path : AssetCatalog::imagePaths())
        (isWide(Assets::naturalSize(path)) ? wide : small).append(path);

    const int cellW = 200;
    const int cellH = 190;
    // Whole cells only: (1800 - 48) / 200 gives 8 columns. The row count below rounds up, so 17
    // pictures take (17 + 7) / 8 = 3 rows.
    const int cols = (sheetWidth - 2 * margin) / cellW;
    const int smallRows = (int(small.size()) + cols - 1) / cols;
    const int wideH = 260;
    // Adds up the sections in drawing order. The offsets used further down repeat these numbers,
    // so a change to a cell, band or heading height has to be made in both places.
    const int height = 60 + smallRows * cellH + 60 + int(wide.size()) * wideH + 560;

    // Allocated in device pixels and then tagged with the ratio, so that all drawing stays in
    // logical units: at a ratio of 2 the image is 3600 pixels wide but x still runs to 1800.
    QImage sheet(QSize(sheetWidth, height) * dpr, QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(dpr);
    sheet.fill(QColor(0xF4, 0xF4, 0xF6));
    QPainter p(&sheet);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    int missing = 0;
    heading(p, 40, QStringLiteral("Icons and pictures"));
    for (int i = 0; i < small.size(); ++i) {
        // Fills row by row: picture 10 lands in column 2 of row 1, at x = 24 + 400 and y = 60 +
        // 190.
        const QRect cell(margin + (i % cols) * cellW, 60 + (i / cols) * cellH, cellW, cellH);
        // Leaves 172x134 for the picture; the larger margin at the bottom keeps room for the
        // caption.
        const QRect box = cell.adjusted(14, 10, -14, -46);
        p.fillRect(cell.adjusted(4, 4, -4, -4), Qt::white);
        const QSize natural = Assets::naturalSize(small[i]);
        // Enlarges as well as shrinks: 400x200 becomes 172x86, and 64x64 becomes 134x134.
        const QSize fitted = natural.scaled(box.size(), Qt::KeepAspectRatio);
        const std::optional<QImage> img = Assets::image(small[i], fitted, dpr);
        if (img)
            p.drawImage(QRect(box.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted), *img);
        else
            ++missing;
        // Drawn even when the picture failed to load, so an empty cell still names its file.
        caption(p, QRect(cell.left() + 6, cell.bottom() - 42, cellW - 12, 40),
                QFileInfo(small[i]).fileName() + QStringLiteral("  %1×%2").arg(natural.width()).arg(natural.height()));
    }

    int y = 60 + smallRows * cellH + 40;
    heading(p, y, QStringLiteral("Backgrounds and strips"));
    y += 20;
    for (const QString &path : wide) {
        const QSize natural = Assets::naturalSize(path);
        QSize fitted = natural.scaled(QSize(sheetWidth - 2 * margin, wideH - 40), Qt::KeepAspectRatio);
        // The huge width leaves height as the only limit. A 6000x300 strip would fit the band at
        // only about 1752x87; this makes it 4400x220, and the clip below cuts off the rest.
        if (natural.width() > 4 * natural.height()) // strips: show their start at readable size
            fitted = natural.scaled(QSize(100000, wideH - 40), Qt::KeepAspectRatio);
        const std::optional<QImage> img = Assets::image(path, fitted, dpr);
        p.fillRect(QRect(margin, y, sheetWidth - 2 * margin, wideH - 30), QColor(0x0D, 0x0D, 0x0D));
        if (img) {
            // The clip has to be undone before the caption, which lies just below the band and
            // would otherwise be cut away.
            p.save();
            p.setClipRect(QRect(margin, y, sheetWidth - 2 * margin, wideH - 30));
            p.drawImage(QRect(QPoint(margin, y), fitted), *img);
            p.restore();
        } else {
            ++missing;
        }
        caption(p, QRect(margin, y + wideH - 28, 600, 20),
                path + QStringLiteral("  %1×%2").arg(natural.width()).arg(natural.height()));
        y += wideH;
    }

    heading(p, y + 20, QStringLiteral("Typefaces, symbols, celebration"));
    y += 50;
    const QStringList families{QStringLiteral("Roboto"),      QStringLiteral("Dancing Script"),
                               QStringLiteral("Great Vibes"), QStringLiteral("Libre Baskerville"),
                               QStringLiteral("Pacifico"),    QStringLiteral("Caveat"),
                               QStringLiteral("Sacramento")};
    for (int i = 0; i < families.size(); ++i) {
        QFont f(families[i]);
        f.setPixelSize(30);
        // Positions in the list above, here Dancing Script and Caveat; reordering the families
        // means changing these too.
        if (i == 1 || i == 5)
            f.setWeight(QFont::DemiBold);
        p.setFont(f);
        p.setPen(QColor(0x1B, 0x1B, 0x1B));
        p.drawText(QPoint(margin + (i % 2) * 560, y + (i / 2) * 44 + 30), families[i] + QStringLiteral(" — Jane Doe"));
    }
    const QStringList symbols{
        QStringLiteral("undo"),         QStringLiteral("redo"),         QStringLiteral("note_add"),
        QStringLiteral("rotate_right"), QStringLiteral("crop"),         QStringLiteral("filter"),
        QStringLiteral("aspect_ratio"), QStringLiteral("title"),        QStringLiteral("draw"),
        QStringLiteral("print"),        QStringLiteral("check_circle"), QStringLiteral("picture_as_pdf")};
    // Two rows of six, starting to the right of the two typeface columns.
    for (int i = 0; i < symbols.size(); ++i)
        p.drawImage(QPoint(1140 + (i % 6) * 44, y + (i / 6) * 44),
                    MaterialIcons::image(symbols[i], 32, QColor(0xED, 0x1B, 0x24), dpr));
    // Sizes the pages really use: mini toolbar 16, social 20, search 22, menus 25 to 50.
    const QStringList atSize{
        QStringLiteral("assets/icons/imgtopdf_icon.png"), QStringLiteral("assets/icons/pdftoword_icon.png"),
        QStringLiteral("assets/icons/edit_icon.png"),     QStringLiteral("assets/icons/rotate_icon_black.png"),
        QStringLiteral("assets/icons/trash_icon.png"),    QStringLiteral("assets/icons/twitter_icon.png"),
        QStringLiteral("assets/images/googleplay.png"),   QStringLiteral("assets/images/windows.png")};
    int sx = 1140;
    for (const int side : {16, 22, 25, 38, 50}) {
        int sy = y + 100;
        for (const QString &path : atSize) {
            const QSize natural = Assets::naturalSize(path);
            // A picture wider than it is tall is asked for by height alone, with 0 as its width;
            // others get a square. One that can't be loaded takes no slot in the column.
            const QSize sz = natural.width() > natural.height() ? QSize(0, side) : QSize(side, side);
            if (const std::optional<QImage> img = Assets::image(path, sz, dpr)) {
                p.drawImage(QPoint(sx, sy), *img);
                sy += side + 4;
            }
        }
        // Wide pictures reach past their nominal size, so the larger sizes get more room: the
        // columns start at 1140, 1230, 1320, 1410 and 1580.
        sx += side > 30 ? 170 : 90;
    }
    if (const std::optional<LottieAnimation> anim = LottieAnimation::fromAsset(AssetCatalog::celebrationAnimation())) {
        for (int i = 0; i < 8; ++i) {
            // Multiplies before dividing to spread the samples evenly: 60 frames give 0, 7, 15, 22
            // and so on up to 52, where a fixed step of 60 / 8 = 7 would end at 49.
            const int frame = i * anim->frameCount() / 8;
            // Rendered in device pixels, then tagged with the ratio so that it covers 120 logical
            // units.
            QImage f = anim->renderFrame(frame, QSize(120, 120) * dpr);
            f.setDevicePixelRatio(dpr);
            p.fillRect(QRect(margin + i * 130, y + 190, 120, 120), Qt::white);
            p.drawImage(QPoint(margin + i * 130, y + 190), f);
            caption(p, QRect(margin + i * 130, y + 312, 120, 16), QStringLiteral("frame %1").arg(frame));
        }
    } else {
        ++missing;
    }
    p.end();
    if (!sheet.save(out)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(out));
        return 1;
    }
    // The animation is not among the pictures counted here, yet it adds one to the missing count
    // if it fails to load.
    std::printf("%s: %lld pictures, %d missing\n", qPrintable(out), qlonglong(small.size() + wide.size()), missing);
    return missing == 0 ? 0 : 2;
}
