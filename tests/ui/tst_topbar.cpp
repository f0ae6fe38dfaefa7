/*
 * Drives the top bar in a real window, with pointer, keyboard and resizing, and checks its layout,
 * its one open menu and where its entries lead. Each case builds its own BarWindow, so menus and
 * focus start fresh, while the router is shared by all of them; cases that check navigation
 * therefore first go to a location other than the expected one. The state to follow is openMenu():
 * clicks, keys, outside presses and width changes alter it, and panel visibility and button
 * highlights must agree with it. Keyboard checks that need real focus depend on the platform
 * activating the window.
 */
#include "components/topbar_searchbox.h"
#include "data/content.h"
#include "router/app_router.h"
#include "support/keyboard_walk.h"
#include "util/card_frame.h"
#include "util/topbar.h"
#include "util/topbar_compact_menu.h"
#include "util/topbar_menu_panels.h"
#include "util/topbar_nav_button.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// A window with the bar on top and a plain page body below it.
struct BarWindow {
    // Owns the whole widget tree. The bar and the body become its children through the layout, so
    // the raw pointers below are valid only as long as this window.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    Topbar *bar = nullptr;
    QWidget *body = nullptr;

    // The default width of 1280 lies above the 980 step, so the menu buttons are shown unless a
    // case asks for a narrower window.
    explicit BarWindow(int activeIndex, int width = 1280)
    {
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        bar = new Topbar(Topbar::defaultNavItems(), Content::converterCategories(), Content::editSignTools(),
                         activeIndex);
        layout->addWidget(bar);
        body = new QWidget;
        // With the bar 68 high in a window of 800, the body gets 732, so the minimum fits and
        // there is plenty of room below the panels to press on.
        body->setMinimumHeight(700);
        layout->addWidget(body, 1);
        window->resize(width, 800);
        window->show();
        // Showing and resizing post layout work to the event loop. It has to run before a test
        // reads any geometry.
        QCoreApplication::processEvents();
    }
};

