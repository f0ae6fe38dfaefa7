/*
 * Wraps the bare notice from the router's fallback pages in the site frame, with a footer below
 * it.
 */
#include "pages/interim/interim_page.h"

#include "components/footer.h"
#include "components/sticky_topbar_scroll_view.h"
#include "data/site_routes.h"
#include "router/fallback_pages.h"

int activeNavIndexForRoute(const QString &routeName)
{
    // The section's numeric value is used directly as the label index, so the two must keep the
    // same order.
    return int(SiteRoutes::sectionForRoute(routeName));
}

QWidget *makeFramedInterimPage(const QString &routeName, const QString &path)
{
    QWidget *notice = makeInterimPage(routeName, path);
    notice->setMinimumHeight(420);
    return StickyTopbarScrollView::forPage(activeNavIndexForRoute(routeName), {notice, new Footer});
}
