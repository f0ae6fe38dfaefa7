#pragma once

#include <QtGlobal>

#include <optional>
#include <utility>

// The width steps of the marketing sections and the size rules that depend on
// them, kept apart from the views so that they can be checked without a window.
// A band includes its lower bound (980 is already medium, 1400 already wide).
enum class LayoutStep { narrow, medium, wide };

LayoutStep layoutStepFor(int width);

// One of three values by the step of `width`.
template <typename T> T byStep(LayoutStep step, T narrow, T medium, T wide)
{
    switch (step) {
    case LayoutStep::narrow:
        return narrow;
    case LayoutStep::medium:
        return medium;
    case LayoutStep::wide:
        break;
    }
    return wide;
}

// Columns of the picture grids of tools: 4 from 1000 px, 3 from 640 px, else 2.
int toolsGridColumns(int width);
// Columns of the feature card grids: 3 from 1000 px, 2 from 640 px, else 1.
int featureGridColumns(int width);

// The testimonial carousel: pages of one or two cards.
struct FeedbackPaging {
    // Two cards per page from 980 px, one below.
    static int cardsPerPage(int width);
    static int pageCount(int items, int perPage);
    // First item and one past the last item of `page`.
    static std::pair<int, int> pageRange(int page, int perPage, int items);
    // The current page once the count changed: kept, or the last page when it
    // is beyond the end (0 when there are none).
    static int keepPage(int current, int pageCount);
    // Where auto-play goes next: the following page, or the first after the last.
    static int nextAutoPage(int current, int pageCount);
};

// The expert advice carousel: a viewport over six fixed-width cards.
struct ExpertCarouselMetrics {
    static constexpr int cardWidth = 350;
    static constexpr int cardGap = 20;
    static constexpr int arrowSize = 44;
    static constexpr int arrowGap = 14;

    bool sideArrows = false; // arrows beside the viewport (from 980 px) or below it
    int viewport = 0;        // viewport width
    int cardsPerView = 1;    // how many cards' worth one step is computed from
    qreal step = 0;          // distance of one arrow press

    static ExpertCarouselMetrics forWidth(int availableWidth);
    // Width of a row of `cards` cards.
    static int rowWidth(int cards);
    // Where one automatic step goes from `offset`: back to 0 at the end, else one step on.
    static qreal autoAdvanceTarget(qreal offset, qreal maxOffset, qreal step);
    // Arrow enablement: more than half a pixel of room in that direction.
    static bool canScrollBack(qreal offset) { return offset > 0.5; }
    static bool canScrollForward(qreal offset, qreal maxOffset) { return offset < maxOffset - 0.5; }
};

// The endless picture strips of the smart banner.
struct MarqueeMetrics {
    static constexpr qreal pictureAspect = 6000.0 / 277.0;
    static constexpr qreal gap = 20;
    static constexpr qreal pixelsPerSecond = 55;

    // Drawn width of the strip picture at height `height`.
    static qreal pictureWidth(qreal height);
    // Pixel width the picture is decoded at: w × dpr rounded, within 600 … 4096.
    static int decodeWidth(qreal pictureWidth, qreal devicePixelRatio);
    // One full cycle, so the strip moves about 55 px/s; within 20 … 120 s.
    // 0 when there is nothing to move.
    static int durationMs(qreal pictureWidth);
    // Horizontal offset of the two-copy row at progress t in [0, 1].
    static qreal offset(qreal pictureWidth, qreal t, bool reversed);
};

// The FAQ list keeps at most one answer open.
std::optional<int> faqToggle(std::optional<int> open, int index);
