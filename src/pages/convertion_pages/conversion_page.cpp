/*
 * Turns one row of the conversion page table into a complete page widget. The constructor copies
 * the row, has heroConfig translate it into the hero's settings, and creates the hero and the
 * steps section. It hands both to conversionPageBlocks, which places them among the other sections
 * in display order, and the resulting list goes into a scrolling frame that fills the page without
 * margins.
 */
#include "pages/convertion_pages/conversion_page.h"

#include "components/conversion_hero_section.h"
#include "components/how_it_works_convert_section.h"
#include "components/sticky_topbar_scroll_view.h"
#include "pages/global_section/app_promo_section.h"
#include "pages/global_section/benefits_convert_section.h"
#include "pages/global_section/convert_from_banner_section.h"
#include "pages/global_section/expert_advice_section.h"
#include "pages/global_section/faq_section.h"
#include "pages/global_section/feedback_section.h"
#include "pages/global_section/tools_section.h"
#include "services/conversion/service_capabilities.h"
#include "services/operations/conversion_operations.h"

#include <QVBoxLayout>

namespace {

constexpr int converterNavIndex = 1;

ConversionHeroConfig heroConfig(const ConversionPageRow &row)
{
    ConversionHeroConfig config;
    config.title = row.title();
    config.iconAsset = row.iconAsset;
    config.subtitle = row.subtitle;
    config.selectLabel = row.selectLabel;
    config.fileType = row.fileType;
    config.toolType = row.toolType;
    config.allowedExtensions = row.allowedExtensions;
    config.isAvailable = row.isAvailable();
    if (row.availability == ConversionAvailability::whenServiceAccepts) {
        // Keeps only the last path segment of the endpoint: one ending in "/a/b" gives "b".
        const QString operation = conversionOperation(row.toolType).endpoint().section(u'/', -1);
        // The first extension stands for the whole file type; an empty list gives an empty string.
        const QString kind = PickableFileTypeX::extensions(row.fileType).value(0);
        // Captures copies, not the row reference, because the check can run after this function
        // has returned. The capabilities are asked for anew on each run.
        config.availabilityCheck = [operation, kind] {
            return conversionServiceCapabilities().accepts(operation, kind);
        };
    }
    config.downloadLabel = row.downloadLabel;
    config.toolId = row.toolId;
    config.takesSeveralFiles = conversionOperation(row.toolType).input == ConversionInput::allFiles;
    // Text goes through the document conversion; its page is the one that lays text.
    config.layoutForText = row.routeName == QLatin1String("text-to-pdf");
    // Keep this and the image choice below in step with the Choices passed in the page table,
    // which word the second step to match.
    config.offersPageLayout = row.toolType == ConversionToolType::imageToPdf || config.layoutForText;
    config.offersPdfImageChoice = row.routeName == QLatin1String("pdf-to-image");
    config.offersOcrRedo = row.toolType == ConversionToolType::ocrPdf;
    return config;
}

} // namespace

ConversionPage::ConversionPage(const ConversionPageRow &row, QWidget *parent) : QWidget(parent), m_row(row)
{
    setObjectName(row.pageName + QStringLiteral("Page"));
    // The hero and the steps section must exist before the frame is built, since the block list
    // takes their pointers.
    m_hero = new ConversionHeroSection(heroConfig(m_row));
    m_howItWorks = new HowItWorksConvertSection(QStringLiteral("How It Works"), m_row.steps, m_row.howItWorksImage);
    m_frame =
        StickyTopbarScrollView::withFooter(converterNavIndex, conversionPageBlocks(m_row, m_hero, m_howItWorks), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

QList<QWidget *> conversionPageBlocks(const ConversionPageRow &row, ConversionHeroSection *hero,
                                      HowItWorksConvertSection *howItWorks)
{
    return {hero,
            ConvertFromBannerSection::fromToolId(row.toolId),
            howItWorks,
            new ToolsSection,
            BenefitsConvertSection::fromToolId(row.toolId),
            new FeedbackSection,
            new AppPromoSection,
            new FaqSection,
            new ExpertAdviceSection};
}
