// Page operations on a set of pages: the thumbnails' multiple selection.
#include "controllers/pdf_editor_controller.h"
#include "models/pdf_editor/pdf_editor_page_set.h"

void PdfEditorController::applyPageSet(const std::optional<PdfEditorPageSetResult> &result)
{
    if (!result)
        return;
    setDocument(result->document, result->current, Record::yes);
    emit pagesSelected(result->selection);
    syncPageView();
}

void PdfEditorController::rotatePages(QList<int> indices)
{
    whenReady([this, indices] { applyPageSet(rotatePdfEditorPages(m_document, indices, 1)); });
}

void PdfEditorController::duplicatePages(QList<int> indices)
{
    whenReady([this, indices] { applyPageSet(duplicatePdfEditorPages(m_document, indices)); });
}

void PdfEditorController::deletePages(QList<int> indices)
{
    whenReady([this, indices] {
        const std::optional<PdfEditorPageSetResult> result = deletePdfEditorPages(m_document, indices);
        if (!result && hasDocument() && pdfEditorPageSet(indices, pageCount()).size() == pageCount())
            warn(QStringLiteral("A PDF must have at least one page."));
        applyPageSet(result);
    });
}

void PdfEditorController::movePages(QList<int> indices, int insertAt)
{
    whenReady([this, indices, insertAt] { applyPageSet(movePdfEditorPages(m_document, indices, insertAt)); });
}
