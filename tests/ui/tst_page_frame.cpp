/*
 * Checks the frame around the pages: the scrolling page with its button to the top, the footer,
 * section margins and type sizes, the outlined button and the message bar. Most tests build a
 * widget, hand it to windowWith() for a shown window of a chosen size and then compare geometry or
 * send input. State that switches at once is checked directly, while animated values are polled.
 * The footer needs extra care, since its row is drawn through a graphics view: positions must be
 * mapped between row, scene and viewport, and focus inside it is asked of the row.
 */
#include "components/app_message_bar.h"
#include "components/app_section_typography.h"
#include "components/custom_button.h"
#include "components/footer.h"
#include "components/footer_newsletter_section.h"
#include "components/footer_parts.h"
#include "components/home_section_layout.h"
#include "components/sticky_topbar_scroll_view.h"
#include "core/api_config.h"
#include "router/app_router.h"
#include "support/keyboard_walk.h"
#include "support/url_recorder.h"
#include "util/topbar.h"

#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>

namespace {

// Only the height is fixed; the width follows the layout, so the block works as filler at any
// window width.
QWidget *block(int height)
{
    auto *w = new QWidget;
    w->setFixedHeight(height);
    return w;
}

// `child` on top of the window; free space below it when `stretch` is set.
std::unique_ptr<QWidget> windowWith(QWidget *child, int width, int height = 800, bool stretch = false)
{
    // The layout makes the window the parent of `child`, so the returned pointer owns both. Tests
    // that drop it would lose the widget they are looking at.
    auto window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    // Without the stretch the child fills the height of the window. With it the child keeps its
    // own height, which the footer tests depend on.
    if (stretch)
        layout->addStretch(1);
    window->resize(width, height);
    window->show();
    // Runs the show and layout events, so that sizes are final when the caller reads them.
    QCoreApplication::processEvents();
    return window;
}

} // namespace

