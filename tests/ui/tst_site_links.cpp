// Links of the site frame that lead somewhere particular: the FAQ links open
// the home page at its FAQ, the legal pages exist and say what happens to
// files, and the top bar marks only what the page is.

#include "app/paperlane_app.h"
#include "components/footer.h"
#include "components/footer_parts.h"
#include "components/sticky_topbar_scroll_view.h"
#include "data/site_routes.h"
#include "pages/global_section/faq_section.h"
#include "pages/legal/legal_page.h"
#include "router/app_router.h"
#include "util/topbar.h"

#include "support/keyboard_walk.h"
#include "support/url_recorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>

namespace {

// The router's page may be the frame itself or hold it as a descendant; null if there is no page
// or no frame in it. Fetch it again after a navigation, since that can replace the page.
StickyTopbarScrollView *currentFrame()
{
    QWidget *page = appRouter().currentPage();
    if (auto *frame = qobject_cast<StickyTopbarScrollView *>(page))
        return frame;
    return page ? page->findChild<StickyTopbarScrollView *>() : nullptr;
}

// Finds a link by its exact, case-sensitive text; the first match wins, and null means no footer
// or no such label. The frame itself must not be null.
QAbstractButton *footerLink(StickyTopbarScrollView *frame, const QString &label)
{
    // The footer's row lives in a scaled scene, outside the frame's children.
    auto *footer = frame->findChild<Footer *>();
    if (!footer)
        return nullptr;
    for (FooterLink *link : footer->scaledRow()->row()->findChildren<FooterLink *>()) {
        if (link->text() == label)
            return link;
    }
    return nullptr;
}

} // namespace

// One main window serves the whole run and the router keeps its location from test to test, so a
// test that looks at the current page has to navigate first.
class TestSiteLinks : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;

