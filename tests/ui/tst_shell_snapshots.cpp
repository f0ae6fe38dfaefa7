/*
 * Drives the contact page in a shown window with mouse and key events, compares where the opened
 * panels land with the controls they belong to, and saves pictures. open() builds the window and
 * returns it with a pointer to its scroll view, through which a test reaches the top bar, the
 * search box or the scroll bar. settle() waits for the layout to come to rest, while the QTRY
 * checks wait for a state such as an opened panel. The sidebar test has a bare window of its own
 * and changes the router's location.
 */
#include "app/paperlane_app.h"
#include "components/app_message_bar.h"
#include "components/app_sidebar.h"
#include "components/footer.h"
#include "components/sticky_topbar_scroll_view.h"
#include "components/topbar_searchbox.h"
#include "pages/contact_us/contact_us_page.h"
#include "router/app_router.h"
#include "support/snapshot.h"
#include "util/card_frame.h"
#include "util/topbar.h"
#include "util/topbar_compact_menu.h"
#include "util/topbar_nav_button.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Width-dependent blocks lay themselves out again over a few event-loop
// passes; settled once a pass leaves every widget where it was.
bool settle(QWidget *root)
{
    const auto geometries = [root] {
        QList<QRect> all{root->geometry()};
        for (const QWidget *child : root->findChildren<QWidget *>())
            all.append(child->geometry());
        return all;
    };
    // Starts empty, while a reading holds at least the root's rectangle, so the first pass cannot
    // match and two equal readings in a row are needed. If that does not happen in time,
    // qWaitFor() returns false.
    QList<QRect> previous;
    return QTest::qWaitFor([&] {
        // Delivers the queued layout requests before the reading; without it two equal readings
        // could be taken with a relayout still waiting.
        QCoreApplication::sendPostedEvents();
        QList<QRect> now = geometries();
        const bool same = now == previous;
        previous = std::move(now);
        return same;
    });
}

} // namespace

// Renders the shell at a desktop and a narrow width and checks where the
// floating panels land. Set PAPERLANE_SNAPSHOT_DIR to keep the pictures.
class TstShellSnapshots : public QObject
{
    Q_OBJECT

private:
    // The window owns its whole widget tree, page included, so page must not be used once window
    // is gone.
    struct Window {
        std::unique_ptr<QWidget> window;
        StickyTopbarScrollView *page = nullptr;
    };

    Window open(int width, int height = 900)
    {
        Window w;
        w.window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(w.window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        w.page = static_cast<StickyTopbarScrollView *>(makeContactUsPage());
        layout->addWidget(w.page);
        new AppMessageBar(w.window.get());
        w.window->resize(width, height);
        w.window->show();
        // QVERIFY expands to a bare return and cannot stand in a function that returns a value, so
        // a timeout here only warns and the test goes on.
        if (!QTest::qWaitForWindowExposed(w.window.get()) || !settle(w.window.get()))
            qWarning("the window did not settle");
        return w;
    }

    // A failing QVERIFY returns from save() alone: the test is marked as failed, but the caller's
    // remaining lines still run.
    void save(QWidget *window, const QString &name) { QVERIFY(saveSnapshot(window, name)); }

private slots:
    void initTestCase() { PaperlaneApp::applyTheme(*qApp); }

    void converterPanel_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1280") << 1280;
        QTest::newRow("1000") << 1000;
    }
    void converterPanel()
    {
        QFETCH(int, width);
        Window w = open(width);
        Topbar *bar = w.page->topbar();
        QTest::mouseClick(bar->menuButton(NavMenu::converter), Qt::LeftButton);
        QTRY_VERIFY(bar->isPanelShown(NavMenu::converter));
        QWidget *button = bar->menuButton(NavMenu::converter);
        QWidget *panel = bar->menuPanel(NavMenu::converter);
        const QPoint buttonBottomCentre = button->mapTo(w.window.get(), QPoint(button->width() / 2, button->height()));
        const auto *card = static_cast<CardFrame *>(panel);
        // cardRect() is relative to the panel and pos() to the panel's parent: a card at (20, 20)
        // in a panel at (300, 60) lies at (320, 80). This equals window coordinates as long as
        // that parent starts at the window's origin.
        const QRect cardInWindow = card->cardRect().translated(panel->pos());
        QCOMPARE(cardInWindow.top(), buttonBottomCentre.y() + Topbar::panelGap);
        // The two middles are rounded differently: a card 540 wide starting at 0 ends at 539 and
        // has its centre at 269, while 540 / 2 is 270. Hence one pixel of tolerance.
        QVERIFY(qAbs(cardInWindow.center().x() - buttonBottomCentre.x()) <= 1);
        QCOMPARE(cardInWindow.width(), 540);
        save(w.window.get(), QStringLiteral("topbar_converter_%1").arg(width));
    }

