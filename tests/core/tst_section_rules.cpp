/*
 * Pins the arithmetic behind the marketing sections: columns and steps by width, testimonial
 * pages, carousel scrolling, the moving picture strip and the FAQ toggle. The functions under test
 * take plain numbers and return plain values, so the tests create no widget and need no event
 * loop. The width rows sit on both sides of each threshold, so moving a limit by one pixel fails a
 * row.
 */
#include "core/section_rules.h"

#include <QtTest>

Q_DECLARE_METATYPE(LayoutStep)

// The size rules of the marketing sections, at their band edges.
class TestSectionRules : public QObject
{
    Q_OBJECT

private slots:
    void widthSteps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<LayoutStep>("step");
        QTest::addColumn<int>("toolColumns");
        QTest::addColumn<int>("featureColumns");
        QTest::addColumn<int>("cardsPerPage");
        QTest::newRow("500") << 500 << LayoutStep::narrow << 2 << 1 << 1;
        QTest::newRow("639") << 639 << LayoutStep::narrow << 2 << 1 << 1;
        // Two sets of limits are interleaved in these rows: the grids gain columns at 640 and
        // 1000, while the layout step changes at 980 and 1400. The cards per page go from one to
        // two at 980.
        QTest::newRow("640") << 640 << LayoutStep::narrow << 3 << 2 << 1;
        QTest::newRow("800") << 800 << LayoutStep::narrow << 3 << 2 << 1;
        QTest::newRow("979") << 979 << LayoutStep::narrow << 3 << 2 << 1;
        QTest::newRow("980") << 980 << LayoutStep::medium << 3 << 2 << 2;
        QTest::newRow("999") << 999 << LayoutStep::medium << 3 << 2 << 2;
        QTest::newRow("1000") << 1000 << LayoutStep::medium << 4 << 3 << 2;
        QTest::newRow("1399") << 1399 << LayoutStep::medium << 4 << 3 << 2;
        QTest::newRow("1400") << 1400 << LayoutStep::wide << 4 << 3 << 2;
    }
    void widthSteps()
    {
        QFETCH(int, width);
        QFETCH(LayoutStep, step);
        QCOMPARE(layoutStepFor(width), step);
        QTEST(toolsGridColumns(width), "toolColumns");
        QTEST(featureGridColumns(width), "featureColumns");
        QTEST(FeedbackPaging::cardsPerPage(width), "cardsPerPage");
    }

    void feedbackPaging()
    {
        // Five testimonials: three pages of two (the last half empty), or five of one.
        QCOMPARE(FeedbackPaging::pageCount(5, 2), 3);
        QCOMPARE(FeedbackPaging::pageCount(5, 1), 5);
        QCOMPARE(FeedbackPaging::pageCount(0, 2), 0);
        // The range is half-open: page 2 with two cards starts at 4 and would end at 6, but is cut
        // to the 5 items.
        QCOMPARE(FeedbackPaging::pageRange(2, 2, 5), std::make_pair(4, 5));
        QCOMPARE(FeedbackPaging::pageRange(1, 2, 5), std::make_pair(2, 4));
        // A new paging keeps the page where it still exists, else takes the last.
        QCOMPARE(FeedbackPaging::keepPage(2, 5), 2);
        // Page 4 is gone when three pages remain, so the last index, 2, is taken. With no pages
        // the result is 0 and not -1.
        QCOMPARE(FeedbackPaging::keepPage(4, 3), 2);
        QCOMPARE(FeedbackPaging::keepPage(3, 0), 0);
        // Auto-play wraps from the last page to the first.
        QCOMPARE(FeedbackPaging::nextAutoPage(0, 3), 1);
        QCOMPARE(FeedbackPaging::nextAutoPage(2, 3), 0);
    }

    void expertCarousel()
    {
        const ExpertCarouselMetrics wide = ExpertCarouselMetrics::forWidth(1200);
        QVERIFY(wide.sideArrows);
        // With side arrows the viewport is 116 px less than the width; without them, as at 900
        // below, it is the full width.
        QCOMPARE(wide.viewport, 1084);
        QCOMPARE(wide.cardsPerView, 3);
        QCOMPARE(wide.step, 368.0);

        const ExpertCarouselMetrics narrow = ExpertCarouselMetrics::forWidth(900);
        QVERIFY(!narrow.sideArrows);
        QCOMPARE(narrow.viewport, 900);
        QCOMPARE(narrow.step, 920.0);

        QCOMPARE(ExpertCarouselMetrics::rowWidth(6), 2200);
        // Steps of 368 over a 1116 px range: 368, 736, 1104, then the end, then back to the start.
        const qreal max = 2200 - 1084;
        QCOMPARE(ExpertCarouselMetrics::autoAdvanceTarget(736, max, 368), 1104.0);
        QCOMPARE(ExpertCarouselMetrics::autoAdvanceTarget(1104, max, 368), max);
        // Half a pixel from the end counts as being there, so 0.4 short goes back to 0 instead of
        // creeping on by 0.4.
        QCOMPARE(ExpertCarouselMetrics::autoAdvanceTarget(max - 0.4, max, 368), 0.0);
        QVERIFY(!ExpertCarouselMetrics::canScrollBack(0.5));
        QVERIFY(ExpertCarouselMetrics::canScrollBack(0.6));
        QVERIFY(!ExpertCarouselMetrics::canScrollForward(max - 0.5, max));
        QVERIFY(ExpertCarouselMetrics::canScrollForward(max - 0.6, max));
        // Content narrower than the viewport: no room either way.
        QVERIFY(!ExpertCarouselMetrics::canScrollForward(0, 0));
    }

    void marquee_data()
    {
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<int>("decodeWidth");
        QTest::addColumn<int>("durationMs");
        // 240 × 6000 / 277 = 5198.6 px, decoded at the 4096 cap.
        QTest::newRow("wide, ratio 1") << 240.0 << 1.0 << 4096 << 94883;
        // The unclamped durations fit a travel of width + 20 at 55 px per second: at height 200
        // the width is 4332.1, and 4352.1 / 55 gives 79.130 s.
        QTest::newRow("medium") << 200.0 << 1.0 << 4096 << 79130;
        QTest::newRow("narrow") << 155.0 << 1.0 << 3357 << 61407;
        // The ratio doubles 3357 to about 6715, which is capped at 4096. The duration stays the
        // same, since it depends on the width alone.
        QTest::newRow("narrow, ratio 2") << 155.0 << 2.0 << 4096 << 61407;
        // The width is only about 433 px, so decoding is raised to 600, and some 8.2 s of travel
        // is raised to 20 s.
        QTest::newRow("tiny: floors") << 20.0 << 1.0 << 600 << 20000;
        QTest::newRow("huge: ceilings") << 400.0 << 1.0 << 4096 << 120000;
    }
    void marquee()
    {
        QFETCH(qreal, height);
        QFETCH(qreal, dpr);
        const qreal w = MarqueeMetrics::pictureWidth(height);
        QTEST(MarqueeMetrics::decodeWidth(w, dpr), "decodeWidth");
        QTEST(MarqueeMetrics::durationMs(w), "durationMs");
    }

    void marqueeMovesSeamlessly()
    {
        const qreal w = MarqueeMetrics::pictureWidth(200);
        QCOMPARE(MarqueeMetrics::offset(w, 0, false), 0.0);
        // One cycle moves by the picture and a further 20 px; the reverse direction covers the
        // same distance from the other end.
        QCOMPARE(MarqueeMetrics::offset(w, 1, false), -(w + 20));
        QCOMPARE(MarqueeMetrics::offset(w, 0, true), -(w + 20));
        QCOMPARE(MarqueeMetrics::offset(w, 1, true), 0.0);
        // A width of -20 leaves no distance to travel, and the result is 0 rather than the 20000
        // floor.
        QCOMPARE(MarqueeMetrics::durationMs(-20), 0);
    }

    void faqKeepsOneAnswerOpen()
    {
        // Choosing the answer that is already open closes it and leaves none open.
        QCOMPARE(faqToggle(0, 0), std::optional<int>());
        QCOMPARE(faqToggle(std::nullopt, 2), std::optional<int>(2));
        QCOMPARE(faqToggle(2, 4), std::optional<int>(4));
    }
};

QTEST_APPLESS_MAIN(TestSectionRules)
#include "tst_section_rules.moc"
