/*
 * Puts the home page together from its sections, in the order of the list given to makeSitePage.
 */
#include "pages/home/home_page.h"

#include "components/sticky_topbar_scroll_view.h"

#include "pages/global_section/app_promo_section.h"
#include "pages/global_section/expert_advice_section.h"
#include "pages/global_section/faq_section.h"
#include "pages/global_section/feedback_section.h"
#include "pages/global_section/tools_section.h"
#include "pages/home/choose_our_pdf_section.h"
#include "pages/home/convert_section.h"
#include "pages/home/hero_section.h"
#include "pages/home/smart_pdf_banner_section.h"
#include "pages/site_pages.h"

QWidget *makeHomePage(bool atFaq)
{
    auto *faq = new FaqSection;
    QWidget *page = makeSitePage(QStringLiteral("homePage"), 0,
                                 {new HeroSection, new ConvertSection, new ToolsSection, new ChooseOurPdfSection,
                                  new FeedbackSection, new SmartPdfBannerSection, new AppPromoSection, faq,
                                  new ExpertAdviceSection});
    // The FAQ is created ahead of the list so that its pointer is at hand here. The cast is
    // unchecked: makeSitePage has to return a StickyTopbarScrollView.
    if (atFaq)
        static_cast<StickyTopbarScrollView *>(page)->anchorTo(faq);
    return page;
}
