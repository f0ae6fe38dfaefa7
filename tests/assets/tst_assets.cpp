/*
 * Checks the bundled pictures, typefaces, symbols and the celebration animation through the
 * functions that load them. Most checks are table driven: a _data function fills rows and QtTest
 * runs the function of the same name once per row. The fonts are registered before the first test,
 * since symbols and typefaces are drawn with them. Sizes are requested in logical pixels and
 * compared in device pixels.
 */
#include "assets/asset_catalog.h"
#include "assets/asset_images.h"
#include "assets/bundled_fonts.h"
#include "assets/lottie_animation.h"
#include "assets/material_icons.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QtTest>

#include <thread>

namespace {

// Share of pixels that are not fully transparent.
double coverage(const QImage &img)
{
    // In this format a scan line can be read as an array of QRgb, whatever format the picture came
    // in.
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    qint64 painted = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            painted += qAlpha(line[x]) > 0;
    }
    // The 64-bit product avoids overflow on large pictures. An image without pixels gives 0.0 / 0,
    // which is NaN, so a "greater than" check on it fails.
    return double(painted) / (qint64(argb.width()) * argb.height());
}

QByteArray celebrationJson()
{
    // Without the asset this is an empty array, which the contains check in
    // differentAnimationsAreNotConfused turns into a failure.
    return Assets::data(AssetCatalog::celebrationAnimation()).value_or(QByteArray());
}

} // namespace

