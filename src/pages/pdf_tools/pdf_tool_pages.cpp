#include "pages/pdf_tools/pdf_tool_pages.h"

#include "components/sticky_topbar_scroll_view.h"
#include "pages/global_section/app_promo_section.h"
#include "pages/global_section/expert_advice_section.h"
#include "pages/global_section/faq_section.h"
#include "pages/global_section/feedback_section.h"
#include "pages/global_section/tools_section.h"
#include "pages/pdf_tools/pdf_tool_hero_section.h"
#include "router/app_router.h"

#include <QVBoxLayout>

QList<HowItWorksStep> PdfToolPageRow::steps() const
{
    return {
        {firstStepTitle, QStringLiteral("Drag and drop the document from your computer into the PDF box, or choose "
                                        "it, to start editing. Your files never leave this computer.")},
        {QStringLiteral("Modify your PDF"),
         QStringLiteral("When your page opens, move the cursor over the field to be edited to insert text and images. "
                        "Alternatively, you can sign or rearrange pages, create and fill forms, or merge your "
                        "document.")},
        {QStringLiteral("Download your PDF file"),
         QStringLiteral("Save it as a new PDF on your computer, or print it; the file you opened is never "
                        "changed.")},
    };
}

const QList<PdfToolPageRow> &pdfToolPageRows()
{
    static const QList<PdfToolPageRow> rows{
        {QStringLiteral("pdf-edit"), QStringLiteral("pdfEdit"), QStringLiteral("PDF Editor"),
         QStringLiteral("With our PDF editor on your computer, the only limit is your imagination!"),
         QStringLiteral("assets/icons/pdf_editor_icon.png"), PdfEditorToolMode::edit,
         QStringLiteral("How to Edit a PDF?"), QStringLiteral("Upload your PDF file to Edit"),
         QStringLiteral("assets/images/pdf_editor_banner.png")},
        {QStringLiteral("pdf-sign"), QStringLiteral("pdfSign"), QStringLiteral("Sign PDF"),
         QStringLiteral("Add your signature to any PDF document quickly and securely on your computer."),
         QStringLiteral("assets/icons/pdf_sign_icon.png"), PdfEditorToolMode::sign,
         QStringLiteral("How to Sign a PDF?"), QStringLiteral("Upload your PDF file to Sign"),
         QStringLiteral("assets/images/pdf_sign_banner.png")},
        {QStringLiteral("pdf-crop"), QStringLiteral("pdfCrop"), QStringLiteral("Crop PDF"),
         QStringLiteral("Trim PDF margins in seconds. Easily resize PDF pages with the PDF cropper."),
         QStringLiteral("assets/icons/pdf_crop_icon.png"), PdfEditorToolMode::crop,
         QStringLiteral("How to Crop a PDF?"), QStringLiteral("Upload your PDF file to Crop"),
         QStringLiteral("assets/images/pdf_crop_banner.png")},
        {QStringLiteral("pdf-rotate"), QStringLiteral("pdfRotate"), QStringLiteral("Rotate PDF"),
         QStringLiteral("Rotate PDF pages in seconds on your computer. Fix orientation in a few clicks."),
         QStringLiteral("assets/icons/pdf_rotate_icon.png"), PdfEditorToolMode::rotate,
         QStringLiteral("How to Rotate a PDF?"), QStringLiteral("Upload your PDF file to Rotate"),
         QStringLiteral("assets/images/pdf_rotate_banner.png")},
    };
    return rows;
}

PdfToolPage::PdfToolPage(const PdfToolPageRow &row, QWidget *parent) : QWidget(parent), m_row(row)
{
    setObjectName(row.pageName + QStringLiteral("Page"));
    m_hero = new PdfToolHeroSection(row.title, row.subtitle, row.iconAsset, row.toolMode);
    m_hero->setObjectName(row.pageName + QStringLiteral("HeroSection"));
    m_howItWorks = new HowItWorksConvertSection(row.howItWorksTitle, row.steps(), row.bannerAsset);
    const QList<QWidget *> blocks{
        m_hero,         m_howItWorks,           new ToolsSection, new FeedbackSection, new AppPromoSection,
        new FaqSection, new ExpertAdviceSection};
    m_frame = StickyTopbarScrollView::withFooter(editSignNavIndex, blocks, this);
    m_frame->content()->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

void registerPdfToolPages(AppRouter &router)
{
    for (const PdfToolPageRow &row : pdfToolPageRows())
        router.setPageBuilder(row.routeName, [&row](const NavigationState &) { return new PdfToolPage(row); });
}
