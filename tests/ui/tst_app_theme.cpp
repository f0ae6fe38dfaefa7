/*
 * Applies the app theme once to the application object and then compares what Qt really uses, such
 * as the resolved font, the palette and the locale, with the expected values. The text styles of
 * AppTheme::themeData are checked row by row from a data table.
 */
#include "app/paperlane_app.h"
#include "core/app_theme.h"

#include <QApplication>
#include <QFontInfo>
#include <QLocale>
#include <QtTest>

class TestAppTheme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PaperlaneApp::applyTheme(*qApp); }

    void robotoIsReallyUsed()
    {
        // The family must be resolved from the bundled files, not substituted.
        const QFontInfo info(QApplication::font());
        // QFontInfo describes the font that was matched, while QFont::family would only repeat the
        // name asked for.
        QCOMPARE(info.family(), QStringLiteral("Roboto"));
        const QFontInfo bold(AppTheme::themeData().displayLarge.font());
        QCOMPARE(bold.family(), QStringLiteral("Roboto"));
        QVERIFY(bold.bold());
    }

    void textStyles_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("actualSize");
        QTest::addColumn<int>("actualWeight");
        const AppThemeData t = AppTheme::themeData();
        // Each row carries the expected and the actual numbers side by side, so textStyles only
        // has to compare them.
        QTest::newRow("display large") << 52 << 700 << t.displayLarge.pointSize << t.displayLarge.weight;
        QTest::newRow("display medium") << 38 << 700 << t.displayMedium.pointSize << t.displayMedium.weight;
        QTest::newRow("display small") << 28 << 700 << t.displaySmall.pointSize << t.displaySmall.weight;
        QTest::newRow("heading") << 20 << 600 << t.titleLarge.pointSize << t.titleLarge.weight;
        QTest::newRow("body large") << 16 << 400 << t.bodyLarge.pointSize << t.bodyLarge.weight;
        QTest::newRow("body medium") << 14 << 400 << t.bodyMedium.pointSize << t.bodyMedium.weight;
    }
    void textStyles()
    {
        QFETCH(int, size);
        QFETCH(int, weight);
        QFETCH(int, actualSize);
        QFETCH(int, actualWeight);
        QCOMPARE(actualSize, size);
        QCOMPARE(actualWeight, weight);
    }

    void paletteAndLocale()
    {
        const AppThemeData t = AppTheme::themeData();
        QCOMPARE(t.scaffoldBackground, QColor(Qt::white));
        // The application palette is checked as well as the theme data, since widgets paint from
        // the palette.
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(Qt::white));
        // The scheme keeps the seed's hue: a red primary, light container.
        QVERIFY(t.colorScheme.primary.red() > t.colorScheme.primary.green() * 2);
        // Like the check above, this compares colours with each other instead of fixing exact
        // values, so small changes in the scheme's tones pass.
        QVERIFY(t.colorScheme.primaryContainer.lightness() > t.colorScheme.primary.lightness());
        QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
    }
};

QTEST_MAIN(TestAppTheme)
#include "tst_app_theme.moc"
