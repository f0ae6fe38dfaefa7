/*
 * Checks the sidebar of conversion tools from its size rules down to its painted pixels. The
 * expected metrics come from SidebarMetrics::fromWidth, which is tested against fixed numbers
 * first and then used to work out the grid geometry and the band a sidebar should be in. Other
 * tests cover which button is marked, which width counts inside a scroll area, and where a click
 * leads. Each test builds its own widgets, but the router is shared by the whole process, so the
 * navigation test sets its starting location itself.
 */
#include "components/conversion_tool_nav_button.h"
#include "components/conversion_tools_sidebar.h"
#include "components/sidebar_metrics.h"
#include "router/app_router.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest>

class TestConversionToolsSidebar : public QObject
{
    Q_OBJECT

private slots:
    // Rows sit on both sides of the two limits, 980 and 1400, where the higher band begins at the
    // limit itself. The 979.5 row shows that a fractional width is not rounded up into the next
    // band.
    void metricsBands_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<double>("aspectRatio");
        QTest::addColumn<double>("iconSize");
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<double>("padding");
        QTest::newRow("zero") << 0.0 << 12.0 << 2.75 << 38.0 << 14.0 << 6.0;
        QTest::newRow("979") << 979.0 << 12.0 << 2.75 << 38.0 << 14.0 << 6.0;
        QTest::newRow("979.5") << 979.5 << 12.0 << 2.75 << 38.0 << 14.0 << 6.0;
        QTest::newRow("980") << 980.0 << 12.0 << 3.0 << 40.0 << 15.0 << 7.0;
        QTest::newRow("1399") << 1399.0 << 12.0 << 3.0 << 40.0 << 15.0 << 7.0;
        QTest::newRow("1400") << 1400.0 << 14.0 << 3.2 << 44.0 << 16.0 << 8.0;
        QTest::newRow("4000") << 4000.0 << 14.0 << 3.2 << 44.0 << 16.0 << 8.0;
    }
    void metricsBands()
    {
        QFETCH(double, width);
        QFETCH(double, spacing);
        QFETCH(double, aspectRatio);
        QFETCH(double, iconSize);
        QFETCH(double, fontSize);
        QFETCH(double, padding);
        const SidebarMetrics m = SidebarMetrics::fromWidth(width);
        QCOMPARE(m.spacing, spacing);
        QCOMPARE(m.aspectRatio, aspectRatio);
        QCOMPARE(m.iconSize, iconSize);
        QCOMPARE(m.fontSize, fontSize);
        // Both paddings are compared with the same column, as they are equal in every band.
        QCOMPARE(m.horizontalPadding, padding);
        QCOMPARE(m.verticalPadding, padding);
    }

    // Collects the labels of all selected buttons rather than looking at one, so a second marked
    // button would fail too. The fixed positions pin the order of the tools.
    void marksOnlyTheCurrentTool()
    {
        ConversionToolsSidebar sidebar(QStringLiteral("pdf_to_img"), 2);
        sidebar.resize(400, sidebar.heightForWidth(400));
        const auto buttons = sidebar.buttons();
        QCOMPARE(buttons.size(), 21);
        QStringList selected;
        for (const ConversionToolNavButton *button : buttons) {
            if (button->isSelected())
                selected << button->label();
        }
        QCOMPARE(selected, QStringList{QStringLiteral("PDF To IMG")});
        QCOMPARE(buttons.first()->label(), QStringLiteral("IMG To PDF"));
        QCOMPARE(buttons.at(16)->label(), QStringLiteral("IMG To WORD"));
        QCOMPARE(buttons.first()->asset(), QStringLiteral("assets/icons/imgtopdf_icon.png"));
    }

    void unknownToolSelectsNothing()
    {
        // Differs from a known tool only in letter case, so the match must be case-sensitive.
        ConversionToolsSidebar sidebar(QStringLiteral("PDF_TO_IMG"), 2);
        for (const ConversionToolNavButton *button : sidebar.buttons())
            QVERIFY(!button->isSelected());
    }

    // The widths reach all three metric bands. The 21 tools fill the last row with 3 columns or 1,
    // and leave it partly empty with 2 or 4.
    void gridFollowsColumnsAndMetrics_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("width");
        QTest::newRow("2 columns narrow") << 2 << 400;
        QTest::newRow("4 columns medium") << 4 << 1000;
        QTest::newRow("3 columns wide") << 3 << 1500;
        QTest::newRow("1 column") << 1 << 300;
    }
    void gridFollowsColumnsAndMetrics()
    {
        QFETCH(int, columns);
        QFETCH(int, width);
        ConversionToolsSidebar sidebar(QStringLiteral("img_to_pdf"), columns);
        const int height = sidebar.heightForWidth(width);
        sidebar.resize(width, height);
        sidebar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sidebar));

        const SidebarMetrics m = SidebarMetrics::fromWidth(width);
        QCOMPARE(sidebar.metrics(), m);
        const auto buttons = sidebar.buttons();
        QCOMPARE(buttons.first()->iconSize(), m.iconSize);
        QCOMPARE(buttons.first()->fontSize(), m.fontSize);

        // With 2 columns at width 400 and spacing 12, a cell is (400 - 12) / 2 = 194 wide and 194
        // / 2.75, about 70.5, high. Eleven rows and ten gaps then give 776 + 120 = 896.
        const double cellWidth = (width - (columns - 1) * m.spacing) / columns;
        const double cellHeight = cellWidth / m.aspectRatio;
        // Rounds up so that a partly filled last row counts: 21 tools in 2 columns need 22 / 2 =
        // 11 rows, in 4 columns 24 / 4 = 6.
        const int rows = (21 + columns - 1) / columns;
        QVERIFY(qAbs(height - (rows * cellHeight + (rows - 1) * m.spacing)) < 1.0);
        // Tall enough for every cell and no taller: nothing to scroll.
        QVERIFY(qAbs(buttons.last()->geometry().bottom() + 1 - height) <= 1);
        for (int i = 0; i < buttons.size(); ++i) {
            const QRect cell = buttons.at(i)->geometry();
            // Widget geometry is in whole pixels while the computed cell is fractional, so one
            // pixel of difference is allowed.
            QVERIFY(qAbs(cell.width() - cellWidth) <= 1);
            QVERIFY(qAbs(cell.height() - cellHeight) <= 1);
            // QRect::right() is the last pixel inside the cell, one less than left plus width, so
            // a further 1 is taken off to get the true gap. The first cell of a row has no left
            // neighbour.
            if (i % columns)
                QVERIFY(qAbs(cell.left() - buttons.at(i - 1)->geometry().right() - 1 - m.spacing) <= 1);
            // Compares with the cell directly above; columns must line up exactly, with no
            // tolerance.
            if (i >= columns)
                QCOMPARE(cell.left(), buttons.at(i - columns)->geometry().left());
        }
    }

    // Crosses from the lowest band at 900 to the highest at 1400. The buttons are asked for again
    // after the resize, since pointers from before it may no longer be the current ones.
    void changingBandRebuildsButtons()
    {
        ConversionToolsSidebar sidebar(QStringLiteral("img_to_pdf"), 2);
        sidebar.resize(900, sidebar.heightForWidth(900));
        sidebar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
        QCOMPARE(sidebar.buttons().first()->iconSize(), 38.0);
        sidebar.resize(1400, sidebar.heightForWidth(1400));
        QCOMPARE(sidebar.buttons().first()->iconSize(), 44.0);
        // Still 21, so the list holds one set of buttons and not the old ones beside the new.
        QCOMPARE(sidebar.buttons().size(), 21);
        QCOMPARE(sidebar.buttons().first()->parentWidget(), &sidebar);
    }

    void unboundedWidthUsesTheWindowWidth()
    {
        QWidget window;
        window.resize(1450, 700);
        auto *layout = new QVBoxLayout(&window);
        auto *strip = new QScrollArea; // sideways scrolling, content keeps its own width
        // Leaves the sidebar at its own width instead of fitting it to the viewport, which is the
        // unbounded case under test.
        strip->setWidgetResizable(false);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        layout->addWidget(strip);
        auto *sidebar = new ConversionToolsSidebar(QStringLiteral("img_to_pdf"), 2);
        sidebar->resize(500, 300);
        strip->setWidget(sidebar);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Makes the next check meaningful: the sidebar's own width would give the lowest band,
        // while the window's 1450 gives the highest.
        QVERIFY(sidebar->width() < 980);
        QCOMPARE(sidebar->metrics(), SidebarMetrics::fromWidth(1450));

        // Moves the window into the middle band. The new metrics are polled for, as they may
        // arrive only after events are handled.
        window.resize(1000, 700);
        QTRY_COMPARE(sidebar->metrics(), SidebarMetrics::fromWidth(1000));
    }

    void boundedWidthInsideAPageScrollUsesItsOwnWidth()
    {
        QWidget window;
        window.resize(1450, 700);
        auto *layout = new QVBoxLayout(&window);
        auto *page = new QScrollArea;
        // Here the scroll area sizes its content, so the sidebar has a bounded width. Its fixed
        // 420 must decide the band, although the window is as wide as in the test above.
        page->setWidgetResizable(true);
        layout->addWidget(page);
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        auto *sidebar = new ConversionToolsSidebar(QStringLiteral("img_to_pdf"), 2);
        sidebar->setFixedWidth(420);
        row->addWidget(sidebar);
        row->addStretch();
        page->setWidget(content);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(sidebar->metrics(), SidebarMetrics::fromWidth(420));
        QVERIFY(sidebar->height() >= sidebar->heightForWidth(420));
    }

    void clickingAButtonNavigates()
    {
        // Starts from an unrelated location, so that the first click has to change it.
        appRouter().go(QStringLiteral("/pricing"));
        ConversionToolsSidebar sidebar(QStringLiteral("pdf_to_img"), 2);
        sidebar.resize(400, sidebar.heightForWidth(400));
        sidebar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
        ConversionToolNavButton *word = sidebar.buttons().at(8);
        QCOMPARE(word->label(), QStringLiteral("PDF To Word"));
        QTest::mouseClick(word, Qt::LeftButton, {}, word->rect().center());
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/pdf-to-word"));

        // The page's own tool navigates too, to the same page.
        ConversionToolNavButton *own = sidebar.buttons().at(7);
        QTest::mouseClick(own, Qt::LeftButton, {}, own->rect().center());
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/pdf-to-image"));
    }

    void missingIconShowsTheStandIn()
    {
        ConversionToolNavButton button(QStringLiteral("Nowhere"), QStringLiteral("assets/icons/no_such_icon.png"),
                                       false, {}, 40, 15, 7, 7);
        button.resize(200, 60);
        QVERIFY(button.showsFallbackIcon());
        // The stand-in is painted in brand red.
        const QImage shot = button.grab().toImage();
        // Looks for one clearly red pixel in the 60 leftmost columns, where the icon is drawn, and
        // stops at the first.
        bool red = false;
        for (int y = 0; y < shot.height() && !red; ++y) {
            for (int x = 0; x < 60 && !red; ++x) {
                const QColor c = shot.pixelColor(x, y);
                red = c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        }
        QVERIFY(red);
    }

    void longLabelIsCutBeforeThePadding()
    {
        // Uses the sizes of the lowest band: icon 38, font 14 and padding 6.
        ConversionToolNavButton narrow(QStringLiteral("A very long label that cannot fit"), QString(), true, {}, 38, 14,
                                       6, 6);
        narrow.resize(120, 50);
        const QImage shot = narrow.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = shot.devicePixelRatio();
        // Takes a column range in widget units and scales it by the device pixel ratio, because
        // the grabbed image may hold more pixels than the widget has units. Dark means all three
        // channels are below 100.
        auto darkIn = [&](int fromX, int toX) {
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = int(fromX * ratio); x < int(toX * ratio); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    if (c.red() < 100 && c.green() < 100 && c.blue() < 100)
                        return true;
                }
            }
            return false;
        };
        // The widget is 120 wide with 6 of padding, so the label may reach 120 - 6 = 114. Starting
        // at 50 skips the left padding and icon, which end at 6 + 38 = 44.
        QVERIFY(darkIn(50, 114));   // the label is drawn...
        QVERIFY(!darkIn(114, 120)); // ...and ends before the right padding
    }
};

QTEST_MAIN(TestConversionToolsSidebar)
#include "tst_conversion_tools_sidebar.moc"