class TstPageFrame : public QObject
{
    Q_OBJECT

private slots:
    void scrollToTopAppearsAfter200()
    {
        auto *page = StickyTopbarScrollView::forPage(0, {block(3000), block(200)});
        auto window = windowWith(page, 1280);
        QScrollBar *bar = page->scrollArea()->verticalScrollBar();
        QVERIFY(!page->showScrollToTop());
        // The hidden button still lies over the page, so it must let clicks through to what is
        // below.
        QVERIFY(page->scrollToTopButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(page->scrollToTopButton()->focusPolicy(), Qt::NoFocus); // hidden: Tab passes it by
        bar->setValue(200);
        QVERIFY(!page->showScrollToTop());
        // The limit itself does not count: 200 keeps the button hidden, 201 shows it.
        bar->setValue(201);
        QVERIFY(page->showScrollToTop());
        QVERIFY(!page->scrollToTopButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(page->scrollToTopButton()->focusPolicy(), Qt::TabFocus);
        // The mouse and focus settings above switch together with the scroll value, while the
        // fade-in follows over time.
        QTRY_COMPARE(page->scrollToTopButton()->reveal(), 1.0);
        bar->setValue(200);
        QVERIFY(!page->showScrollToTop());
        QCOMPARE(page->scrollToTopButton()->focusPolicy(), Qt::NoFocus);
    }

    void buttonScrollsSmoothlyToTop()
    {
        auto *page = StickyTopbarScrollView::forPage(4, {block(8000), block(200)});
        auto window = windowWith(page, 1280);
        QScrollBar *bar = page->scrollArea()->verticalScrollBar();
        bar->setValue(5000);
        // Clicked only when fully shown, so that the fade-in does not overlap with the scrolling
        // tested below.
        QTRY_COMPARE(page->scrollToTopButton()->reveal(), 1.0);
        // Bottom right corner, 24 px in from the window's edges.
        const QRect circle = page->scrollToTopButton()->geometry().adjusted(6, 6, -6, -6);
        QCOMPARE(circle.size(), QSize(48, 48));
        // QRect::right() is the last pixel inside, so 1 more is taken off to get the free space
        // beside the circle.
        QCOMPARE(page->width() - circle.right() - 1, 24);
        QCOMPARE(page->height() - circle.bottom() - 1, 24);

        // Animated, not a jump: on its way to the top the bar passes values in between.
        QSignalSpy passed(bar, &QScrollBar::valueChanged);
        QTest::mouseClick(page->scrollToTopButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 0, 10000);
        // The jump to 5000 came before the spy, so a value strictly between 0 and 5000 can only
        // stem from the way back. A direct jump would have recorded just 0.
        QVERIFY(std::any_of(passed.begin(), passed.end(), [](const QList<QVariant> &step) {
            return step.at(0).toInt() > 0 && step.at(0).toInt() < 5000;
        }));
        QVERIFY(!page->showScrollToTop());
        QTRY_COMPARE(page->scrollToTopButton()->reveal(), 0.0);
    }

    void shortPageKeepsFooterAtTheBottom()
    {
        QWidget *footer = block(100);
        auto *page = StickyTopbarScrollView::forPage(0, {block(200), footer});
        auto window = windowWith(page, 1280, 800);
        // The content is 300 px high in an 800 px window. The point just below the footer's last
        // row maps to 800, so the free space lies above the footer and not under it.
        QTRY_COMPARE(footer->mapTo(page, QPoint(0, footer->height())).y(), 800);
    }

    void footerScale_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("designWidth");
        QTest::addColumn<qreal>("scale");
        // Below 1200 px inside the margins the row would scale under 0.8 and
        // its 14 px text under 11 px: it wraps at full size instead, with the
        // margins of the page sections below 980 px.
        QTest::newRow("360 wraps") << 360 << 324 << 1.0;
        QTest::newRow("800 wraps") << 800 << 764 << 1.0;
        QTest::newRow("1280 wraps") << 1280 << 1180 << 1.0;
        // Inside the margins there are 1300 - 100 = 1200 px for a row designed at 1500, so the
        // scale is 1200 / 1500 = 0.8, the smallest in the table.
        QTest::newRow("1300 scales") << 1300 << 1500 << 0.8;
        // The free 1600 px exceed 1500, so the row is laid out wider at full size and is not
        // enlarged.
        QTest::newRow("1700") << 1700 << 1600 << 1.0;
        QTest::newRow("1920") << 1920 << 1820 << 1.0;
        QTest::newRow("3840") << 3840 << 3740 << 1.0;
    }
    // Every block whole and inside the window, and no text below 11 px.
    void footerScale()
    {
        QFETCH(int, width);
        QFETCH(int, designWidth);
        QFETCH(qreal, scale);
        auto *footer = new Footer;
        auto window = windowWith(footer, width, 800, true);
        FooterScaledRow *row = footer->scaledRow();
        QCOMPARE(row->designWidth(), designWidth);
        QCOMPARE(row->scale(), scale);
        // Wrapping depends on the design width alone. At 1300 that is 1500 and not the 1200 px
        // really there, so this row scales instead.
        QCOMPARE(row->isWrapped(), designWidth < FooterScaledRow::minimumDesignWidth);
        QCOMPARE(row->row()->width(), designWidth);
        QCOMPARE(footer->width(), width);
        QCOMPARE(footer->blocks().size(), 6);
        const QRect windowRect = footer->rect();
        for (QWidget *block : footer->blocks()) {
            // This is the block as it appears on screen, after scaling and clipping. A block cut
            // off by the view would come out smaller than its size times the scale.
            const QRect shown = row->visibleRect(block);
            const QString what = QStringLiteral("%1 shows %2,%3 %4x%5 of %6x%7")
                                     .arg(block->objectName())
                                     .arg(shown.x())
                                     .arg(shown.y())
                                     .arg(shown.width())
                                     .arg(shown.height())
                                     .arg(block->width())
                                     .arg(block->height());
            // Two pixels are allowed for rounding the scaled edges to whole pixels.
            QVERIFY2(qAbs(shown.width() - block->width() * scale) <= 2, qPrintable(what));
            QVERIFY2(qAbs(shown.height() - block->height() * scale) <= 2, qPrintable(what));
            QVERIFY2(windowRect.contains(row->mapTo(footer, shown.topLeft())), qPrintable(what));
            // Two opposite corners inside the window are enough to have the whole rectangle
            // inside.
            QVERIFY2(windowRect.contains(row->mapTo(footer, shown.bottomRight())), qPrintable(what));
        }
        // The row ends where its design width ends: nothing hangs past it.
        int right = 0;
        // Block geometry is in the row's own unscaled coordinates, so it is measured against the
        // design width and not the window.
        for (QWidget *block : footer->blocks())
            right = std::max(right, block->geometry().right() + 1);
        QVERIFY(right <= designWidth);
        // A single row has to fill its width exactly; a wrapped one may end short of it.
        if (!row->isWrapped())
            QCOMPARE(right, designWidth);
        for (QWidget *w : row->row()->findChildren<QWidget *>()) {
            // Only labels and buttons carry text to measure. isVisibleTo() asks about visibility
            // within the row, so parts the footer hides at this width are left out.
            if (!w->isVisibleTo(row->row()) || (!qobject_cast<QLabel *>(w) && !qobject_cast<QAbstractButton *>(w)))
                continue;
            if (qobject_cast<StoreBadge *>(w))
                continue; // a picture
            if (auto *label = qobject_cast<QLabel *>(w); label && label->text().isEmpty())
                continue;
            // The size seen on screen is the font size times the scale: 14 px text at 0.8 is 11.2
            // px and just passes.
            QVERIFY2(w->font().pixelSize() * scale >= 11.0,
                     qPrintable(QStringLiteral("%1 at %2 px").arg(w->objectName()).arg(w->font().pixelSize() * scale)));
        }
        // 48 px of the height stay unscaled; the row's share is rounded up, so its last fraction
        // of a pixel is not cut off.
        QCOMPARE(footer->scaledRow()->height(), 48 + qCeil(row->row()->height() * scale));
    }

    void footerFieldTakesTypingThroughTheScaledRow()
    {
        // At 1300 px the row is drawn at 0.8, so a click lands on the field only if the mapping
        // through the view is right.
        auto *footer = new Footer;
        auto window = windowWith(footer, 1300, 800, true);
        QApplication::setActiveWindow(window.get());
        // Typing needs keyboard focus, which a window gets only when it is active; some platforms
        // offer no activation.
        if (!QTest::qWaitForWindowActive(window.get()))
            QSKIP("the platform cannot activate windows");
        QLineEdit *field = footer->newsletter()->emailField();
        auto *view = footer->scaledRow()->findChild<QGraphicsView *>();
        // The row's coordinates serve as scene coordinates here, and mapFromScene() turns them
        // into the scaled position in the viewport. The click goes to the viewport because that is
        // the widget that receives mouse input for the scene.
        const QPoint inRow = field->mapTo(footer->scaledRow()->row(), field->rect().center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(inRow));
        // The widget with focus is asked for instead of naming the field, so the keys take the
        // same way through the view as real typing.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ann@example.com"));
        QCOMPARE(field->text(), QStringLiteral("ann@example.com"));
    }

    // The scaled row is a scene inside a view; the keyboard still walks
    // through its controls in reading order.
    void tabWalksTheFooter()
    {
        auto *footer = new Footer;
        auto window = windowWith(footer, 1920, 800, true);
        // A field outside the scene, placed after the footer, shows that Tab can get out of the
        // row and come back into it.
        auto *after = new QLineEdit(window.get());
        after->setAccessibleName(QStringLiteral("after"));
        window->layout()->addWidget(after);
        after->show();
        if (!activateForKeyboard(window.get()))
            QSKIP("the platform cannot activate windows");
        // Inside the scene the view keeps the focus; the row knows which of its widgets has it.
        const QStringList seen = tabThrough(window.get(), 23, [footer](QWidget *w) {
            QWidget *inRow = footer->scaledRow()->row()->focusWidget();
            // focusWidget() keeps naming the last widget focused in the row even after focus has
            // moved on. hasFocus() tells whether it is current; without it "after" would never be
            // seen.
            if (inRow && inRow->hasFocus())
                return inRow->accessibleName();
            return w ? w->accessibleName() : QStringLiteral("-");
        });
        QStringList expected;
        for (const StoreBadgeInfo &badge : storeBadges())
            expected << badge.label;
        expected << QStringList{"Edit & Organize", "Other Convert", "Convert To PDF", "Convert From PDF"}
                 << QStringList{"Home", "Blog", "FAQ", "Pricing", "Contact"}
                 << QStringList{"About Us", "Contact Us", "Privacy Policy", "Terms & Conditions"}
                 << QStringList{"X", "LinkedIn", "YouTube", "Facebook"}
                 << QStringList{"Newsletter email", "Subscribe", "after"} << storeBadges().first().label;
        QCOMPARE(seen, expected); // and out of the scene, and back in
        // Shift+Tab leaves it backwards just as well.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        // The walk ended on the first badge, so one step back has to land on the field outside the
        // scene.
        QCOMPARE(QApplication::focusWidget(), after);
    }

    void footerLinks_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("location");
        QTest::newRow("Home") << "Home"
                              << "/";
        QTest::newRow("Blog") << "Blog"
                              << "/blog";
        // FAQ leads to the home location, as does About Us below, so several labels share one
        // target.
        QTest::newRow("FAQ") << "FAQ"
                             << "/";
        QTest::newRow("Contact") << "Contact"
                                 << "/contact-us";
        QTest::newRow("Pricing") << "Pricing"
                                 << "/pricing";
        QTest::newRow("About Us") << "About Us"
                                  << "/";
        QTest::newRow("Privacy Policy") << "Privacy Policy"
                                        << "/privacy-policy";
        QTest::newRow("Terms") << "Terms & Conditions"
                               << "/terms-and-conditions";
        QTest::newRow("service link") << "Other Convert"
                                      << "/explore-all-tools";
    }
    void footerLinks()
    {
        QFETCH(QString, label);
        QFETCH(QString, location);
        auto *footer = new Footer;
        auto window = windowWith(footer, 1300);
        // Start elsewhere than where the link leads.
        appRouter().go(location == QLatin1String("/pricing") ? QStringLiteral("/blog") : QStringLiteral("/pricing"));
        FooterLink *link = nullptr;
        // Searched by the visible text, since the rows name the label and not a widget. The check
        // below stops the test when no link carries it.
        for (FooterLink *candidate : footer->scaledRow()->row()->findChildren<FooterLink *>()) {
            if (candidate->text() == label)
                link = candidate;
        }
        QVERIFY(link);
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(appRouter().currentLocation(), location);
    }

