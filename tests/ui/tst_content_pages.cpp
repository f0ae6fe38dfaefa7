/*
 * Opens the app's content pages in its real main window and checks what visitors can do there:
 * drop files, filter tools and articles, follow cards, and see animations start and stop. Window
 * and router are set up once and shared by the tests, so a test first calls go(), which sizes the
 * window, changes the route and hands back the current page. Sections are then looked up by type
 * below that page. A route change can destroy them, so pointers taken before it must be fetched
 * again. The expected counts depend on the app's own lists of tools and articles.
 */
#include "app/paperlane_app.h"
#include "components/dotted_border_container.h"
#include "components/file_pick_warning_scope.h"
#include "components/select_file_button.h"
#include "components/sticky_topbar_scroll_view.h"
#include "pages/blog/blog_page.h"
#include "pages/explore_all_tools/all_tools_section.h"
#include "pages/explore_all_tools/explore_all_tools_page.h"
#include "pages/explore_all_tools/explore_tools_hero_section.h"
#include "pages/global_section/article_card.h"
#include "pages/global_section/expert_advice_section.h"
#include "pages/global_section/feature_grid.h"
#include "pages/global_section/feedback_section.h"
#include "pages/global_section/tappable.h"
#include "pages/home/hero_section.h"
#include "pages/home/smart_pdf_banner_section.h"
#include "router/app_router.h"
#include "support/widget_events.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Gives the first descendant of type T, or null after a warning. Some callers use the result
// unchecked, so the warning is the hint to look for before a crash. The search goes by Qt's
// meta-object, so T needs its own Q_OBJECT.
template <typename T> T *find(QWidget *page)
{
    T *found = page->findChild<T *>();
    if (!found)
        qWarning("missing section");
    return found;
}

} // namespace

