// The pieces of a conversion page's hero: sizes by width, the celebration and
// its fallback, the cross-fade between faces, and the how-it-works section.

#include "app/paperlane_app.h"
#include "components/celebration_animation.h"
#include "components/conversion_hero_metrics.h"
#include "components/conversion_success_content.h"
#include "components/cross_fade_switcher.h"
#include "components/how_it_works_convert_section.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QtTest>

// Each function ending in _data fills the table for the function of the same name without the
// suffix, which Qt Test then runs once per row.
class TestConversionHeroParts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots, so the widgets below are built with the
    // application's theme in place.
    void initTestCase() { PaperlaneApp::applyTheme(*qApp); }

    // The widths sit on both sides of each break, 979 and 980, then 1399 and 1400, so a break
    // moved by one pixel shows. The expected numbers follow the field order in which metricsBands
    // lists them.
    void metricsBands_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("979") << 979.0 << QList<double>{540, 20, 28, 180, 320, 15, 12};
        QTest::newRow("980") << 980.0 << QList<double>{540, 28, 32, 130, 190, 13, 10};
        QTest::newRow("1399") << 1399.0 << QList<double>{540, 28, 32, 130, 190, 13, 10};
        QTest::newRow("1400") << 1400.0 << QList<double>{600, 150, 40, 200, 280, 17, 16};
    }

    void metricsBands()
    {
        QFETCH(double, width);
        QFETCH(QList<double>, expected);
        const ConversionHeroMetrics m = ConversionHeroMetrics::fromWidth(width);
        // The extra parentheses keep the commas of the braced list from being read as separate
        // macro arguments.
        QCOMPARE((QList<double>{m.sidebarWidth, m.sidebarGap, m.contentGap, m.buttonMinWidth, m.buttonMaxWidth,
                                m.buttonFontSize, m.buttonVerticalPadding}),
                 expected);
    }

    void panelGeometry_data()
    {
        QTest::addColumn<double>("window");
        QTest::addColumn<double>("section");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QSizeF>("panel");
        // Wide: the panel takes what the sidebar and the gap leave, up to 620.
        QTest::newRow("1920") << 1920.0 << 1910.0 << true << 3 << QSizeF(620, 398);
        // Works out at 354, the 540 and 28 being the sidebar width and gap of this band. Only the
        // width gives way; the height stays 398. The section is 970 here and the page is still
        // wide, so the 980 break cannot be measured on the section.
        QTest::newRow("980") << 980.0 << 970.0 << true << 3 << QSizeF(970 - 48 - 540 - 28, 398);
        // Narrow: at most 620 wide, height in proportion.
        QTest::newRow("979") << 979.0 << 969.0 << false << 3 << QSizeF(620, 398);
        // 358 is 32 less than the section, and the height shrinks by the same factor as the width,
        // to about 229.8.
        QTest::newRow("compact") << 400.0 << 390.0 << false << 2 << QSizeF(358, 358 * 398.0 / 620.0);
    }

    void panelGeometry()
    {
        QFETCH(double, window);
        QFETCH(double, section);
        QFETCH(bool, wide);
        QFETCH(int, columns);
        QFETCH(QSizeF, panel);
        const ConversionHeroGeometry g = ConversionHeroGeometry::compute(window, section, QSizeF(620, 398));
        QCOMPARE(g.wide, wide);
        QCOMPARE(g.sidebarColumns, columns);
        QCOMPARE(g.panel, panel);
    }

    void celebrationFallsBackToAPulse()
    {
        CelebrationAnimation bundled(false);
        QVERIFY(!bundled.useFallback());
        QCOMPARE(bundled.height(), 120);

        // Bytes that do not parse as an animation must switch to the drawn pulse at construction,
        // before the widget is shown.
        CelebrationAnimation broken(true, QByteArray("not an animation"));
        QCOMPARE(broken.height(), 96);
        QVERIFY(broken.useFallback());
        QVERIFY(broken.isPulsing());
        broken.show();
        // The circle swells to near 1.08 and shrinks back to near 0.92, and no further.
        qreal low = 2, high = 0;
        // Each poll widens the range seen so far and then tests it; the outer parentheses make the
        // comma expression one macro argument. The limits stay short of 1.08 and 0.92 because
        // polling can miss the exact turning points.
        QTRY_VERIFY_WITH_TIMEOUT(
            (low = qMin(low, broken.pulseScale()), high = qMax(high, broken.pulseScale()), high > 1.07 && low < 0.93),
            4000);
        QVERIFY(low >= CelebrationAnimation::pulseMin && high <= CelebrationAnimation::pulseMax);

        // The pale circle holds the red check-circle symbol.
        const QImage image = broken.grab().toImage();
        int red = 0, pale = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 60;
                // White's green of 255 drops to about 224 under 12 % of a red without green, and
                // to about 231 if that red has a green of 59, so both land between 200 and 240.
                pale += c.red() > 240 && c.green() > 200 && c.green() < 240; // 12 % red over white
            }
        }
        QVERIFY2(red > 300 && pale > 1000, qPrintable(QStringLiteral("%1 %2").arg(red).arg(pale)));
    }

    void successContentTexts()
    {
        ConversionSuccessContent content(false);
        QCOMPARE(content.title(), QStringLiteral("Converted Successfully!"));
        QCOMPARE(content.message(), QStringLiteral("Your file is ready to download."));
        QVERIFY(!content.animation()->compact());
        // The temporary lives until the whole expression is evaluated, so its animation can still
        // be asked here.
        QVERIFY(ConversionSuccessContent(true).animation()->compact());
    }

    void crossFadeReplacesTheFace()
    {
        CrossFadeSwitcher switcher;
        switcher.resize(300, 200);
        switcher.show();
        // A QPointer turns null when its widget is deleted, which is how this case sees the
        // switcher dispose of the faces it was given.
        QPointer<QWidget> first = new QLabel(QStringLiteral("first"));
        switcher.switchTo(first, 350);
        QVERIFY(!switcher.isFading()); // nothing to fade from
        QVERIFY(!first->graphicsEffect());

        QPointer<QWidget> second = new QLabel(QStringLiteral("second"));
        switcher.switchTo(second, 350);
        QVERIFY(switcher.isFading());
        QCOMPARE(switcher.outgoing(), first.data());
        QCOMPARE(switcher.current(), second.data());
        QVERIFY(first->isVisible() && second->isVisible());

        // A third face during the fade drops the one already leaving.
        QPointer<QWidget> third = new QLabel(QStringLiteral("third"));
        switcher.switchTo(third, 350);
        // No events run between the switch and this check, so the dropped face has to be deleted
        // inside switchTo; a deferred deletion would fail here.
        QVERIFY(first.isNull());
        // The second face was still coming in; the third turns it into the one that leaves.
        QCOMPARE(switcher.outgoing(), second.data());
        QTRY_VERIFY(!switcher.isFading());
        QVERIFY(second.isNull());
        QCOMPARE(switcher.current(), third.data());
        QVERIFY(!third->graphicsEffect()); // a settled face is painted directly
    }

    void howItWorksRowFrom980_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("row");
        // The section's side margins are 64 from 980 on, 200 from 1400 on.
        QTest::newRow("1300: 1172 offered") << 1300 << true;
        QTest::newRow("1120: 992 offered") << 1120 << true;
        // Wider than 980 as a whole, yet stacked: the break applies to what the margins leave,
        // 1100 - 2 * 64 = 972.
        QTest::newRow("1100: 972 offered") << 1100 << false;
        QTest::newRow("800") << 800 << false;
    }

    void howItWorksRowFrom980()
    {
        QFETCH(int, width);
        QFETCH(bool, row);
        const QList<HowItWorksStep> steps{{"One", "First."}, {"Two", "Second."}, {"Three", "Third."}, {"Four", "4."}};
        HowItWorksConvertSection section(QStringLiteral("How It Works"), steps,
                                         QStringLiteral("assets/images/pdf_to_doc.png"));
        section.resize(width, section.heightForWidth(width));
        section.show();
        // The arrangement may settle only after events have run, so the geometry is read once this
        // holds.
        QTRY_COMPARE(section.isRow(), row);
        // Both rectangles are in the coordinates of the widget's parent, so comparing them relies
        // on the two sharing one.
        const QRect picture = section.picture()->geometry();
        const QRect column = section.stepsColumn()->geometry();
        // A picture 460 wide has to be 364 high, for example.
        QCOMPARE(picture.height(), qRound(picture.width() * 91.0 / 115.0));
        if (row) {
            QCOMPARE(picture.top(), column.top());
            QVERIFY(picture.right() < column.left());
            // Five shares to six.
            QVERIFY(qAbs(picture.width() * 6.0 / 5.0 - column.width()) <= 2);
        } else {
            QVERIFY(picture.bottom() < column.top());
        }
        // Step names count from one, so finding the fourth shows that the last of the four steps
        // was built.
        QVERIFY(section.findChild<QWidget *>(QStringLiteral("howItWorksStep4")));
        QVERIFY(section.height() >= section.heightForWidth(width));
    }
};

QTEST_MAIN(TestConversionHeroParts)
#include "tst_conversion_hero_parts.moc"
