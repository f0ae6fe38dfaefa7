#include "models/pdf_editor/pdf_editor_document.h"

bool PdfEditorDocument::isConsistent() const
{
    const auto n = pages.size();
    return rotations.size() == n && crops.size() == n && filters.size() == n && sizes.size() == n
           && pageTexts.size() == n && pageSignatures.size() == n;
}

PdfEditorDocumentPage PdfEditorDocument::newPage(const PdfEditorPageRef &ref) const
{
    PdfEditorDocumentPage page;
    page.ref = ref.copy();
    page.size = sizes.isEmpty() ? PdfEditorPageSize::original : sizes.first();
    return page;
}

PdfEditorDocumentPage PdfEditorDocument::page(int index) const
{
    return {pages.at(index).copy(), rotations.at(index), crops.at(index),         filters.at(index),
            sizes.at(index),        pageTexts.at(index), pageSignatures.at(index)};
}

void PdfEditorDocument::insertPage(int index, const PdfEditorDocumentPage &page)
{
    pages.insert(index, page.ref.copy());
    rotations.insert(index, ((page.rotation % 4) + 4) % 4);
    crops.insert(index, page.crop);
    filters.insert(index, page.filter);
    sizes.insert(index, page.size);
    pageTexts.insert(index, page.texts);
    pageSignatures.insert(index, page.signatures);
}

void PdfEditorDocument::removePage(int index)
{
    pages.removeAt(index);
    rotations.removeAt(index);
    crops.removeAt(index);
    filters.removeAt(index);
    sizes.removeAt(index);
    pageTexts.removeAt(index);
    pageSignatures.removeAt(index);
}

void PdfEditorDocument::movePage(int from, int to)
{
    if (from == to)
        return;
    pages.move(from, to);
    rotations.move(from, to);
    crops.move(from, to);
    filters.move(from, to);
    sizes.move(from, to);
    pageTexts.move(from, to);
    pageSignatures.move(from, to);
}
