/*
 * Builds the contact page as one scroll view: top bar, a single contact content section, then the
 * footer.
 */
#include "pages/contact_us/contact_us_page.h"

#include "components/sticky_topbar_scroll_view.h"
#include "data/site_routes.h"
#include "pages/contact_us/contact_content_section.h"

QWidget *makeContactUsPage()
{
    auto *page = StickyTopbarScrollView::withFooter(int(NavSection::None), {new ContactContentSection});
    page->setObjectName(QStringLiteral("contactUsPage"));
    return page;
}
