/*
 * Turns window and section widths into the hero's sizes. The window's width picks the band, and
 * with it the columns, margins and arrangement, while the section's width limits the room that
 * sidebar and panel share.
 */
#include "components/conversion_hero_metrics.h"

#include "core/app_colors.h"

#include <algorithm>

ConversionHeroMetrics ConversionHeroMetrics::fromWidth(double windowWidth)
{
    if (windowWidth < AppBreakpoints::medium)
        return {540, 20, 28, 180, 320, 15, 12};
    if (windowWidth < AppBreakpoints::wide)
        return {540, 28, 32, 130, 190, 13, 10};
    return {600, 150, 40, 200, 280, 17, 16};
}

ConversionHeroGeometry ConversionHeroGeometry::compute(double windowWidth, double sectionWidth, QSizeF panelSize)
{
    const ConversionHeroMetrics metrics = ConversionHeroMetrics::fromWidth(windowWidth);
    ConversionHeroGeometry g;
    g.compact = windowWidth < AppBreakpoints::compact;
    g.wide = windowWidth >= AppBreakpoints::medium;
    g.sidebarColumns = g.compact ? 2 : 3;
    g.sideMargin = g.compact ? 16 : 24;
    g.gap = metrics.sidebarGap;
    const double content = std::min<double>(sectionWidth, AppBreakpoints::maxContentWidth);
    const double available = std::max(0.0, content - 2 * g.sideMargin);
    if (g.wide) {
        g.sidebarWidth = metrics.sidebarWidth;
        // In the middle band, content 1000 wide leaves 1000 - 48 - 540 - 28 = 384 for a 620 panel;
        // the height is not reduced along with it.
        const double width = std::min(panelSize.width(), available - g.sidebarWidth - g.gap);
        g.panel = QSizeF(std::max(0.0, width), panelSize.height());
    } else {
        g.sidebarWidth = available;
        const double width = std::min(available, panelSize.width());
        // Stacked, the panel shrinks in proportion: 310 available for 620 x 398 gives 310 x 199.
        // The configured width is a divisor here and must not be zero.
        const double height = std::min(available * panelSize.height() / panelSize.width(), panelSize.height());
        g.panel = QSizeF(width, height);
    }
    return g;
}
