/*
 * Wraps a new contact section in the scrolling frame and returns it without a parent, for the
 * caller to own.
 */
#include "pages/contact_us/contact_us_page.h"

#include "components/sticky_topbar_scroll_view.h"
#include "pages/contact_us/contact_content_section.h"

QWidget *makeContactUsPage()
{
    auto *page = StickyTopbarScrollView::withFooter(0, {new ContactContentSection});
    page->setObjectName(QStringLiteral("contactUsPage"));
    return page;
}
