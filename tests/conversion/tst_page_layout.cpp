/*
 * Checks where a picture lands on its page and how large that page is, in points, and does the
 * same for the size and margin of a text page. Expected rectangles are worked out by hand in data
 * tables, and the matching test methods fetch one row at a time and compare it with what
 * PageLayout computes. Separate tests turn a layout into request parameters and back, and make
 * sure an unknown value is refused with an exception. The tests share no state, so their order
 * does not matter.
 */
#include "services/operations/page_layout.h"

#include <QtTest>

#include <stdexcept>

// Lets a PageLayout be stored in a QVariant-style table cell, which is how the data rows below
// hand it to the tests.
Q_DECLARE_METATYPE(PageLayout)

// Where a picture goes on its page, for every choice that changes it.
class TestPageLayout : public QObject
{
    Q_OBJECT

private slots:
    void places_data()
    {
        QTest::addColumn<PageLayout>("layout");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<QRectF>("image");
        QTest::addColumn<QSizeF>("dpi"); // the resolution the caller trusts; invalid for none
        using S = PageSizeChoice;
        using O = PageOrientationChoice;
        using M = PageMarginChoice;
        // 400x200 px at 96 ppi is 300x150 pt.
        const QSize wide(400, 200);
        // Without a stated resolution a pixel is 72/96 of a point: 400 * 0.75 = 300 and 200 * 0.75
        // = 150.
        QTest::newRow("default: the picture's own page")
            << PageLayout{} << wide << QSizeF(300, 150) << QRectF(0, 0, 300, 150) << QSizeF();
        // The small margin is 18 pt on each side, so the page becomes 300 + 36 by 150 + 36 while
        // the picture keeps its size.
        QTest::newRow("fit with a small margin grows the page")
            << PageLayout{S::fitPicture, O::automatic, M::small} << wide << QSizeF(336, 186) << QRectF(18, 18, 300, 150)
            << QSizeF();
        // Portrait swaps the 300x150 page to 150x300. The picture shrinks to the 150 pt width, is
        // then 75 pt high, and is centred at (300 - 75) / 2 = 112.5.
        QTest::newRow("fit turned portrait fits the picture across")
            << PageLayout{S::fitPicture, O::portrait, M::none} << wide << QSizeF(150, 300) << QRectF(0, 112.5, 150, 75)
            << QSizeF();
        // The sheet turns to landscape because the picture is wider than high. At the full width
        // of 841.89 pt a 2:1 picture is 420.945 pt high.
        QTest::newRow("A4 automatic follows a wide picture")
            << PageLayout{S::a4, O::automatic, M::none} << wide << QSizeF(841.89, 595.276)
            << QRectF(0, (595.276 - 420.945) / 2, 841.89, 420.945) << QSizeF();
        // The large picture margin is 54 pt, which leaves 595.276 - 108 = 487.276 pt across; half
        // of that is the height.
        QTest::newRow("A4 portrait, large margin, centred")
            << PageLayout{S::a4, O::portrait, M::large} << wide << QSizeF(595.276, 841.89)
            << QRectF(54, (841.89 - 243.638) / 2, 487.276, 243.638) << QSizeF();
        // Here the height is the limit: 612 - 36 = 576 pt, and a 1:2 picture is then 288 pt wide,
        // centred across the sheet.
        QTest::newRow("Letter landscape for a tall picture")
            << PageLayout{S::letter, O::landscape, M::small} << QSize(200, 400) << QSizeF(792, 612)
            << QRectF((792 - 288) / 2.0, 18, 288, 576) << QSizeF();
        // A scan at the resolution it states: an A4 sheet at 300 dpi is A4.
        QTest::newRow("fit at 300 dpi") << PageLayout{} << QSize(2480, 3508) << QSizeF(595.2, 841.92)
                                        << QRectF(0, 0, 595.2, 841.92) << QSizeF(300, 300);
        // 600 px at 300 dpi are 600 * 72 / 300 = 144 pt. The margin is added in points afterwards,
        // so the resolution does not scale it: 144 + 36 = 180.
        QTest::newRow("fit at 300 dpi keeps its margin")
            << PageLayout{S::fitPicture, O::automatic, M::small} << QSize(600, 300) << QSizeF(180, 108)
            << QRectF(18, 18, 144, 72) << QSizeF(300, 300);
        // Each axis uses its own resolution: 400 * 72 / 200 = 144 across and 400 * 72 / 100 = 288
        // down, so square pixel counts give a page that is not square.
        QTest::newRow("unequal resolutions across and down")
            << PageLayout{} << QSize(400, 400) << QSizeF(144, 288) << QRectF(0, 0, 144, 288) << QSizeF(200, 100);
        // On a fixed sheet the result equals the A4 automatic row above; 600 dpi must not make the
        // picture smaller.
        QTest::newRow("A4 fits a scan whatever its resolution")
            << PageLayout{S::a4, O::automatic, M::none} << wide << QSizeF(841.89, 595.276)
            << QRectF(0, (595.276 - 420.945) / 2, 841.89, 420.945) << QSizeF(600, 600);
    }

