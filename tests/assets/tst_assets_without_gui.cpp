#include "assets/asset_catalog.h"
#include "assets/asset_images.h"
#include "assets/bundled_fonts.h"
#include "assets/lottie_animation.h"
#include "assets/material_icons.h"

#include <QtTest>

// Code without a GUI application (services, command-line tools) may touch the
// assets too; drawings that need fonts must then decline instead of aborting.
class TstAssetsWithoutGui : public QObject
{
    Q_OBJECT

private slots:
    void declinesDrawingsButServesData()
    {
        const QString icon = QStringLiteral("assets/icons/check_icon.png");
        QVERIFY(Assets::exists(icon));
        QVERIFY(!Assets::image(icon, QSize(24, 24)));
        QVERIFY(registerBundledFonts().isEmpty());
        const QImage symbol = MaterialIcons::image(QStringLiteral("check"), 24, Qt::red);
        QCOMPARE(symbol.size(), QSize(24, 24));
        QCOMPARE(qAlpha(symbol.pixel(12, 12)), 0);

        const std::optional<LottieAnimation> anim = LottieAnimation::fromAsset(AssetCatalog::celebrationAnimation());
        QVERIFY(anim);
        QVERIFY(!anim->renderFrame(0, QSize(48, 48)).isNull());
    }
};

QTEST_GUILESS_MAIN(TstAssetsWithoutGui)
#include "tst_assets_without_gui.moc"