// The content pages inside the real window and router.
class TestContentPages : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // Holds the files to be dropped and is removed with the test object.
    QTemporaryDir m_files;

    AppRouter &router() { return appRouter(); }

    // The size is set before the route, so the new page is built at the width under test, and the
    // pending events are then run. The result is null when the route's page is not a
    // StickyTopbarScrollView.
    StickyTopbarScrollView *go(const QString &path, int width = 1280, int height = 900)
    {
        m_window->resize(width, height);
        router().go(path);
        QCoreApplication::processEvents();
        return qobject_cast<StickyTopbarScrollView *>(router().currentPage());
    }

    // Writes the file and returns its local URL, as a drop from a file manager would carry. A
    // failed or short write merely warns, and the URL is returned all the same.
    QUrl file(const QString &name, const QByteArray &bytes)
    {
        QFile f(m_files.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qWarning("cannot write %s", qPrintable(name));
        return QUrl::fromLocalFile(f.fileName());
    }

private slots:
    void initTestCase()
    {
        PaperlaneApp::applyTheme(*qApp);
        // The router knows its pages before the window is made from it. The unique_ptr then owns
        // that window for the rest of the run.
        PaperlaneApp::registerPages(router());
        m_window.reset(PaperlaneApp::createMainWindow(router()));
        m_window->show();
        QVERIFY(m_files.isValid());
    }

    void contentRoutesHaveTheirPages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("page");
        QTest::newRow("home") << "/"
                              << "homePage";
        QTest::newRow("explore") << "/explore-all-tools"
                                 << "exploreAllToolsPage";
        QTest::newRow("blog") << "/blog"
                              << "blogPage";
        QTest::newRow("pricing") << "/pricing"
                                 << "pricingPage";
    }
    void contentRoutesHaveTheirPages()
    {
        QFETCH(QString, path);
        StickyTopbarScrollView *page = go(path);
        QVERIFY(page);
        // QTEST fetches the "page" column by itself. The row's text has no variable of its own
        // here, because that name is taken by the widget.
        QTEST(page->objectName(), "page");

        // Everything clickable on the page shows the hand, and the page's own
        // controls can be reached from the keyboard.
        const QList<QAbstractButton *> buttons = page->content()->findChildren<QAbstractButton *>();
        // With no buttons found, the loop below would pass without having checked anything.
        QVERIFY(!buttons.isEmpty());
        for (QAbstractButton *button : buttons) {
            // A field's symbol is a decoration; the select button shows the
            // hand over its drawn face only, not over its whole box.
            if (!button->isEnabled() || !button->isVisibleTo(page) || qobject_cast<QLineEdit *>(button->parent())
                || qobject_cast<SelectFileButton *>(button))
                continue;
            // Class, text and accessible name together tell which button failed, as many may have
            // no text.
            const QByteArray what = QByteArray(button->metaObject()->className()) + ' ' + button->text().toUtf8() + ' '
                                    + button->accessibleName().toUtf8();
            QVERIFY2(button->cursor().shape() == Qt::PointingHandCursor, what.constData());
            // Keyboard reach is demanded of Tappable widgets; other buttons are checked for the
            // cursor alone.
            if (qobject_cast<Tappable *>(button))
                QVERIFY2(button->focusPolicy() & Qt::TabFocus, what.constData());
        }
    }

    void droppedPdfOpensTheEditorAndOtherFilesWarn()
    {
        StickyTopbarScrollView *page = go(QStringLiteral("/"));
        DottedBorderContainer *zone = find<UploadPanel>(page)->dropZone();

        sendDrop(zone, {file(QStringLiteral("report.docx"), "PK\x03\x04")});
        // The warning is an optional that stays empty until a file has been refused. The wait
        // allows for a drop that is handled after sendDrop() returns.
        QTRY_VERIFY(zone->warningNotifier()->warning().has_value());
        QCOMPARE(*zone->warningNotifier()->warning(),
                 QStringLiteral("Invalid file type (.docx). Please select a PDF file (.pdf)."));
        // A refused file must leave the visitor on the home page.
        QCOMPARE(router().currentLocation(), QStringLiteral("/"));

        sendDrop(zone, {file(QStringLiteral("Quarterly.pdf"), "%PDF-1.4 sample")});
        QTRY_COMPARE(router().currentLocation(), QStringLiteral("/edit"));
        // The editor page publishes the name of its file as a property, so the test needs no
        // knowledge of the page's class.
        QCOMPARE(router().currentPage()->property("sessionFileName").toString(), QStringLiteral("Quarterly.pdf"));
    }

    void leavingThePageStopsEverythingItStarted()
    {
        StickyTopbarScrollView *page = go(QStringLiteral("/"));
        QScrollArea *scroll = page->scrollArea();
        // QPointer turns null when its widget is destroyed. That is how the last line of this test
        // can tell that the old page is gone.
        QPointer<FeatureGrid> grid = find<FeatureGrid>(page);
        QPointer<FeedbackSection> feedback = find<FeedbackSection>(page);
        QPointer<SmartPdfBannerSection> banner = find<SmartPdfBannerSection>(page);
        QPointer<ExpertAdviceSection> expert = find<ExpertAdviceSection>(page);
        QVERIFY(grid && feedback && banner && expert);

        // At the top of the page none of them can be seen, so none of them runs.
        QVERIFY(!grid->isAnimating());
        QVERIFY(!feedback->autoPlayTimer().isActive());
        QVERIFY(!banner->strip(0)->isMoving());
        QVERIFY(!expert->autoPlayTimer().isActive());

        // Each starts when scrolled into view.
        scroll->ensureWidgetVisible(grid, 0, 0);
        QTRY_VERIFY(grid->isAnimating());
        // Scrolls to the pager itself and not to the section around it, so the moving part is
        // certain to be in view. The strips below are treated the same way.
        scroll->ensureWidgetVisible(feedback->pager(), 0, 0);
        QTRY_VERIFY(feedback->autoPlayTimer().isActive());
        scroll->ensureWidgetVisible(banner->strip(1), 0, 0);
        QTRY_VERIFY(banner->strip(1)->isMoving());
        QTRY_VERIFY(banner->isRevealed());
        scroll->ensureWidgetVisible(expert->strip(), 0, 0);
        QTRY_VERIFY(expert->autoPlayTimer().isActive());
        QVERIFY(!feedback->autoPlayTimer().isActive()); // scrolled away again

        // Replaced by another page: everything stops at once, then the page goes.
        router().goNamed(QStringLiteral("blog"));
        // No events run between the route change and these checks, so the animations must stop
        // during the change itself. The old widgets must still exist here, or the QPointers would
        // already be null.
        QVERIFY(!grid->isAnimating());
        QVERIFY(!feedback->autoPlayTimer().isActive());
        QVERIFY(!banner->strip(0)->isMoving() && !banner->strip(1)->isMoving());
        QVERIFY(!expert->autoPlayTimer().isActive());
        // Waiting runs the event loop, which gives the old page's deletion a chance to happen.
        QTRY_VERIFY(!grid && !feedback && !banner && !expert);
    }

    void exploreFiltersByQueryAndCategory()
    {
        StickyTopbarScrollView *page = go(QStringLiteral("/explore-all-tools"));
        auto *hero = find<ExploreToolsHeroSection>(page);
        auto *tools = find<AllToolsSection>(page);
        // The filter state is an object below the page. Hero and tool list are compared with it to
        // see that they agree.
        auto *state = page->findChild<ExploreAllTools *>();
        QVERIFY(hero && tools && state);
        QCOMPARE(tools->blockWidgets().size(), 4);

        QTest::keyClicks(hero->searchField(), QStringLiteral("word"));
        QCOMPARE(state->query(), QStringLiteral("word"));
        // Counts along the way: four blocks unfiltered, three for "word", none once the category
        // is added, and one when the query is cleared and the category stays.
        QCOMPARE(tools->blockWidgets().size(), 3);

        // The category narrows further and keeps the query.
        QTest::mouseClick(hero->categoryButtons().at(4), Qt::LeftButton); // "Edit & Organize"
        // The button's label and the enumerator differ in wording, so the index on the line above
        // is tied to this value by the check alone.
        QCOMPARE(state->category(), ToolsCategoryFilter::editSign);
        QVERIFY(hero->categoryButtons().at(4)->isSelected());
        QVERIFY(!hero->categoryButtons().at(0)->isSelected());
        QCOMPARE(tools->blockWidgets().size(), 0);

        hero->searchField()->clear();
        QCOMPARE(tools->blockWidgets().size(), 1);
        auto *edit = qobject_cast<EditSignSection *>(tools->blockWidgets().first());
        QVERIFY(edit);
        QCOMPARE(edit->cards().size(), 9);
    }

    // Nine cards in one row left "Compress PDF" on two lines at 1280 px: the
    // cards take as many rows as keep every label on one line, and no two meet.
    void editCardsKeepTheirLabelsOnOneLine_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rows");
        QTest::newRow("800") << 800 << 3;
        QTest::newRow("1280") << 1280 << 2;
        QTest::newRow("1920") << 1920 << 2;
    }
    void editCardsKeepTheirLabelsOnOneLine()
    {
        QFETCH(int, width);
        QFETCH(int, rows);
        StickyTopbarScrollView *page = go(QStringLiteral("/explore-all-tools"), width);
        auto *tools = find<AllToolsSection>(page);
        // Waits for a first layout, since row counts and label lines mean nothing at zero width.
        // With no filter set, the editing tools are the last block.
        QTRY_VERIFY(tools->blockWidgets().last()->width() > 0);
        const auto *edit = qobject_cast<EditSignSection *>(tools->blockWidgets().last());
        QVERIFY(edit && !edit->isScrolling());
        QCOMPARE(edit->rowCount(), rows);
        QList<QRect> visible;
        for (const EditSignCard *card : edit->cards()) {
            QCOMPARE(card->labelLineCount(), 1);
            // A card reaches 14 px beyond its drawn face on each side. A card 128 px wide thus has
            // a face of 100 px starting at 14, and it is the faces that must not meet.
            const QRect box(card->mapTo(edit, QPoint(14, 14)), card->size() - QSize(28, 28));
            QVERIFY2(edit->rect().contains(box), qPrintable(card->entry().label()));
            for (const QRect &other : std::as_const(visible))
                QVERIFY2(!other.intersects(box), qPrintable(card->entry().label()));
            visible << box;
        }
    }

    void editCardsScrollSidewaysOnNarrowWindows()
    {
        StickyTopbarScrollView *page = go(QStringLiteral("/explore-all-tools"), 500);
        auto *tools = find<AllToolsSection>(page);
        // The block is looked up anew at each attempt, so a list rebuilt by the resize cannot
        // leave a stale pointer.
        QTRY_VERIFY(qobject_cast<EditSignSection *>(tools->blockWidgets().last())->isScrolling());
        const auto *edit = qobject_cast<EditSignSection *>(tools->blockWidgets().last());
        // The fixed narrow width applies to the drawn face, so the 14 px on both sides come off
        // first.
        QCOMPARE(edit->cards().first()->width() - 2 * 14, EditSignSection::narrowCardWidth);
    }

    // The blog finds every article the home page's carousel shows, and a
    // card opens the tool it is about (all tools while that tool is missing).
    void blogFindsTheCarouselAndCardsOpenTheirTool()
    {
        StickyTopbarScrollView *page = go(QStringLiteral("/blog"), 1280);
        auto *blog = find<BlogContentSection>(page);
        for (const ArticleCardInfo &card : MarketingContent::expertAdviceCards()) {
            // A title may hold a line break. For "First\nSecond" the query is "First", while the
            // comparison below still uses the whole title.
            const QString firstLine = card.title.section(u'\n', 0, 0);
            blog->setQuery(firstLine);
            QStringList found;
            for (const ArticleCardInfo &post : blog->filteredPosts())
                found << post.title;
            QVERIFY2(found.contains(card.title), qPrintable(firstLine));
        }

        blog->setQuery(QStringLiteral("jpg"));
        QCOMPARE(blog->grid()->cards().size(), 1);
        ArticleCard *card = blog->grid()->cards().first();
        // The click changes the route, so neither the card nor the blog section may be used after
        // this line.
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        QCOMPARE(router().currentLocation(), QStringLiteral("/jpg-to-pdf"));

        go(QStringLiteral("/blog"), 1280);
        // Fetched again from the page now shown; the earlier pointer belonged to the page that was
        // left.
        blog = find<BlogContentSection>(router().currentPage());
        blog->setQuery(QStringLiteral("merge"));
        QCOMPARE(blog->grid()->cards().size(), 1);
        card = blog->grid()->cards().first();
        // Enter on a card must do the same as a click.
        QTest::keyClick(card, Qt::Key_Return);
        QCOMPARE(router().currentLocation(), QStringLiteral("/merge-pdf"));
    }

    void blogFiltersAndLaysOut()
    {
        StickyTopbarScrollView *page = go(QStringLiteral("/blog"), 1280);
        auto *blog = find<BlogContentSection>(page);
        QVERIFY(blog->isSideBySide());
        QCOMPARE(blog->grid()->cards().size(), MarketingContent::blogPosts().size());
        // With the window 900 px high this asks for at least 900 - 68 - 1 = 831 px, however short
        // the list of posts is.
        QVERIFY(blog->height() >= m_window->height() - 68 - 1);

        QTest::mouseClick(blog->sidebar()->typeOptions().at(3), Qt::LeftButton); // "News"
        QCOMPARE(blog->type(), BlogTypeFilter::news);
        QVERIFY(blog->sidebar()->typeOptions().at(3)->isTicked());
        QVERIFY(!blog->sidebar()->typeOptions().at(0)->isTicked());
        QCOMPARE(blog->grid()->cards().size(), 1);

        // The type filter is still on "News" here, and no post matches both. The grid then has to
        // say so instead of staying blank.
        QTest::keyClicks(blog->sidebar()->searchField(), QStringLiteral("zzz"));
        QVERIFY(blog->grid()->showsEmptyMessage());

        // 800 px of content: the card above a two-column grid; 600 px: one column.
        blog->sidebar()->searchField()->clear();
        // The window becomes 800 + 36 + 10 = 846 px wide. Going through the route again may
        // replace the page, so the section is looked up once more.
        go(QStringLiteral("/blog"), 800 + 2 * 18 + 10);
        blog = find<BlogContentSection>(router().currentPage());
        QTRY_VERIFY(!blog->isSideBySide());
        QCOMPARE(blog->grid()->columnsFor(blog->grid()->width()), 2);
        // Resized directly, without go(), so the page already on screen has to change its columns
        // by itself: 600 + 36 + 10 = 646 px.
        m_window->resize(600 + 2 * 18 + 10, 900);
        QTRY_COMPARE(blog->grid()->columnsFor(blog->grid()->width()), 1);
    }
};

QTEST_MAIN(TestContentPages)
#include "tst_content_pages.moc"
