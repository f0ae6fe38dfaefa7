#pragma once

// Font sizes of section titles and subtitles at the three layout steps.
struct AppSectionTypography {
    static int titleSize(int width);
    static int subtitleSize(int width);
};
