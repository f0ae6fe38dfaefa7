// Page operations on a set of pages: the thumbnails' multiple selection.
#include "controllers/pdf_editor_controller.h"
#include "controllers/pdf_editor_controller_parts.h"
#include "models/pdf_editor/pdf_editor_page_set.h"

namespace {

// "Turn page 2" for one page, "Turn 3 pages" for several: the History panel
// names what one step did.
QString pageSetLabel(const QString &verb, const QList<int> &indices, int pageCount)
{
    const QList<int> pages = pdfEditorPageSet(indices, pageCount);
    if (pages.size() == 1)
        return pdfEditorPageLabel(verb, pages.first());
    return QStringLiteral("%1 %2 pages").arg(verb).arg(pages.size());
}

} // namespace

void PdfEditorController::applyPageSet(const QString &label, const std::optional<PdfEditorPageSetResult> &result)
{
    if (!result)
        return;
    commit(label, result->document, result->current);
    emit pagesSelected(result->selection);
    syncPageView();
}

void PdfEditorController::rotatePages(QList<int> indices)
{
    whenReady([this, indices] {
        applyPageSet(pageSetLabel(QStringLiteral("Turn"), indices, pageCount()),
                     rotatePdfEditorPages(m_document, indices, 1));
    });
}

void PdfEditorController::rotatePagesLeft(QList<int> indices)
{
    whenReady([this, indices] {
        applyPageSet(pageSetLabel(QStringLiteral("Turn"), indices, pageCount()),
                     rotatePdfEditorPages(m_document, indices, 3));
    });
}

void PdfEditorController::setSelectedPages(QList<int> indices)
{
    m_selectedPages = std::move(indices);
}

QList<int> PdfEditorController::selectedPageSet() const
{
    // Checked against the document as it is now: a selection reported before
    // the last change may name pages that moved or went.
    // The thumbnails' selection is what the page commands act on, as in a
    // file list: also when a Ctrl-click took the current page out of it.
    const QList<int> set = pdfEditorPageSet(m_selectedPages, pageCount());
    if (set.isEmpty() || set == QList<int>{currentIndex()})
        return {};
    return set;
}

void PdfEditorController::duplicatePages(QList<int> indices)
{
    whenReady([this, indices] {
        applyPageSet(pageSetLabel(QStringLiteral("Duplicate"), indices, pageCount()),
                     duplicatePdfEditorPages(m_document, indices));
    });
}

void PdfEditorController::deletePages(QList<int> indices)
{
    whenReady([this, indices] {
        const std::optional<PdfEditorPageSetResult> result = deletePdfEditorPages(m_document, indices);
        if (!result && hasDocument() && pdfEditorPageSet(indices, pageCount()).size() == pageCount())
            warn(QStringLiteral("A PDF must have at least one page."));
        applyPageSet(pageSetLabel(QStringLiteral("Delete"), indices, pageCount()), result);
    });
}

void PdfEditorController::movePages(QList<int> indices, int insertAt)
{
    whenReady([this, indices, insertAt] {
        applyPageSet(pageSetLabel(QStringLiteral("Move"), indices, pageCount()),
                     movePdfEditorPages(m_document, indices, insertAt));
    });
}
