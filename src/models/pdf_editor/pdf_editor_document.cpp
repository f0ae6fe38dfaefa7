/*
 * Holds the pages as shared pointers to constant records, so copying a document copies pointers
 * and no page contents. Building, inserting and replacing go through stored(), which puts the page
 * in a fresh record with its rotation reduced. Moving and arranging only reorder the pointers,
 * which keeps a page's identity for isSamePage.
 */
#include "models/pdf_editor/pdf_editor_document.h"

namespace {
std::shared_ptr<const PdfEditorDocumentPage> stored(PdfEditorDocumentPage page)
{
    page.rotation = normalizedQuarterTurns(page.rotation);
    return std::make_shared<const PdfEditorDocumentPage>(std::move(page));
}
} // namespace

int normalizedQuarterTurns(int quarterTurns)
{
    // The remainder takes the sign of the dividend, hence the second step: -1 gives -1, then 3; 5
    // gives 1, then 5, then 1.
    return ((quarterTurns % 4) + 4) % 4;
}

PdfEditorDocument::PdfEditorDocument(const QList<PdfEditorDocumentPage> &pages)
{
    m_pages.reserve(pages.size());
    for (const PdfEditorDocumentPage &page : pages)
        m_pages.append(stored(page));
}

QList<PdfEditorDocumentPage> PdfEditorDocument::pages() const
{
    QList<PdfEditorDocumentPage> list;
    list.reserve(m_pages.size());
    for (const auto &page : m_pages)
        list.append(*page);
    return list;
}

PdfEditorDocumentPage PdfEditorDocument::newPage(const PdfEditorPageRef &ref) const
{
    PdfEditorDocumentPage page;
    page.ref = ref.copy();
    page.size = m_pages.isEmpty() ? PdfEditorPageSize::original : m_pages.first()->size;
    return page;
}

void PdfEditorDocument::insertPage(int index, PdfEditorDocumentPage page)
{
    m_pages.insert(index, stored(std::move(page)));
}

void PdfEditorDocument::replacePage(int index, PdfEditorDocumentPage page)
{
    m_pages[index] = stored(std::move(page));
}

void PdfEditorDocument::movePage(int from, int to)
{
    if (from != to)
        m_pages.move(from, to);
}

PdfEditorDocument PdfEditorDocument::arranged(const QList<int> &order) const
{
    PdfEditorDocument result;
    result.m_pages.reserve(order.size());
    for (int index : order)
        result.m_pages.append(m_pages.at(index));
    return result;
}

bool PdfEditorDocument::isSamePage(int index, const PdfEditorDocument &other, int otherIndex) const
{
    // Compares the pointers, so a page replaced by one with equal values already counts as
    // different.
    return m_pages.at(index) == other.m_pages.at(otherIndex);
}
