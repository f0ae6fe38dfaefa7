/*
 * Plain arithmetic that turns widths, counts and offsets into columns, pages, scroll steps and
 * animation times. Nothing here keeps state: callers hold the current page, offset or open answer
 * and pass it in to get the next one.
 */
#include "core/section_rules.h"

#include "core/app_colors.h"

#include <algorithm>
#include <cmath>

LayoutStep layoutStepFor(int width)
{
    if (width < AppBreakpoints::medium)
        return LayoutStep::narrow;
    return width < AppBreakpoints::wide ? LayoutStep::medium : LayoutStep::wide;
}

int toolsGridColumns(int width)
{
    if (width >= 1000)
        return 4;
    return width >= AppBreakpoints::compact ? 3 : 2;
}

int featureGridColumns(int width)
{
    if (width >= 1000)
        return 3;
    return width >= AppBreakpoints::compact ? 2 : 1;
}

int FeedbackPaging::cardsPerPage(int width)
{
    return width >= AppBreakpoints::medium ? 2 : 1;
}

int FeedbackPaging::pageCount(int items, int perPage)
{
    if (items <= 0 || perPage <= 0)
        return 0;
    // Rounds up: 5 items at 2 per page give (5 + 1) / 2 = 3 pages.
    return (items + perPage - 1) / perPage;
}

std::pair<int, int> FeedbackPaging::pageRange(int page, int perPage, int items)
{
    // Both ends are clamped to the list: with 5 items at 2 per page, page 2 is {4, 5} and page 9
    // is the empty range {5, 5}.
    const int first = std::clamp(page * perPage, 0, std::max(items, 0));
    return {first, std::min(first + perPage, std::max(items, 0))};
}

int FeedbackPaging::keepPage(int current, int pageCount)
{
    return current > pageCount - 1 ? std::max(pageCount - 1, 0) : std::max(current, 0);
}

int FeedbackPaging::nextAutoPage(int current, int pageCount)
{
    return current + 1 >= pageCount ? 0 : current + 1;
}

ExpertCarouselMetrics ExpertCarouselMetrics::forWidth(int availableWidth)
{
    ExpertCarouselMetrics m;
    m.sideArrows = availableWidth >= AppBreakpoints::medium;
    m.viewport = std::max(0, m.sideArrows ? availableWidth - 2 * (arrowSize + arrowGap) : availableWidth);
    m.cardsPerView = m.sideArrows ? 3 : 1;
    // One card's share of the viewport plus a gap, independent of cardWidth. At 1000 px the
    // viewport is 1000 - 2 * 58 = 884, and the step (884 - 40) / 3 + 20, about 301.3.
    m.step = qreal(m.viewport - (m.cardsPerView - 1) * cardGap) / m.cardsPerView + cardGap;
    return m;
}

int ExpertCarouselMetrics::rowWidth(int cards)
{
    return cards <= 0 ? 0 : cards * cardWidth + (cards - 1) * cardGap;
}

qreal ExpertCarouselMetrics::autoAdvanceTarget(qreal offset, qreal maxOffset, qreal step)
{
    if (std::abs(maxOffset - offset) <= 0.5)
        return 0;
    return std::clamp(offset + step, 0.0, std::max(maxOffset, 0.0));
}

qreal MarqueeMetrics::pictureWidth(qreal height)
{
    return height * pictureAspect;
}

int MarqueeMetrics::decodeWidth(qreal pictureWidth, qreal devicePixelRatio)
{
    return std::clamp(int(std::lround(pictureWidth * devicePixelRatio)), 600, 4096);
}

int MarqueeMetrics::durationMs(qreal pictureWidth)
{
    const qreal travel = pictureWidth + gap;
    // Written as a negation so that NaN ends here too.
    if (!(travel > 0))
        return 0;
    // The limits override the speed: travel below 1100 px still takes 20 s, and above 6600 px
    // still 120 s.
    return std::clamp(int(std::lround(travel / pixelsPerSecond * 1000.0)), 20000, 120000);
}

qreal MarqueeMetrics::offset(qreal pictureWidth, qreal t, bool reversed)
{
    const qreal travel = pictureWidth + gap;
    // Both directions cover one picture plus one gap; the reversed strip starts at -travel and
    // ends at 0.
    return reversed ? -travel * (1.0 - t) : -travel * t;
}

std::optional<int> faqToggle(std::optional<int> open, int index)
{
    // An empty optional never equals an index, so with nothing open the pressed answer opens.
    if (open == index)
        return std::nullopt;
    return index;
}