    void storeBadgesOpenTheirAddress()
    {
        UrlRecorder recorder({QStringLiteral("http"), QStringLiteral("https")});
        PlatformStoreButtons buttons(30, 8);
        const QList<StoreBadge *> badges = buttons.badges();
        // The desktop downloads are not offered inside the desktop app.
        QCOMPARE(badges.size(), 2);
        for (const StoreBadge *badge : badges)
            QVERIFY(badge->resolvedUrl().host() != QUrl(ApiConfig::baseUrl()).host());
        QCOMPARE(badges.at(1)->toolTip(), QStringLiteral("Download on the App Store"));
        QCOMPARE(badges.at(1)->accessibleName(), QStringLiteral("Download on the App Store"));
        // Clicked in reverse order, so that the first recorded address must be that of badge 1. In
        // list order a mix-up of badge and address order could go unnoticed.
        QTest::mouseClick(badges.at(1), Qt::LeftButton);
        QTest::mouseClick(badges.at(0), Qt::LeftButton);
        // Counted before the entries are read by index.
        QCOMPARE(recorder.opened.size(), 2);
        QCOMPARE(recorder.opened.at(0), badges.at(1)->resolvedUrl());
        QCOMPARE(recorder.opened.at(1).scheme(), QStringLiteral("https"));

        // An address the launcher cannot open is dropped without a word.
        StoreBadge odd(
            {QStringLiteral("assets/images/macos.png"), QStringLiteral("Odd"), QStringLiteral("javascript:alert(1)")},
            22, 0, 4);
        QTest::mouseClick(&odd, Qt::LeftButton);
        QCOMPARE(recorder.opened.size(), 2);
    }

