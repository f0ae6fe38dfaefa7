#pragma once

#include <QSizeF>

// Sizes of a conversion page's hero by window width, in three bands split at
// 980 and 1400 (a band includes its lower bound).
struct ConversionHeroMetrics {
    double sidebarWidth;
    double sidebarGap;
    double contentGap;
    double buttonMinWidth;
    double buttonMaxWidth;
    double buttonFontSize;
    double buttonVerticalPadding;

    static ConversionHeroMetrics fromWidth(double windowWidth);
    bool operator==(const ConversionHeroMetrics &) const = default;
};

// Where the hero puts the converter sidebar and the panel, for a window width
// and the width the hero section itself has.
struct ConversionHeroGeometry {
    bool compact;       // window narrower than 640
    bool wide;          // sidebar beside the panel (window at least 980)
    int sidebarColumns; // 2 when compact, else 3
    double sideMargin;  // 24, or 16 when compact
    double sidebarWidth;
    double gap; // between sidebar and panel, across or down
    QSizeF panel;

    // `panelSize` is the page's configured panel (620 x 398 on every page).
    static ConversionHeroGeometry compute(double windowWidth, double sectionWidth, QSizeF panelSize);
};
