/*
 * Turns a table of texts into landing pages for the tools that open the PDF editor.
 * pdfToolPageRows() joins each text entry with its catalogue row, which supplies the route and
 * pictures, and keeps the result for the life of the process. registerPdfToolPages() gives the
 * router one builder per row, and a PdfToolPage is assembled from its row when the router calls
 * that builder. The row's toolMode travels on to the hero, which opens a chosen file in that mode.
 */
#include "pages/pdf_tools/pdf_tool_pages.h"

#include "components/sticky_topbar_scroll_view.h"
#include "data/tool_catalogue.h"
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

// The list is built on the first call and not changed afterwards, so references to its rows stay
// valid; registerPdfToolPages relies on that.
const QList<PdfToolPageRow> &pdfToolPageRows()
{
    // What each page says and which editor mode it opens; its route and
    // pictures come from the tool's row.
    struct Words {
        const char *toolId;
        const char *pageName;
        QString title;
        QString subtitle;
        PdfEditorToolMode toolMode;
        QString howItWorksTitle;
        QString firstStepTitle;
    };
    static const QList<PdfToolPageRow> rows = [] {
        const Words words[] = {
            {"edit_pdf", "pdfEdit", QStringLiteral("PDF Editor"),
             QStringLiteral("With our PDF editor on your computer, the only limit is your imagination!"),
             PdfEditorToolMode::edit, QStringLiteral("How to Edit a PDF?"),
             QStringLiteral("Open your PDF file to Edit")},
            {"sign_pdf", "pdfSign", QStringLiteral("Sign PDF"),
             QStringLiteral("Add your signature to any PDF document quickly and securely on your computer."),
             PdfEditorToolMode::sign, QStringLiteral("How to Sign a PDF?"),
             QStringLiteral("Open your PDF file to Sign")},
            {"crop_pdf", "pdfCrop", QStringLiteral("Crop PDF"),
             QStringLiteral("Trim PDF margins in seconds. Easily resize PDF pages with the PDF cropper."),
             PdfEditorToolMode::crop, QStringLiteral("How to Crop a PDF?"),
             QStringLiteral("Open your PDF file to Crop")},
            {"rotate_pdf", "pdfRotate", QStringLiteral("Rotate PDF"),
             QStringLiteral("Rotate PDF pages in seconds on your computer. Fix orientation in a few clicks."),
             PdfEditorToolMode::rotate, QStringLiteral("How to Rotate a PDF?"),
             QStringLiteral("Open your PDF file to Rotate")},
        };
        QList<PdfToolPageRow> list;
        for (const Words &w : words) {
            // Each toolId above must name a catalogue row of the editorMode kind. The assert
            // checks this in debug builds only, and the row is dereferenced right after it.
            const ToolRow *tool = ToolCatalogue::find(QLatin1String(w.toolId));
            Q_ASSERT(tool && tool->page == ToolPageKind::editorMode);
            // Filled by position, so the order must follow the fields of PdfToolPageRow. Nearly
            // all of them are strings, and two swapped ones would still compile.
            list.append({tool->routeName(), QLatin1String(w.pageName), w.title, w.subtitle, tool->heroIconAsset(),
                         w.toolMode, w.howItWorksTitle, w.firstStepTitle, tool->howItWorksAsset(), tool->toolId()});
        }
        return list;
    }();
    return rows;
}

// The page keeps its own copy of the row, so row() does not depend on the caller's object.
PdfToolPage::PdfToolPage(const PdfToolPageRow &row, QWidget *parent) : QWidget(parent), m_row(row)
{
    setObjectName(row.pageName + QStringLiteral("Page"));
    // Created without a parent, like the other blocks; they are handed to the frame below.
    m_hero = new PdfToolHeroSection(row.title, row.subtitle, row.iconAsset, row.toolMode);
    m_hero->setObjectName(row.pageName + QStringLiteral("HeroSection"));
    m_howItWorks = new HowItWorksConvertSection(row.howItWorksTitle, row.steps(), row.bannerAsset);
    // The order of this list is the order of the blocks down the page; the footer is not part of
    // it.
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
    // The reference is captured, not a copy. It refers to an element of the static list rather
    // than to the loop's own storage, so it still holds when the builder runs much later.
    for (const PdfToolPageRow &row : pdfToolPageRows())
        router.setPageBuilder(row.routeName, [&row](const NavigationState &) { return new PdfToolPage(row); });
}
