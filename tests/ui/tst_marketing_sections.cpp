/*
 * Puts home page and marketing sections into real windows and checks how they page, scroll, time
 * themselves and lay out at chosen widths. Most tests get their window from show(), which waits
 * until it is exposed, then drive the section by clicks, by resizing the window or by calling
 * autoAdvance() instead of waiting for the timer. Animated or laid-out values are polled with QTRY
 * macros, since they settle only while events run. The marquee test builds its own window for two
 * banners and swaps the Qt message handler while they load.
 */
#include "app/paperlane_app.h"
#include "data/content.h"
#include "pages/global_section/circle_arrow.h"
#include "pages/global_section/expert_advice_section.h"
#include "pages/global_section/faq_section.h"
#include "pages/global_section/feedback_section.h"
#include "pages/global_section/tools_section.h"
#include "pages/home/hero_section.h"
#include "pages/home/smart_pdf_banner_section.h"
#include "router/app_router.h"

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// `section` alone in a shown window of the given size.
template <typename T> std::pair<std::unique_ptr<QWidget>, T *> show(T *section, int width, int height = 1400)
{
    // The window becomes the section's parent and owns it. The caller must keep the returned pair
    // alive while using the section pointer, which is why the tests bind both even where only the
    // section is named.
    auto window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(section);
    // The stretch takes the spare height, so the section keeps the height it asks for and is not
    // pulled down to the window's bottom edge.
    layout->addStretch(1);
    window->resize(width, height);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    // Handles the events still queued after exposure, so that callers can read geometry straight
    // away.
    QCoreApplication::processEvents();
    return {std::move(window), section};
}

void clickArrow(CircleArrow *arrow)
{
    // Aims at the drawn circle, because the widget is larger than the circle by its glow margin.
    QTest::mouseClick(arrow, Qt::LeftButton, {}, arrow->circleRect().center());
}

// Lives at namespace scope because a Qt message handler is a plain function and cannot capture a
// local list.
QStringList bannerFailures;

void recordBannerFailures(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // Keeps only the banner failures. Other messages are dropped while this handler is installed,
    // as nothing is passed on to the previous one.
    if (message.startsWith(QLatin1String("SmartPdfBannerSection: failed to load banner: ")))
        bannerFailures.append(message);
}

} // namespace

