/*
 * Picks font sizes by layout width; a width equal to a breakpoint already takes the larger step's
 * size.
 */
#include "components/app_section_typography.h"

#include "core/app_colors.h"

int AppSectionTypography::titleSize(int width)
{
    if (width < AppBreakpoints::medium)
        return 32;
    return width < AppBreakpoints::wide ? 44 : 48;
}

int AppSectionTypography::subtitleSize(int width)
{
    if (width < AppBreakpoints::medium)
        return 15;
    return width < AppBreakpoints::wide ? 16 : 18;
}
