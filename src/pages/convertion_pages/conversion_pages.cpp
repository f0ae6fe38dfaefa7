/*
 * Registers one builder per conversion row; each captures its row by reference, which works
 * because conversionPageRows() returns a lasting list, not a temporary.
 */
#include "pages/convertion_pages/conversion_pages.h"

#include "pages/convertion_pages/conversion_page.h"
#include "router/app_router.h"

void registerConversionPages(AppRouter &router)
{
    for (const ConversionPageRow &row : conversionPageRows())
        router.setPageBuilder(row.routeName, [&row](const NavigationState &) { return new ConversionPage(row); });
}
