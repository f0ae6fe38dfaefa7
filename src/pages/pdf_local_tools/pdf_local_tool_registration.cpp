#include "data/tool_catalogue.h"
#include "pages/pdf_local_tools/pdf_local_tool_pages.h"
#include "router/app_router.h"

// Kept apart from the pages so that tests build the pages with a scripted
// runner and never link the tools themselves.
void registerPdfLocalToolPages(AppRouter &router)
{
    for (const ToolRow &tool : ToolCatalogue::tools()) {
        if (tool.page != ToolPageKind::localPdf)
            continue;
        const PdfLocalToolPageRow *row = pdfLocalToolPageRow(tool.toolId());
        Q_ASSERT(row);
        router.setPageBuilder(tool.routeName(), [row](const NavigationState &) {
            return new PdfLocalToolPage(*row, defaultPdfToolRunner(), defaultPdfLocalToolPageDialogs());
        });
    }
}
