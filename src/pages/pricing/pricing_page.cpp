/*
 * Assembles the pricing page from three shared sections and leaves the frame and footer to
 * makeSitePage().
 */
#include "pages/pricing/pricing_page.h"

#include "pages/global_section/app_promo_section.h"
#include "pages/global_section/expert_advice_section.h"
#include "pages/global_section/faq_section.h"
#include "pages/site_pages.h"

QWidget *makePricingPage()
{
    // Index 4 lies past the four labels, 0 to 3.
    return makeSitePage(QStringLiteral("pricingPage"), 4,
                        {new AppPromoSection, new FaqSection, new ExpertAdviceSection});
}