    void places()
    {
        QFETCH(PageLayout, layout);
        QFETCH(QSize, pixels);
        QFETCH(QSizeF, page);
        QFETCH(QRectF, image);
        QFETCH(QSizeF, dpi);
        // A default QSizeF is invalid (-1 by -1), so rows that leave the resolution empty take the
        // overload without one.
        const PageLayout::Placement placed = dpi.isValid() ? layout.place(pixels, dpi) : layout.place(pixels);
        // The expected numbers are rounded to three decimals, hence the tolerance of 0.01 pt
        // instead of an exact comparison.
        QVERIFY2(qAbs(placed.page.width() - page.width()) < 0.01 && qAbs(placed.page.height() - page.height()) < 0.01,
                 qPrintable(QStringLiteral("%1x%2").arg(placed.page.width()).arg(placed.page.height())));
        const QRectF &got = placed.image;
        QVERIFY2(
            qAbs(got.x() - image.x()) < 0.01 && qAbs(got.y() - image.y()) < 0.01
                && qAbs(got.width() - image.width()) < 0.01 && qAbs(got.height() - image.height()) < 0.01,
            qPrintable(QStringLiteral("%1,%2 %3x%4").arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())));
    }

    // Uses a value other than the default for all three choices, so a parameter lost on the way
    // back would show as a difference.
    void queryRoundTrips()
    {
        const PageLayout layout{PageSizeChoice::letter, PageOrientationChoice::landscape, PageMarginChoice::large};
        const QMap<QString, QString> query = layout.query();
        QCOMPARE(query.value("page_size"), QStringLiteral("letter"));
        QCOMPARE(query.value("orientation"), QStringLiteral("landscape"));
        QCOMPARE(query.value("margin"), QStringLiteral("large"));
        // query() gives a sorted map, while the parsing side is handed a hash, so the pairs are
        // copied over.
        QHash<QString, QString> received;
        for (auto it = query.cbegin(); it != query.cend(); ++it)
            received.insert(it.key(), it.value());
        QCOMPARE(PageLayout::fromQuery(received), layout);
        // Missing parameters keep today's page; case and spaces are forgiven.
        QCOMPARE(PageLayout::fromQuery({}), PageLayout{});
        QCOMPARE(PageLayout::fromQuery({{"page_size", " A4 "}}).size, PageSizeChoice::a4);
    }

    // Text has no picture to fit: a standard A4 page, portrait unless asked,
    // and the standard 2 cm margin where pictures have none.
    void textPages_data()
    {
        QTest::addColumn<PageLayout>("layout");
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<double>("margin");
        // 2 cm in points: 72 * 2 / 2.54 is about 56.69.
        QTest::newRow("standard") << PageLayout{} << QSizeF(595.276, 841.89) << 72.0 * 2 / 2.54;
        // The large margin is 72 pt for text, not the 54 pt used around pictures.
        QTest::newRow("letter landscape, large")
            << PageLayout{PageSizeChoice::letter, PageOrientationChoice::landscape, PageMarginChoice::large}
            << QSizeF(792, 612) << 72.0;
        QTest::newRow("automatic is portrait, small")
            << PageLayout{PageSizeChoice::a4, PageOrientationChoice::automatic, PageMarginChoice::small}
            << QSizeF(595.276, 841.89) << 18.0;
    }
    void textPages()
    {
        QFETCH(PageLayout, layout);
        QFETCH(QSizeF, page);
        QFETCH(double, margin);
        QVERIFY(qAbs(layout.textPage().width() - page.width()) < 0.01);
        QVERIFY(qAbs(layout.textPage().height() - page.height()) < 0.01);
        QVERIFY(qAbs(layout.textMarginPoints() - margin) < 0.01);
    }

    void unknownValuesAreRefused()
    {
        try {
            // QFAIL is reached only if no exception comes; the message is compared in full because
            // it has to quote the refused value.
            PageLayout::fromQuery({{"margin", "huge"}});
            QFAIL("an unknown margin was taken");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Unknown margin \"huge\"."));
        }
    }
};

// Runs without creating an application object. The moc output is included below because the class
// with Q_OBJECT is defined in this source file.
QTEST_APPLESS_MAIN(TestPageLayout)
#include "tst_page_layout.moc"