private slots:
    void initTestCase()
    {
        PaperlaneApp::applyTheme(*qApp);
        // The pages are registered before the window is built on the same router, so that a page
        // it opens can be found.
        PaperlaneApp::registerPages(appRouter());
        m_window.reset(PaperlaneApp::createMainWindow(appRouter()));
        m_window->resize(1280, 900);
        m_window->show();
    }

    void cleanupTestCase() { m_window.reset(); }

    void faqLinksOpenTheFaq_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("link"); // a footer label, or the contact page's button
        QTest::newRow("footer FAQ") << "/pricing"
                                    << "FAQ";
        QTest::newRow("footer About Us") << "/blog"
                                         << "About Us";
        QTest::newRow("contact questions") << "/contact-us"
                                           << "faqQuestionsButton";
    }

    void faqLinksOpenTheFaq()
    {
        QFETCH(QString, from);
        QFETCH(QString, link);
        appRouter().go(from);
        QTRY_VERIFY(currentFrame());
        // Kept to compare pointers after the click; the navigation may delete this frame, so it is
        // not dereferenced from then on.
        StickyTopbarScrollView *before = currentFrame();
        // A name ending in "Button" is looked up as an object name, anything else as a footer
        // label: "faqQuestionsButton" goes the first way, "About Us" the second.
        QAbstractButton *button = link.endsWith(QLatin1String("Button")) ? before->findChild<QAbstractButton *>(link)
                                                                         : footerLink(before, link);
        QVERIFY(button);
        button->click();
        // The location is the plain home route, so the jump to the FAQ can be seen only in the
        // scroll position.
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/"));

        StickyTopbarScrollView *home = currentFrame();
        QVERIFY(home && home != before);
        auto *faq = home->content()->findChild<FaqSection *>();
        QVERIFY(faq);
        // Laid out, the FAQ is at the top of the view, well below the page's top.
        QScrollBar *bar = home->scrollArea()->verticalScrollBar();
        // Has to come before the comparison with faq->y(): ahead of the first layout both values
        // could be 0 and match by accident.
        QTRY_VERIFY(bar->value() > 1000);
        QTRY_COMPARE(bar->value(), faq->y());
        const QRect shown = home->scrollArea()->viewport()->rect();
        const QPoint faqTop = faq->mapTo(home->scrollArea()->viewport(), QPoint(0, 0));
        QVERIFY(shown.contains(faqTop));
    }

    void plainHomeOpensAtTheTop()
    {
        // Leaves the home page first, as the test before may have ended there, so that the next
        // call is a real navigation.
        appRouter().go(QStringLiteral("/blog"));
        appRouter().go(QStringLiteral("/"));
        StickyTopbarScrollView *home = currentFrame();
        QVERIFY(home);
        // A fixed pause, because a QTRY check would pass at once on the starting value 0 and miss
        // a scroll that comes late.
        QTest::qWait(50);
        QCOMPARE(home->scrollArea()->verticalScrollBar()->value(), 0);
        QVERIFY(!home->anchor());
    }

    void legalPagesSayWhatHappensToFiles_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("mentions");
        QTest::newRow("privacy") << "privacy-policy"
                                 << "Privacy Policy" << QStringList{"never leave", "deleted", "mails it"};
        QTest::newRow("terms") << "terms-and-conditions"
                               << "Terms & Conditions" << QStringList{"warranty"};
    }

    void legalPagesSayWhatHappensToFiles()
    {
        QFETCH(QString, route);
        QFETCH(QString, title);
        QFETCH(QStringList, mentions);
        appRouter().goNamed(route);
        StickyTopbarScrollView *frame = currentFrame();
        QVERIFY(frame);
        auto *section = frame->findChild<LegalTextSection *>();
        QVERIFY(section);
        QCOMPARE(section->title()->text(), title);
        QStringList texts;
        for (QLabel *label : section->findChildren<QLabel *>())
            texts << label->text();
        // With one space between labels a phrase may also match across two neighbours. text()
        // returns markup as written, so a tag inside a phrase would break the match.
        const QString all = texts.join(u' ');
        for (const QString &mention : mentions)
            QVERIFY2(all.contains(mention), qPrintable(mention));
        QCOMPARE(frame->topbar()->activeIndex(), int(NavSection::None));
    }

    // Each social channel opens its own page in the system's browser.
    void socialLinksOpenTheirChannel()
    {
        // Has to exist before the first click, since its list is compared at the end with the
        // address of each link clicked, in the same order.
        UrlRecorder recorder({QStringLiteral("https")});
        FooterFollowUsSection section;
        QList<QUrl> expected;
        for (const FollowUsEntry &entry : FooterFollowUsSection::entries()) {
            FooterLink *link = nullptr;
            for (FooterLink *candidate : section.findChildren<FooterLink *>()) {
                if (candidate->text() == entry.label)
                    link = candidate;
            }
            QVERIFY(link);
            link->click();
            expected << QUrl(entry.url);
        }
        QCOMPARE(recorder.opened, expected);
        // A set drops duplicates, so the sizes agree only if the addresses all differ: five
        // entries with one shared address would give 4 against 5.
        QCOMPARE(QSet<QUrl>(expected.begin(), expected.end()).size(), expected.size());
    }

    void topBarMarksOnlyItsOwnSection_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("active");
        QTest::newRow("home") << "/" << int(NavSection::Home);
        // Runs after the home row, so a Home mark carried over from the page before would show up
        // here.
        QTest::newRow("blog") << "/blog" << int(NavSection::None);
        QTest::newRow("contact") << "/contact-us" << int(NavSection::None);
        QTest::newRow("a conversion") << "/pdf-to-word" << int(NavSection::Converter);
    }

    void topBarMarksOnlyItsOwnSection()
    {
        QFETCH(QString, route);
        QFETCH(int, active);
        appRouter().go(route);
        StickyTopbarScrollView *frame = currentFrame();
        QVERIFY(frame);
        QCOMPARE(frame->topbar()->activeIndex(), active);
    }

    // The logo's ring marks keyboard focus only: not the focus it takes when
    // a mouse navigation brings up a new page.
    void logoRingFollowsTheKeyboardOnly()
    {
        appRouter().go(QStringLiteral("/blog"));
        // Without an active window QApplication::focusWidget() is null, so the test is skipped
        // rather than failed.
        if (!activateForKeyboard(m_window.get()))
            QSKIP("the platform cannot activate windows");
        // Looks the logo up on each call, because the click on "Home" below replaces the page and
        // its logo.
        auto logoOf = [] { return currentFrame()->topbar()->findChild<QWidget *>(QStringLiteral("brandIcon")); };
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), logoOf());
        // Shows that the property does turn true for a Tab press; otherwise the checks for false
        // further down would prove nothing.
        QVERIFY(logoOf()->property("keyboardFocus").toBool());

        // A click on "Home" replaces the page; the new logo may take the
        // focus, but shows no ring.
        auto *homeButton = currentFrame()->topbar()->findChild<QWidget *>(QStringLiteral("navButton0"));
        QVERIFY(homeButton);
        QTest::mouseClick(homeButton, Qt::LeftButton);
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/"));
        QTest::qWait(20);
        QVERIFY(!logoOf()->property("keyboardFocus").toBool());
        for (Qt::FocusReason reason : {Qt::OtherFocusReason, Qt::MouseFocusReason, Qt::TabFocusReason}) {
            // setFocus() on a widget that already has the focus sends no new focus event, so
            // without clearing it first the reason would go untested.
            logoOf()->clearFocus();
            logoOf()->setFocus(reason); // after a click, whatever reason the focus comes with
            QVERIFY2(!logoOf()->property("keyboardFocus").toBool(), qPrintable(QString::number(reason)));
        }
    }
};

QTEST_MAIN(TestSiteLinks)
#include "tst_site_links.moc"