class TestMarketingSections : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PaperlaneApp::applyTheme(*qApp); }

    void feedbackPagesFollowTheWidth()
    {
        auto [window, section] = show(new FeedbackSection, 1200);
        // Five testimonials at two a page make three pages, the last one half full.
        QCOMPARE(section->cardsPerPage(), 2);
        QCOMPARE(section->pageCount(), 3);
        QCOMPARE(section->indicators()->count(), 3);
        QVERIFY(!section->backArrow()->isEnabled());
        QVERIFY(section->forwardArrow()->isEnabled());

        section->goToPage(2, section->pageCount());
        QTRY_COMPARE(section->currentPage(), 2);
        QVERIFY(!section->forwardArrow()->isEnabled());
        // The last page holds the fifth testimonial on its left half only.
        FeedbackPager *pager = section->pager();
        const QRect last = pager->cards().last()->geometry();
        // The right edge may pass the middle by less than the card's overhang, so the overhang is
        // allowed for in the limit.
        QVERIFY(last.left() >= 0 && last.right() < pager->width() / 2 + FeedbackCard::overhang);

        // Narrower than 980 px: five pages of one card, still on the third page.
        window->resize(900, 1400);
        QTRY_COMPARE(section->pageCount(), 5);
        QCOMPARE(section->cardsPerPage(), 1);
        // The page index is kept across the change of layout: index 2 was the last of three pages
        // and is now the middle of five, so the forward arrow comes back to life.
        QCOMPARE(section->currentPage(), 2);
        QCOMPARE(section->indicators()->current(), 2);
        QVERIFY(section->forwardArrow()->isEnabled());
        QTRY_VERIFY(section->autoPlayTimer().isActive());
    }

    void feedbackAutoPlayRestartsAfterEveryPageChange()
    {
        auto [window, section] = show(new FeedbackSection, 1200);
        const QTimer &timer = section->autoPlayTimer();
        QTRY_VERIFY(timer.isActive());
        QCOMPARE(timer.interval(), 3000);

        // Let the running period age, then press the arrow: the next automatic
        // move is counted from the page change, not from the old period.
        // (Coarse timers may fire up to 5 % early or late, hence the margins.)
        QTRY_VERIFY_WITH_TIMEOUT(timer.remainingTime() < 2400, 3000);
        clickArrow(section->forwardArrow());
        QVERIFY(timer.remainingTime() > 2750);
        QTRY_COMPARE(section->currentPage(), 1);
        QVERIFY(timer.isActive());
        // The margin is wider here because the polling for the new page has itself used up some of
        // the period.
        QVERIFY(timer.remainingTime() > 2600);

        // Automatic moves go on to the last page, then back to the first.
        section->autoAdvance();
        QTRY_COMPARE(section->currentPage(), 2);
        section->autoAdvance();
        QTRY_COMPARE(section->currentPage(), 0);

        // Hidden, it stops.
        window->hide();
        // No polling here: the timer has to be stopped by the time hide() returns.
        QVERIFY(!timer.isActive());
    }

    void expertAdviceStepsThroughTheCards()
    {
        // A 1328 px section has 1200 px of content (64 px margins).
        auto [window, section] = show(new ExpertAdviceSection, 1328, 1200);
        QCOMPARE(section->contentWidth(), 1200);
        // On a wide section the arrows stand beside the strip, so it gets 1084 of the 1200 px; the
        // narrow test below sees it take the full content width.
        QCOMPARE(section->strip()->width(), 1084);
        // The step has no value until the cards have been laid out, so it must be awaited before
        // it is dereferenced.
        QTRY_VERIFY(section->scrollStep().has_value());
        QCOMPARE(*section->scrollStep(), 368.0);
        // The furthest offset is the width of the cards less the visible strip: 2200 - 1084 =
        // 1116.
        QCOMPARE(section->maxOffset(), 2200.0 - 1084);
        QVERIFY(!section->backArrow()->isEnabled());
        QVERIFY(section->forwardArrow()->isEnabled());
        QTRY_VERIFY(section->autoPlayTimer().isActive());

        clickArrow(section->forwardArrow());
        QTRY_COMPARE(section->offset(), 368.0);
        QTRY_VERIFY(section->backArrow()->isEnabled());
        QVERIFY(section->autoPlayTimer().remainingTime() > 2400);

        section->autoAdvance();
        QTRY_COMPARE(section->offset(), 736.0);
        section->autoAdvance();
        QTRY_COMPARE(section->offset(), 1104.0);
        // A fourth full step would reach 1472, past the limit, so the move from 1104 stops at
        // 1116, only 12 px on. The next advance starts from the end and wraps to 0.
        section->autoAdvance();
        QTRY_COMPARE(section->offset(), section->maxOffset());
        QTRY_VERIFY(!section->forwardArrow()->isEnabled());
        section->autoAdvance();
        QTRY_COMPARE(section->offset(), 0.0);
    }

    void expertAdviceWithRoomToSpareHasNoArrowsNorTimer()
    {
        // Two cards fit into the strip, so there is nothing to scroll and the offset range is
        // empty.
        const QList<ArticleCardInfo> two = MarketingContent::expertAdviceCards().mid(0, 2);
        auto [window, section] = show(new ExpertAdviceSection(nullptr, two), 1328, 1200);
        QTRY_VERIFY(section->scrollStep().has_value());
        // Lets pending layout work finish first, so that the zero range and the idle timer are the
        // settled state.
        QCoreApplication::processEvents();
        QCOMPARE(section->maxOffset(), 0.0);
        QVERIFY(!section->backArrow()->isEnabled());
        QVERIFY(!section->forwardArrow()->isEnabled());
        QVERIFY(!section->autoPlayTimer().isActive());
    }

    void expertAdviceArrowsGoBelowOnNarrowSections()
    {
        auto [window, section] = show(new ExpertAdviceSection, 900, 1200);
        // Brought into the section's coordinates, so that it can be compared with the arrows'
        // geometry.
        const QRect strip(section->strip()->mapTo(section, QPoint(0, 0)), section->strip()->size());
        QCOMPARE(strip.width(), section->contentWidth());
        const QRect back = section->backArrow()->geometry();
        const QRect forward = section->forwardArrow()->geometry();
        // QRect::bottom() is the last pixel inside, so 1 is added to get the edge; the gap from
        // there to the top of the circle is 22 px. The margin on the left side skips the glow
        // above the circle.
        QCOMPARE(back.top() + CircleArrow::margin, strip.bottom() + 1 + 22);
        // The circles (inside the widgets' glow margins) stand 18 px apart.
        QCOMPARE(forward.left() + CircleArrow::margin - (back.right() + 1 - CircleArrow::margin), 18);
    }

    void faqKeepsAtMostOneAnswerOpen()
    {
        auto [window, section] = show(new FaqSection, 1280);
        const QList<FaqItem *> items = section->items();
        QCOMPARE(items.size(), 8);
        QCOMPARE(section->openIndex(), std::optional<int>(0));
        QVERIFY(items.at(0)->isOpen());

        // A click on the open item closes it and leaves none open, so openIndex() becomes empty.
        // The index changes at once while the reveal runs down over time.
        QTest::mouseClick(items.at(0), Qt::LeftButton);
        QCOMPARE(section->openIndex(), std::optional<int>());
        QTRY_COMPARE(items.at(0)->reveal(), 0.0);

        // Opening the fifth item has to close the third without a click on it.
        QTest::mouseClick(items.at(2), Qt::LeftButton);
        QTest::mouseClick(items.at(4), Qt::LeftButton);
        QCOMPARE(section->openIndex(), std::optional<int>(4));
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(items.at(i)->isOpen(), i == 4);
        QTRY_COMPARE(items.at(4)->reveal(), 1.0);
        // Heights follow the reveal at the next layout, which a slow machine
        // runs a little later.
        QTRY_VERIFY(items.at(4)->height() > items.at(2)->height());
    }

    void toolsGridColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("800") << 800 << 3;
        QTest::newRow("1000") << 1000 << 4;
        QTest::newRow("600") << 600 << 2;
    }
    void toolsGridColumns()
    {
        QFETCH(int, width);
        auto [window, block] =
            show(new ToolsGridBlock(MarketingContent::convertToPdfBlock(), Content::convertToPdfCards()), width);
        // QTEST compares with the "columns" value of the current data row, so that column needs no
        // QFETCH.
        QTEST(block->columns(), "columns");
        const QRect card = block->cards().first()->geometry();
        // Cards keep a 200 to 147 shape at any of these widths; the tolerance absorbs the rounding
        // to whole pixels.
        QVERIFY(qAbs(card.width() / qreal(card.height()) - 200.0 / 147.0) < 0.02);

        // A card runs its tool's action.
        QTest::mouseClick(block->cards().first(), Qt::LeftButton);
        QCOMPARE(appRouter().currentState().name, QStringLiteral("image-to-pdf"));
    }

    void heroStandsSideBySideFrom980()
    {
        // One pixel below the switch: the panel has to start under the copy. The resize to 980
        // then crosses the boundary in the same widget.
        auto [window, hero] = show(new HeroSection, 979);
        QVERIFY(!hero->isSideBySide());
        QVERIFY(hero->uploadPanel()->geometry().top() > hero->copy()->geometry().bottom());

        window->resize(980, 1400);
        QTRY_VERIFY(hero->isSideBySide());
        QTRY_VERIFY(hero->height() >= 540);
        QCOMPARE(hero->uploadPanel()->size(), QSize(520, 355));

        // The second size step: the section grows to at least 620 px and the panel from 520 x 355
        // to 615 x 419.
        window->resize(1400, 1400);
        QTRY_VERIFY(hero->height() >= 620);
        QCOMPARE(hero->uploadPanel()->size(), QSize(615, 419));
    }

    void marqueeFailureIsLoggedOnceAndKeepsMoving()
    {
        bannerFailures.clear();
        // Installed before the banners exist, so that a failure reported as early as their
        // construction is caught too.
        const QtMessageHandler previous = qInstallMessageHandler(recordBannerFailures);
        auto window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        const QString missing = QStringLiteral("assets/images/no_such_banner.png");
        auto *first = new ScrollingMarqueeBanner(200, false, window.get(), missing);
        // Runs the other way but names the same missing picture, so both banners fail on one path.
        auto *second = new ScrollingMarqueeBanner(200, true, window.get(), missing);
        layout->addWidget(first);
        layout->addWidget(second);
        window->resize(1200, 500);
        window->show();
        QTRY_VERIFY(first->showsPlaceholder() && second->showsPlaceholder());
        // Gives a late second message the chance to arrive before the handler is taken out.
        QCoreApplication::processEvents();
        // Put back before the comparisons, because a failing QCOMPARE returns from the test at
        // once.
        qInstallMessageHandler(previous);
        // Two widgets show the placeholder, yet one message is recorded.
        QCOMPARE(bannerFailures.size(), 1);
        QVERIFY(first->isMoving());
        QCOMPARE(first->durationMs(), 79130);
    }
};

QTEST_MAIN(TestMarketingSections)
#include "tst_marketing_sections.moc"