    // Every tool of the group is in its menus, and the panels still fit the window.
    void toolMenus_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("width");
        QTest::newRow("edit 1280") << int(NavMenu::editSign) << 1280;
        QTest::newRow("all 1280") << int(NavMenu::allPdfTools) << 1280;
    }
    void toolMenus()
    {
        QFETCH(int, menu);
        QFETCH(int, width);
        Window w = open(width);
        Topbar *bar = w.page->topbar();
        QTest::mouseClick(bar->menuButton(NavMenu(menu)), Qt::LeftButton);
        QTRY_VERIFY(bar->isPanelShown(NavMenu(menu)));
        QWidget *panel = bar->menuPanel(NavMenu(menu));
        const QRect cardInWindow = static_cast<CardFrame *>(panel)->cardRect().translated(panel->pos());
        // The window's rectangle is built from (0, 0) because geometry() would carry its screen
        // position. A card touching the edge still counts as inside.
        QVERIFY(QRect(QPoint(0, 0), w.window->size()).contains(cardInWindow));
        save(w.window.get(), QStringLiteral("topbar_menu%1_%2").arg(menu).arg(width));
    }

    void searchResults_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1280") << 1280;
        QTest::newRow("1440") << 1440;
    }
    void searchResults()
    {
        QFETCH(int, width);
        Window w = open(width);
        TopbarSearchbox *box = w.page->topbar()->searchbox();
        QTest::mouseClick(box->collapsedButton(), Qt::LeftButton);
        QVERIFY(box->field());
        box->field()->setText(QStringLiteral("word"));
        QTest::keyClick(box->field(), Qt::Key_Down);
        QTest::keyClick(box->field(), Qt::Key_Down);
        QWidget *field = box->fieldOverlay();
        QVERIFY(field);
        const auto *fade = qobject_cast<QGraphicsOpacityEffect *>(field->graphicsEffect());
        QVERIFY(fade);
        QTRY_COMPARE(fade->opacity(), 1.0);
        const QRect slot(box->mapTo(w.window.get(), QPoint(0, 0)), box->size());
        QCOMPARE(field->geometry().right(), slot.right());
        // The field fills its widened slot: as wide as the room beside the menus allows.
        QCOMPARE(field->width(), box->expandedWidth());
        QCOMPARE(slot.width(), box->expandedWidth());
        QCOMPARE(field->geometry().center().y(), slot.center().y());
        const auto *panel = static_cast<CardFrame *>(box->resultsPanel());
        const QRect card = panel->cardRect().translated(panel->pos());
        // bottomRight() is the last pixel inside the slot: with the slot's bottom at 49 the card
        // must start at 56, which leaves the six rows 50 to 55 free.
        QCOMPARE(card.topRight(), slot.bottomRight() + QPoint(0, 7));
        save(w.window.get(), QStringLiteral("search_word_%1").arg(width));
    }

    void compactMenu()
    {
        Window w = open(800);
        Topbar *bar = w.page->topbar();
        QTest::mouseClick(bar->compactMenuButton(), Qt::LeftButton);
        QTRY_VERIFY(bar->compactMenu()->isVisible());
        const QRect panel = bar->compactMenu()->cardRect().translated(bar->compactMenu()->pos());
        QVERIFY(w.window->rect().contains(panel));
        // Visible does not yet mean laid out, so the picture waits for the layout to rest.
        QVERIFY(settle(w.window.get()));
        save(w.window.get(), QStringLiteral("topbar_compact_800"));
    }

    void editorSidebar()
    {
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *sidebar = new AppSidebar(AppSidebarSection::edit);
        layout->addWidget(sidebar);
        // Takes the width the sidebar leaves over, so the 72 pixels checked below are the
        // sidebar's own and not the layout's share.
        layout->addStretch();
        window.resize(300, 400);
        window.show();
        QCOMPARE(sidebar->width(), 72);
        const QList<SidebarItem *> items = sidebar->items();
        QCOMPARE(items.size(), 2);
        QVERIFY(!items.at(0)->isSelected());
        QVERIFY(items.at(1)->isSelected());
        appRouter().go(QStringLiteral("/edit"));
        QTest::mouseClick(items.at(1), Qt::LeftButton); // the current section does nothing
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/edit"));
        QTest::mouseClick(items.at(0), Qt::LeftButton);
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/explore-all-tools"));
        save(&window, QStringLiteral("sidebar"));
    }

    void footerAndContact_data()
    {
        QTest::addColumn<int>("width");
        for (int width : {360, 600, 800, 1280, 1440, 1600, 1700, 1920})
            QTest::newRow(qPrintable(QString::number(width))) << width;
    }
    void footerAndContact()
    {
        QFETCH(int, width);
        Window w = open(width, 1000);
        save(w.window.get(), QStringLiteral("contact_top_%1").arg(width));
        QScrollBar *bar = w.page->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        // Both sides are evaluated again on each try: the button's reveal has to end at 1.0 if the
        // page wants it shown and at 0.0 if not.
        QTRY_COMPARE(w.page->scrollToTopButton()->reveal(), w.page->showScrollToTop() ? 1.0 : 0.0);
        QVERIFY(settle(w.window.get()));
        save(w.window.get(), QStringLiteral("contact_bottom_%1").arg(width));
        auto *footer = w.page->findChild<Footer *>();
        QVERIFY(footer);
        QCOMPARE(footer->width(), w.page->scrollArea()->viewport()->width());
        save(footer, QStringLiteral("footer_%1").arg(width));
        // The page's whole content, for reviewing the layout in one picture.
        save(w.page->content(), QStringLiteral("contact_full_%1").arg(width));
    }
};

// Supplies main() and the QApplication that initTestCase() themes. The .moc include after it is
// needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstShellSnapshots)
#include "tst_shell_snapshots.moc"