    void typography_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("title");
        QTest::addColumn<int>("subtitle");
        QTest::addColumn<int>("margin");
        // The rows stand on both sides of the two limits, 980 and 1400, where sizes and margins
        // change together.
        QTest::newRow("979") << 979 << 32 << 15 << 18;
        QTest::newRow("980") << 980 << 44 << 16 << 64;
        QTest::newRow("1399") << 1399 << 44 << 16 << 64;
        QTest::newRow("1400") << 1400 << 48 << 18 << 200;
    }
    void typography()
    {
        QFETCH(int, width);
        QFETCH(int, title);
        QFETCH(int, subtitle);
        QFETCH(int, margin);
        QCOMPARE(AppSectionTypography::titleSize(width), title);
        QCOMPARE(AppSectionTypography::subtitleSize(width), subtitle);
        auto *child = new QWidget;
        QWidget *shell = HomeSectionLayout::sectionShell(child, 40, QColor(Qt::yellow));
        auto window = windowWith(shell, width);
        // The margin applies on the left and right, the 40 px padding above and below: at 979 the
        // child starts at x = 18 and is 979 - 36 = 943 px wide.
        QCOMPARE(child->geometry(), QRect(margin, 40, width - 2 * margin, shell->height() - 80));
    }

    void sectionContentStaysCentredAt1500()
    {
        auto *child = new QWidget;
        QWidget *shell = HomeSectionLayout::sectionShell(child, 0);
        auto window = windowWith(shell, 2400);
        // Margins of 200 px would leave 2000 px, more than the 1500 px limit, so the child is
        // centred instead: (2400 - 1500) / 2 = 450.
        QCOMPARE(child->geometry().x(), 450);
        QCOMPARE(child->width(), 1500);
    }

    void outlinedButtonFillsOnHover()
    {
        CustomButton::Config config;
        config.label = QStringLiteral("Explore All Tools");
        config.variant = CustomButtonVariant::outlined;
        int pressed = 0;
        auto *button = new CustomButton(config, [&] { ++pressed; });
        auto window = windowWith(button, 400, 200);
        QVERIFY(!button->looksFilled());
        // The hover events are sent by hand, so the result does not depend on where the real
        // pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(button, &enter);
        QVERIFY(button->looksFilled());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        QVERIFY(!button->looksFilled());
        // Comes after the leave event, so the click is tested on its own and must run the callback
        // once.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(pressed, 1);
        // One line of text in the button's own font plus the padding above and below it.
        QCOMPARE(button->sizeHint().height(), 2 * config.verticalPadding + QFontMetrics(button->font()).height());
    }

    // The bar never takes a click and rises above the controls marked to be
    // kept clear (a save button at the bottom of the window).
    void messageBarLetsClicksThroughAndKeepsClear()
    {
        QWidget window;
        window.resize(900, 600);
        auto *save = new QPushButton(QStringLiteral("Save"), &window);
        save->setGeometry(300, 550, 300, 40);
        AppMessageBar::keepClear(save);
        auto *beside = new QPushButton(QStringLiteral("Next"), &window);
        beside->setGeometry(100, 300, 80, 30);
        // Made after the two buttons, so it is stacked above them. That order matters for the
        // click test below, where the bar covers a button. It also has to exist before the message
        // is posted in order to show it.
        auto *bar = new AppMessageBar(&window);
        window.show();
        AppMessages::show(QStringLiteral("Saved report.pdf"));
        QVERIFY(bar->isVisible());
        // Both checks are needed: a bar below or beside the button would not intersect it either,
        // but it must end above the button.
        QVERIFY(!bar->geometry().intersects(save->geometry()));
        QVERIFY(bar->geometry().bottom() < save->geometry().top());
        // Moved under the bar, the other button still gets the click.
        beside->setGeometry(bar->geometry().center().x() - 40, bar->geometry().center().y() - 15, 80, 30);
        // childAt() passes over widgets that are transparent for mouse events, so it finds the
        // button although the bar is on top.
        QCOMPARE(window.childAt(bar->geometry().center()), beside);
        QSignalSpy clicked(beside, &QAbstractButton::clicked);
        // Sent to the native window, so that Qt itself picks the widget under the point. A click
        // sent to the button directly would arrive whatever lay over it.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, bar->geometry().center());
        QCOMPARE(clicked.size(), 1);
    }

    void messageBarShowsTheLatestMessage()
    {
        QWidget window;
        window.resize(900, 600);
        auto *bar = new AppMessageBar(&window);
        window.show();
        AppMessages::show(QStringLiteral("Saved"));
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->kind(), AppMessages::Kind::info);
        // Posted while the first message is still up: text and kind are replaced at once, with no
        // queue in between.
        AppMessages::showError(QStringLiteral("Could not subscribe. Please try again."));
        QCOMPARE(bar->text(), QStringLiteral("Could not subscribe. Please try again."));
        QCOMPARE(bar->kind(), AppMessages::Kind::error);
        // A band above the bottom edge, centred and no wider than its maximum.
        QCOMPARE(bar->geometry().bottom(), window.height() - 1 - AppMessageBar::margin);
        // The 900 px window has room for the widest bar, so the bar is as wide as it may get.
        QCOMPARE(bar->width(), AppMessageBar::maximumWidth);
        QCOMPARE(bar->geometry().center().x(), window.rect().center().x());
        // The bar hides by itself. The extra second leaves room for a late timer on a slow
        // machine.
        QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), AppMessageBar::displayMs + 1000);
    }
};

QTEST_MAIN(TstPageFrame)
#include "tst_page_frame.moc"
