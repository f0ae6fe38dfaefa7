/*
 * Supplies the shared frame for content pages and ties their route names to functions that make
 * them. The router runs a builder on each navigation to its route, so a page is made afresh every
 * time and keeps no state between visits.
 */
#include "pages/site_pages.h"

#include "components/sticky_topbar_scroll_view.h"
#include "data/site_routes.h"
#include "pages/blog/blog_page.h"
#include "pages/explore_all_tools/explore_all_tools_page.h"
#include "pages/home/home_page.h"
#include "pages/legal/legal_page.h"
#include "pages/pricing/pricing_page.h"
#include "router/app_router.h"

QWidget *makeSitePage(const QString &objectName, int activeIndex, QList<QWidget *> sections)
{
    auto *page = StickyTopbarScrollView::withFooter(activeIndex, std::move(sections));
    page->setObjectName(objectName);
    page->content()->setAutoFillBackground(true);
    return page;
}

void registerContentPages(AppRouter &router)
{
    router.setPageBuilder(QStringLiteral("home"), [](const NavigationState &state) {
        // The navigation's extra value chooses the home page's variant: the argument is true only
        // when its text equals homeFaqAnchor exactly. Other extras, or none, are not reported as
        // errors.
        return makeHomePage(state.extra.toString() == QLatin1String(homeFaqAnchor));
    });
    router.setPageBuilder(QStringLiteral("explore-all-tools"),
                          [](const NavigationState &) { return makeExploreAllToolsPage(); });
    router.setPageBuilder(QStringLiteral("blog"), [](const NavigationState &) { return makeBlogPage(); });
    router.setPageBuilder(QStringLiteral("pricing"), [](const NavigationState &) { return makePricingPage(); });
    router.setPageBuilder(QStringLiteral("privacy-policy"),
                          [](const NavigationState &) { return makePrivacyPolicyPage(); });
    router.setPageBuilder(QStringLiteral("terms-and-conditions"),
                          [](const NavigationState &) { return makeTermsPage(); });
}