class TstTopbar : public QObject
{
    Q_OBJECT

private slots:
    void widthSteps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("menus");
        QTest::addColumn<int>("rowX");
        QTest::addColumn<int>("rowWidth");
        // Both sides of each step are tested. Below 980 the row has side margins of 18, so 979
        // leaves 943. From 980 they are 64, so 980 leaves 852 and 1399 leaves 1271. From 1400 they
        // are 200, which leaves 1000. At 2600 the row is held to 1500 and centred: (2600 - 1500) /
        // 2 = 550.
        QTest::newRow("979") << 979 << false << 18 << 979 - 36;
        QTest::newRow("980") << 980 << true << 64 << 980 - 128;
        QTest::newRow("1399") << 1399 << true << 64 << 1399 - 128;
        QTest::newRow("1400") << 1400 << true << 200 << 1000;
        QTest::newRow("very wide stays 1500 centred") << 2600 << true << 550 << 1500;
    }
    void widthSteps()
    {
        QFETCH(int, width);
        QFETCH(bool, menus);
        QFETCH(int, rowX);
        QFETCH(int, rowWidth);
        BarWindow w(0, width);
        QCOMPARE(w.bar->height(), 68);
        QWidget *row = w.bar->findChild<QWidget *>(QStringLiteral("topbarRow"));
        QCOMPARE(row->geometry().x(), rowX);
        QCOMPARE(row->width(), rowWidth);
        QVERIFY(w.bar->brandIcon()->isVisible());
        QCOMPARE(w.bar->navButton(0)->isVisible(), menus);
        QCOMPARE(w.bar->searchbox()->isVisible(), menus);
        // QRect::right() is x + width - 1, so a box flush with the end of the row has its right
        // edge at width() - 1.
        if (menus) // the search box ends the row
            QCOMPARE(w.bar->searchbox()->geometry().right(), row->width() - 1);
    }

    void highlights_data()
    {
        QTest::addColumn<int>("activeIndex");
        QTest::addColumn<QList<bool>>("expected");
        QTest::newRow("home") << 0 << QList<bool>{true, false, false, false};
        QTest::newRow("converter") << 1 << QList<bool>{false, true, false, false};
        // The buttons have the indices 0 to 3, so an active index of 4 matches none of them.
        QTest::newRow("pricing highlights none") << 4 << QList<bool>{false, false, false, false};
    }
    void highlights()
    {
        QFETCH(int, activeIndex);
        QFETCH(QList<bool>, expected);
        BarWindow w(activeIndex);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(w.bar->navButton(i)->isHighlighted(), expected.at(i));
            QCOMPARE(w.bar->navButton(i)->labelColor(), expected.at(i) ? QColor(0xED1B24) : QColor(0x111111));
        }
        // An open dropdown highlights its own button too, with the chevron up.
        w.bar->toggleMenu(NavMenu::editSign);
        // No data row makes button 2 the active one, so its highlight here can only come from the
        // open menu.
        QVERIFY(w.bar->navButton(2)->isHighlighted());
        QCOMPARE(w.bar->navButton(2)->chevron(), TopbarNavButton::Chevron::up);
        QCOMPARE(w.bar->navButton(3)->chevron(), TopbarNavButton::Chevron::down);
        // The home button opens no menu and therefore has no chevron in either state.
        QCOMPARE(w.bar->navButton(0)->chevron(), TopbarNavButton::Chevron::none);
    }

    void switchingMenusTakesOneStep()
    {
        BarWindow w(4);
        // Counts changes of the open menu over the whole case, so a change that is made and undone
        // between two checks still shows.
        QSignalSpy changes(w.bar, &Topbar::openMenuChanged);
        QTest::mouseClick(w.bar->menuButton(NavMenu::converter), Qt::LeftButton);
        QCOMPARE(w.bar->openMenu(), NavMenu::converter);
        QVERIFY(w.bar->isPanelShown(NavMenu::converter));

        QTest::mouseClick(w.bar->menuButton(NavMenu::editSign), Qt::LeftButton);
        QCOMPARE(w.bar->openMenu(), NavMenu::editSign);
        // One change for opening the first menu and one for the switch. Closing the first menu
        // before opening the second would make it 3.
        QCOMPARE(changes.size(), 2); // no intermediate "closed" state
        QVERIFY(!w.bar->isPanelShown(NavMenu::converter));
        QVERIFY(w.bar->isPanelShown(NavMenu::editSign));

        // A click on the button of the menu that is already open closes it.
        QTest::mouseClick(w.bar->menuButton(NavMenu::editSign), Qt::LeftButton);
        QCOMPARE(w.bar->openMenu(), std::nullopt);
        QVERIFY(!w.bar->isPanelShown(NavMenu::editSign));

        w.bar->closeMenus(); // nothing open: nothing happens
        // The three are open, switch and close. closeMenus() with no menu open must not emit a
        // fourth.
        QCOMPARE(changes.size(), 3);
    }

    void pressOutsideCloses()
    {
        BarWindow w(0);
        w.bar->toggleMenu(NavMenu::allPdfTools);
        QWidget *panel = w.bar->menuPanel(NavMenu::allPdfTools);
        QVERIFY(panel->isVisible());
        // A press on the panel's own padding keeps it open.
        const QRect card = static_cast<CardFrame *>(panel)->cardRect();
        // cardRect() is in the panel's own coordinates, as is the position given to mouseClick, so
        // no mapping is needed. Four pixels in from the corner is still padding, not an entry.
        QTest::mouseClick(panel, Qt::LeftButton, {}, card.topLeft() + QPoint(4, 4));
        QCOMPARE(w.bar->openMenu(), NavMenu::allPdfTools);
        // The page body is outside the group.
        QTest::mouseClick(w.body, Qt::LeftButton, {}, QPoint(600, 650));
        QCOMPARE(w.bar->openMenu(), std::nullopt);
        QVERIFY(!panel->isVisible());
    }

    void pickingAnEntryClosesAndNavigates()
    {
        BarWindow w(3);
        appRouter().go(QStringLiteral("/pricing"));
        w.bar->toggleMenu(NavMenu::allPdfTools);
        // Entries carry the object name "menuEntry_" plus the tool id, which is how the tests find
        // them without relying on their position.
        auto *entry = w.bar->menuPanel(NavMenu::allPdfTools)
                          ->findChild<TopbarMenuEntry *>(QStringLiteral("menuEntry_pdf_to_word"));
        QVERIFY(entry);
        QTest::mouseClick(entry, Qt::LeftButton);
        QCOMPARE(w.bar->openMenu(), std::nullopt);
        QVERIFY(!w.bar->isPanelShown(NavMenu::allPdfTools));
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/pdf-to-word"));

        // Ids are matched with their case, so the upper-case form finds no tool and the location
        // from the click above stays.
        w.bar->onMenuItemTap(QStringLiteral("PDF_TO_WORD")); // unknown id: nothing happens
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/pdf-to-word"));
    }

    void homeClosesAndNavigates()
    {
        BarWindow w(1);
        appRouter().go(QStringLiteral("/pdf-to-word"));
        w.bar->toggleMenu(NavMenu::converter);
        QTest::mouseClick(w.bar->navButton(0), Qt::LeftButton);
        QCOMPARE(w.bar->openMenu(), std::nullopt);
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/"));

        // Moves away from "/" first; otherwise the check after the click on the icon would pass on
        // the location left by the home button.
        appRouter().go(QStringLiteral("/blog"));
        QTest::mouseClick(w.bar->brandIcon(), Qt::LeftButton);
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/"));
    }

    void tabWalksTheBarInVisualOrder_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("expected");
        // The expected names are in the order of Tab presses. Their number also sets how many
        // times the test presses Tab, so a stop added to the bar has to be added here.
        QTest::newRow("wide") << 1440 << QStringList{"brandIcon",  "navButton0", "navButton1",
                                                     "navButton2", "navButton3", "searchButton"};
        QTest::newRow("narrow") << 800 << QStringList{"brandIcon", "compactMenuButton"};
    }
    void tabWalksTheBarInVisualOrder()
    {
        QFETCH(int, width);
        QFETCH(QStringList, expected);
        BarWindow w(0, width);
        // Keyboard focus needs an active window. A platform that can't give one leads to a skip,
        // not a failure.
        if (!activateForKeyboard(w.window.get()))
            QSKIP("the platform cannot activate windows");
        QList<QWidget *> reached;
        // The callback turns each focused widget into a name for the comparison and also keeps the
        // widget for the position checks. Focus may be null, which is recorded as "-".
        const QStringList seen = tabThrough(w.window.get(), int(expected.size()), [&reached](QWidget *focus) {
            reached << focus;
            return focus ? focus->objectName() : QStringLiteral("-");
        });
        // Starting at -1 lets the first widget sit at x = 0. The comparison is strict, so two
        // stops at the same x fail as well.
        int lastX = -1;
        for (QWidget *focus : reached) {
            QVERIFY(focus);
            const int x = focus->mapTo(w.window.get(), QPoint(0, 0)).x();
            QVERIFY2(x > lastX, qPrintable(seen.join(", "))); // left to right
            lastX = x;
            QVERIFY2(!focus->accessibleName().isEmpty(), qPrintable(focus->objectName()));
        }
        // The names are compared last, so a wrong order on screen is reported first, with the full
        // list of stops as its message.
        QCOMPARE(seen, expected);
    }

    // Enter opens a menu at its first entry, arrows move, Enter picks,
    // Escape closes and gives the focus back to the menu's button.
    void keyboardDrivesAMenu()
    {
        BarWindow w(0, 1440);
        QApplication::setActiveWindow(w.window.get());
        if (!QTest::qWaitForWindowActive(w.window.get()))
            QSKIP("the platform cannot activate windows");
        QAbstractButton *converter = w.bar->menuButton(NavMenu::converter);
        converter->setFocus(Qt::TabFocusReason);
        QTest::keyClick(converter, Qt::Key_Return);
        QCOMPARE(w.bar->openMenu(), NavMenu::converter);
        // The indices used below count on findChildren returning the entries in the same order as
        // the arrow keys walk them.
        const QList<TopbarMenuEntry *> entries =
            w.bar->menuPanel(NavMenu::converter)->findChildren<TopbarMenuEntry *>();
        QCOMPARE(QApplication::focusWidget(), entries.at(0));
        // The focus widget is asked for again before each key, because each arrow moves the focus.
        // From entry 0, two presses of Down reach entry 2, and Up then returns to entry 1.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), entries.at(2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), entries.at(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(w.bar->openMenu(), std::nullopt);
        QVERIFY(!w.bar->isPanelShown(NavMenu::converter));
        // The focus has to return to the button, or the next key press would go to a hidden entry
        // or to nothing.
        QCOMPARE(QApplication::focusWidget(), converter);

        // Space opens too; Enter on an entry opens its page.
        appRouter().go(QStringLiteral("/pricing"));
        QTest::keyClick(converter, Qt::Key_Space);
        QCOMPARE(w.bar->openMenu(), NavMenu::converter);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.bar->openMenu(), std::nullopt);
        // The list was collected at the first opening and is used again here, so the panel has to
        // keep its entry widgets when it closes and reopens.
        QCOMPARE(entries.at(0)->toolId(), QStringLiteral("img_to_pdf"));
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/image-to-pdf"));
    }

    void escapeClosesAMenuOpenedWithThePointer()
    {
        BarWindow w(0, 1440);
        QTest::mouseClick(w.bar->menuButton(NavMenu::allPdfTools), Qt::LeftButton);
        QVERIFY(w.bar->isPanelShown(NavMenu::allPdfTools));
        // After a pointer click there may be no focus widget at all. The key then goes to the
        // window, and Escape has to close the menu either way.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.window.get(), Qt::Key_Escape);
        QCOMPARE(w.bar->openMenu(), std::nullopt);
        QVERIFY(!w.bar->isPanelShown(NavMenu::allPdfTools));
    }

    // Below 980 px the menu button holds every menu and the search.
    void compactMenuOpensNavigatesAndCloses()
    {
        BarWindow w(0, 800);
        QAbstractButton *button = w.bar->compactMenuButton();
        QVERIFY(button->isVisible());
        // The point one width to the right of the button's left edge must fall at 782, which is
        // the 18 pixel margin that narrow bars have in widthSteps.
        QCOMPARE(button->mapTo(w.window.get(), QPoint(button->width(), 0)).x(), 800 - 18);
        TopbarCompactMenu *panel = w.bar->compactMenu();

        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(w.bar->openMenu(), NavMenu::compact);
        QVERIFY(panel->isVisible());
        // The panel's geometry includes a margin for its shadow. The left and right margins are
        // taken off, since the shadow may run past the window's sides, but top and bottom are
        // checked in full.
        QVERIFY(w.window->rect().contains(
            panel->geometry().adjusted(TopbarMenuPanels::shadowMargin, 0, -TopbarMenuPanels::shadowMargin, 0)));
        // Every tool of the three menus is there.
        for (const ToolCategory &group : Content::converterCategories())
            for (const ToolEntry &entry : group.entries)
                QVERIFY(panel->findChild<TopbarMenuEntry *>(QStringLiteral("menuEntry_") + entry.id()));
        for (const ToolEntry &entry : Content::editSignTools())
            QVERIFY(panel->findChild<TopbarMenuEntry *>(QStringLiteral("menuEntry_") + entry.id()));

        appRouter().go(QStringLiteral("/pricing"));
        QTest::mouseClick(panel->findChild<TopbarMenuEntry *>(QStringLiteral("menuEntry_pdf_to_word")), Qt::LeftButton);
        QCOMPARE(w.bar->openMenu(), std::nullopt);
        QVERIFY(!panel->isVisible());
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/pdf-to-word"));

        QTest::mouseClick(button, Qt::LeftButton);
        // mouseClick sends the event straight to the body, at its centre, even if the open panel
        // covers that point.
        QTest::mouseClick(w.body, Qt::LeftButton); // outside
        QCOMPARE(w.bar->openMenu(), std::nullopt);

        QTest::mouseClick(button, Qt::LeftButton);
        // Escape must work from inside the search field too, where the field receives the key
        // first.
        QTest::keyClick(panel->searchField(), Qt::Key_Escape);
        QCOMPARE(w.bar->openMenu(), std::nullopt);

        // From the keyboard: the field first, then Arrow Down walks the entries.
        if (activateForKeyboard(w.window.get())) {
            // An if is used here instead of a skip, so the pointer checks after this block still
            // run on platforms that can't activate windows.
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), panel->searchField());
            QTest::keyClick(panel->searchField(), Qt::Key_Down);
            // The home button comes between the search field and the first tool entry in the Down
            // order.
            QCOMPARE(QApplication::focusWidget(), panel->homeButton());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QVERIFY(qobject_cast<TopbarMenuEntry *>(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QCOMPARE(w.bar->openMenu(), std::nullopt);
            QCOMPARE(QApplication::focusWidget(), button);
        }

        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(panel->homeButton(), Qt::LeftButton);
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/"));
        QCOMPARE(w.bar->openMenu(), std::nullopt);

        // The search inside: Enter opens the best result.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(panel->searchField()->text().isEmpty());
        QTest::keyClicks(panel->searchField(), QStringLiteral("sign"));
        // No entry is highlighted beforehand: Enter in this field opens the top result directly,
        // while the search box of the wide bar needs a highlight first.
        QTest::keyClick(panel->searchField(), Qt::Key_Return);
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/pdf-sign"));
        QCOMPARE(w.bar->openMenu(), std::nullopt);

        // Widening the window past 980 px puts the menus back and closes it.
        QTest::mouseClick(button, Qt::LeftButton);
        // The change from 800 to 1200 crosses the 980 step while the compact menu is open. The bar
        // reacts to the resize event, so events are processed before the checks.
        w.window->resize(1200, 800);
        QCoreApplication::processEvents();
        QCOMPARE(w.bar->openMenu(), std::nullopt);
        QVERIFY(!button->isVisible());
    }

    void searchFieldNeverCoversAMenu_data()
    {
        QTest::addColumn<int>("width");
        // The widths start at 980, the narrowest bar that shows the search box, where the field
        // has the least room beside the menu buttons.
        for (int width : {980, 1100, 1280, 1440, 1600, 1920})
            QTest::newRow(qPrintable(QString::number(width))) << width;
    }
    void searchFieldNeverCoversAMenu()
    {
        QFETCH(int, width);
        BarWindow w(0, width);
        TopbarSearchbox *search = w.bar->searchbox();
        search->expand();
        QCoreApplication::processEvents();
        QWidget *field = search->fieldOverlay();
        QVERIFY(field && field->isVisible());
        // The field may shrink below its full width in a narrow bar, but never below the slot the
        // collapsed box takes.
        QVERIFY(field->width() >= TopbarSearchbox::slotWidth);
        for (int i = 0; i < 4; ++i) {
            QWidget *button = w.bar->navButton(i);
            // The button's position is mapped to the window because the field lies over the bar
            // and its geometry is compared in window coordinates.
            const QRect buttonRect(button->mapTo(w.window.get(), QPoint(0, 0)), button->size());
            QVERIFY2(!buttonRect.intersects(field->geometry()),
                     qPrintable(QStringLiteral("%1 under the field").arg(button->objectName())));
            QVERIFY(w.window->rect().contains(buttonRect));
        }
        if (width >= 1440) // room enough: the full field
            QCOMPARE(field->width(), TopbarSearchbox::fieldWidth);
        search->collapse();
        // Collapsing takes some time, so the state is polled. Only then has the box gone back to
        // its slot width.
        QTRY_VERIFY(!search->isExpanded());
        QCOMPARE(search->width(), TopbarSearchbox::slotWidth);
    }

    // The 720 px panel is centred under "All PDF Tools", which sits near the
    // right edge of a narrow bar: the panel's card must still fit the window.
    void panelsStayInsideTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("menu");
        // The menu travels through the data table as an int, which needs no metatype declaration
        // for the enum; the test casts it back.
        for (int width : {980, 1000, 1100, 1280}) {
            for (NavMenu menu : {NavMenu::converter, NavMenu::editSign, NavMenu::allPdfTools})
                QTest::newRow(qPrintable(QStringLiteral("%1 menu %2").arg(width).arg(int(menu)))) << width << int(menu);
        }
    }
    void panelsStayInsideTheWindow()
    {
        QFETCH(int, width);
        QFETCH(int, menu);
        BarWindow w(0, width);
        w.bar->toggleMenu(NavMenu(menu));
        auto *panel = static_cast<CardFrame *>(w.bar->menuPanel(NavMenu(menu)));
        QVERIFY(panel->isVisible());
        // Moves the card from panel to window coordinates. Only the card has to fit: the shadow
        // around it may stick out.
        const QRect card = panel->cardRect().translated(panel->pos());
        QVERIFY2(w.window->rect().contains(card), qPrintable(QStringLiteral("card %1..%2 in a %3 px window")
                                                                 .arg(card.left())
                                                                 .arg(card.right())
                                                                 .arg(w.window->width())));
    }

    void panelFollowsItsButton()
    {
        BarWindow w(0, 1300);
        w.bar->toggleMenu(NavMenu::editSign);
        QWidget *button = w.bar->menuButton(NavMenu::editSign);
        auto *panel = static_cast<CardFrame *>(w.bar->menuPanel(NavMenu::editSign));
        // The anchor is the middle of the button's bottom edge, in window coordinates. It is
        // worked out again on each call, so the same checks serve before and after a resize. A
        // failing QCOMPARE returns from the lambda only, but is still recorded for the test.
        const auto check = [&] {
            const QPoint anchor = button->mapTo(w.window.get(), QPoint(button->width() / 2, button->height()));
            const QRect card = panel->cardRect().translated(panel->pos());
            QCOMPARE(card.width(), 230);
            QCOMPARE(card.top(), anchor.y() + 12);
            // One pixel is allowed for rounding: a card 230 wide that starts at 100 ends at 329,
            // and its integer centre is 214, not 215.
            QVERIFY(qAbs(card.center().x() - anchor.x()) <= 1);
        };
        check();
        // Going from 1300 to 1800 crosses the 1400 step and changes the row's margins, so a panel
        // that kept its old position would no longer match the button.
        w.window->resize(1800, 800);
        QCoreApplication::processEvents();
        check();
        // Narrower than 980 the button is gone, and so is its panel.
        w.window->resize(900, 800);
        QCoreApplication::processEvents();
        QVERIFY(!panel->isVisible());
    }
};

QTEST_MAIN(TstTopbar)
#include "tst_topbar.moc"