class TstAssets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerBundledFonts(); }

    void everyNamedPictureShips_data()
    {
        QTest::addColumn<QString>("path");
        // One row per path, named after it, so a failure tells which picture is at fault and the
        // others still run.
        for (const QString &path : AssetCatalog::imagePaths())
            QTest::newRow(qPrintable(path)) << path;
    }
    void everyNamedPictureShips()
    {
        QFETCH(QString, path);
        QVERIFY(Assets::exists(path));
        const QSize natural = Assets::naturalSize(path);
        QVERIFY(!natural.isEmpty());

        const std::optional<QImage> atNatural = Assets::image(path);
        QVERIFY(atNatural);
        QCOMPARE(atNatural->size(), natural);
        QVERIFY2(coverage(*atNatural) > 0.02, "the picture is (almost) empty");

        // Drawn for the screen, not scaled from a bitmap: the pixel size follows the ratio.
        const std::optional<QImage> sharp = Assets::image(path, QSize(40, 30), 2.5);
        QVERIFY(sharp);
        // 40 × 2.5 = 100 and 30 × 2.5 = 75.
        QCOMPARE(sharp->size(), QSize(100, 75));
        QCOMPARE(sharp->devicePixelRatio(), 2.5);
    }

    void missingAssetGivesNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString();
        QTest::newRow("unknown icon") << QStringLiteral("assets/icons/no_such_icon.png");
        QTest::newRow("folder") << QStringLiteral("assets/icons/");
        QTest::newRow("folder without slash") << QStringLiteral("assets/icons");
        QTest::newRow("no extension") << QStringLiteral("assets/images/imgtopdf");
        QTest::newRow("outside the bundle") << QStringLiteral("../../etc/passwd");
        // The only dot is in a folder name, so it must not be taken for the start of a file
        // extension.
        QTest::newRow("dot in folder only") << QStringLiteral("assets.v2/icons/check_icon");
    }
    void missingAssetGivesNothing()
    {
        QFETCH(QString, path);
        QVERIFY(!Assets::exists(path));
        QVERIFY(!Assets::image(path, QSize(24, 24), 2.0));
        QVERIFY(Assets::naturalSize(path).isEmpty());
        QVERIFY(!Assets::data(path));
    }

    void requestedSizeRules_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<QSize>("pixels");
        // The brand logo is 170 × 40.
        QTest::newRow("natural") << QSize() << 1.0 << QSize(170, 40);
        QTest::newRow("natural on a 2x screen") << QSize() << 2.0 << QSize(340, 80);
        // A side that is zero or negative follows from the other one and the natural proportions:
        // 20 × 170 / 40 = 85.
        QTest::newRow("height only") << QSize(0, 20) << 1.0 << QSize(85, 20);
        // Width 340 gives height 80; times 1.5 that is 510 × 120.
        QTest::newRow("width only, 1.5x") << QSize(340, -1) << 1.5 << QSize(510, 120);
        // With both sides given the proportions are not kept.
        QTest::newRow("stretched") << QSize(100, 100) << 1.0 << QSize(100, 100);
        QTest::newRow("nonsense ratio means 1") << QSize(170, 40) << -3.0 << QSize(170, 40);
    }
    void requestedSizeRules()
    {
        QFETCH(QSize, requested);
        QFETCH(qreal, dpr);
        QFETCH(QSize, pixels);
        const std::optional<QImage> img =
            Assets::image(QStringLiteral("assets/icons/paperlane_icon.png"), requested, dpr);
        QVERIFY(img);
        QCOMPARE(img->size(), pixels);
    }

    void absurdSizeGivesNothingInsteadOfExhaustingMemory()
    {
        // At ratio 4 this asks for 800000 × 800000 pixels, about 2.5 TB at 4 bytes each, so it has
        // to be refused before any memory is requested.
        QVERIFY(!Assets::image(QStringLiteral("assets/images/hero_section_bg.png"), QSize(200000, 200000), 4.0));
    }

    void loadsFromSeveralThreadsAtOnce()
    {
        const QStringList paths = AssetCatalog::imagePaths().mid(0, 24);
        std::atomic<int> failures = 0;
        std::vector<std::thread> workers;
        // Workers 0 and 2 both walk the even indexes, 1 and 3 the odd ones, so two threads load
        // the same picture around the same time. The width 64 + t makes their requests differ.
        for (int t = 0; t < 4; ++t) {
            workers.emplace_back([&, t] {
                for (int i = t; i < paths.size(); i += 2) {
                    if (!Assets::image(paths[i], QSize(64 + t, 64), 1.0))
                        ++failures;
                }
            });
        }
        // The workers use paths and failures by reference, so they must end before the count is
        // read and the locals go away.
        for (std::thread &w : workers)
            w.join();
        QCOMPARE(failures.load(), 0);
    }

    void typefacesAreBundled_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::newRow("Roboto") << QStringLiteral("Roboto") << int(QFont::Normal);
        QTest::newRow("Roboto Medium") << QStringLiteral("Roboto") << int(QFont::Medium);
        QTest::newRow("Roboto Bold") << QStringLiteral("Roboto") << int(QFont::Bold);
        QTest::newRow("Dancing Script") << QStringLiteral("Dancing Script") << int(QFont::DemiBold);
        QTest::newRow("Great Vibes") << QStringLiteral("Great Vibes") << int(QFont::Normal);
        QTest::newRow("Libre Baskerville") << QStringLiteral("Libre Baskerville") << int(QFont::Bold);
        QTest::newRow("Pacifico") << QStringLiteral("Pacifico") << int(QFont::Normal);
        QTest::newRow("Caveat") << QStringLiteral("Caveat") << int(QFont::DemiBold);
        QTest::newRow("Sacramento") << QStringLiteral("Sacramento") << int(QFont::Normal);
        QTest::newRow("Material Icons") << QStringLiteral("Material Icons") << int(QFont::Normal);
    }
    void typefacesAreBundled()
    {
        QFETCH(QString, family);
        QFETCH(int, weight);
        // A repeated registration has to return the families again, because initTestCase has
        // already made the first call.
        QVERIFY2(registerBundledFonts().contains(family), qPrintable(registerBundledFonts().join(", ")));
        QFont font(family);
        font.setWeight(QFont::Weight(weight));
        // QFontInfo describes the font that was really matched. QFont alone would repeat the
        // requested name even when another typeface stands in for it.
        const QFontInfo info(font);
        QCOMPARE(info.family(), family);
        QCOMPARE(info.weight(), weight);
    }

    void fontFilesOnDiskForThePdfWriter()
    {
        const QString bold = BundledFonts::fontFilePath(QStringLiteral("Roboto-Bold.ttf"));
        QVERIFY(QFileInfo(bold).isFile());
        // Equal sizes show that the file on disk is as long as the embedded one, not cut short.
        QCOMPARE(QFileInfo(bold).size(), QFileInfo(QStringLiteral(":/fonts/Roboto-Bold.ttf")).size());
        QVERIFY(BundledFonts::fontFilePath(QStringLiteral("NoSuchFont.ttf")).isEmpty());
        // This font is bundled, but a name with a folder part is still refused.
        QVERIFY(BundledFonts::fontFilePath(QStringLiteral("../fonts/Roboto-Bold.ttf")).isEmpty());
    }

    void materialSymbols_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        for (const char *name : {"undo", "redo", "note_add", "rotate_right", "crop", "filter", "aspect_ratio", "title",
                                 "draw", "print", "check", "check_circle", "picture_as_pdf", "gesture", "text_fields"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        QTest::newRow("unknown") << QStringLiteral("no_such_symbol") << false;
        QTest::newRow("empty") << QString() << false;
        // "und" begins "undo", so this row shows that names are matched whole.
        QTest::newRow("prefix of a name") << QStringLiteral("und") << false;
    }
    void materialSymbols()
    {
        QFETCH(QString, name);
        QFETCH(bool, known);
        QCOMPARE(MaterialIcons::glyph(name).size(), known ? 1 : 0);
        const QImage img = MaterialIcons::image(name, 24, QColor(0xED, 0x1B, 0x24), 2.0);
        // An unknown name still gives a picture of the full size, 24 × 2 = 48 pixels a side, but a
        // transparent one. Callers can lay it out without a special case.
        QCOMPARE(img.size(), QSize(48, 48));
        QCOMPARE(coverage(img) > 0.03, known);
        if (known) {
            // Coverage alone could be met by the box a font draws for a character it lacks, so the
            // font is asked for the character itself.
            QVERIFY(QFontMetricsF(QFont(MaterialIcons::fontFamily()))
                        .inFontUcs4(MaterialIcons::glyph(name).at(0).unicode()));
        }
    }

    void celebrationPlaysAndMoves()
    {
        const std::optional<LottieAnimation> anim = LottieAnimation::fromAsset(AssetCatalog::celebrationAnimation());
        QVERIFY(anim);
        QVERIFY(anim->frameCount() > 10);
        QVERIFY(anim->frameRate() > 0);
        QCOMPARE(anim->frameIntervalMs(), qRound(1000.0 / anim->frameRate()));

        const QImage first = anim->renderFrame(0, QSize(120, 120));
        const QImage later = anim->renderFrame(anim->frameCount() / 4, QSize(120, 120));
        QCOMPARE(first.format(), QImage::Format_ARGB32_Premultiplied);
        QVERIFY(coverage(first) > 0.05);
        QVERIFY(first != later);
        // Frames wrap around so a player can count on.
        QCOMPARE(anim->renderFrame(anim->frameCount() + 3, QSize(60, 60)), anim->renderFrame(3, QSize(60, 60)));
        // Scaled to fit and centred in a box of another shape.
        const QImage wide = anim->renderFrame(0, QSize(300, 100));
        QCOMPARE(wide.size(), QSize(300, 100));
        // The square animation becomes 100 × 100 in the middle of the 300 px width, from x = 100
        // to 199. Pixel 5 is therefore in the empty margin and pixel 150 in the drawing.
        QCOMPARE(qAlpha(wide.pixel(5, 50)), 0);
        QVERIFY(qAlpha(wide.pixel(150, 50)) > 0);
    }

    void badAnimationIsRejected_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not json") << QByteArray("this is not an animation");
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("truncated") << celebrationJson().left(celebrationJson().size() / 2);
        // Well-formed JSON, but the first and last frame are both 0 and so is the size.
        QTest::newRow("no frames") << QByteArray(R"({"v":"5.7.4","fr":30,"ip":0,"op":0,"w":0,"h":0,"layers":[]})");
    }
    void badAnimationIsRejected()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!LottieAnimation::fromData(json));
    }

    void differentAnimationsAreNotConfused()
    {
        // The player caches parsed animations by key; a shared key would hand back the first one.
        QByteArray json = celebrationJson();
        // If the text were not there, the replace below would change nothing and both animations
        // would be the same.
        QVERIFY(json.contains(R"("w":240,"h":240)"));
        // This has to be parsed before the next statement, because replace changes json in place.
        const std::optional<LottieAnimation> original = LottieAnimation::fromData(json);
        const std::optional<LottieAnimation> resized =
            LottieAnimation::fromData(json.replace(R"("w":240,"h":240)", R"("w":200,"h":100)"));
        QVERIFY(original && resized);
        QCOMPARE(original->size(), QSize(240, 240));
        QCOMPARE(resized->size(), QSize(200, 100));
        QVERIFY(!LottieAnimation::fromAsset(QStringLiteral("assets/animations/missing.json")));
    }
};

// Drawing text and fonts needs a GUI application, which this macro sets up.
QTEST_MAIN(TstAssets)
#include "tst_assets.moc"
