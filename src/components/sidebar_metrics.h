#pragma once

#include "core/app_colors.h"

// Sizes of the converter sidebar for the width it is offered. Three bands,
// split at the medium and wide breakpoints; a band includes its lower bound.
struct SidebarMetrics {
    double spacing = 12;
    double aspectRatio = 2.75; // cell width / cell height
    double iconSize = 38;
    double fontSize = 14;
    double horizontalPadding = 6;
    double verticalPadding = 6;

    static SidebarMetrics fromWidth(double width)
    {
        if (width >= AppBreakpoints::wide)
            return {14, 3.2, 44, 16, 8, 8};
        if (width >= AppBreakpoints::medium)
            return {12, 3.0, 40, 15, 7, 7};
        return {12, 2.75, 38, 14, 6, 6};
    }

    bool operator==(const SidebarMetrics &) const = default;
};
