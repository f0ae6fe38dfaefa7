#pragma once

#include "models/pdf_editor/pdf_editor_annotations.h"
#include "models/pdf_editor/pdf_editor_crop_rect.h"
#include "models/pdf_editor/pdf_editor_page_filter.h"
#include "models/pdf_editor/pdf_editor_page_ref.h"
#include "models/pdf_editor/pdf_editor_page_size.h"

#include <QList>

// Everything the editor keeps about one logical page.
struct PdfEditorDocumentPage {
    PdfEditorPageRef ref;
    int rotation = 0; // clockwise quarter turns, 0 … 3
    PdfEditorCropRect crop = PdfEditorCropRect::full();
    PdfEditorPageFilter filter = PdfEditorPageFilter::none;
    PdfEditorPageSize size = PdfEditorPageSize::original;
    QList<PdfEditorTextAnnotation> texts;
    QList<PdfEditorSignatureAnnotation> signatures;
};

// The editor document: seven lists of equal length, indexed by logical page in
// display order. Every page operation goes through insertPage/removePage/
// movePage so that the lists stay in step. A copy is a complete, independent
// value: the lists are copied on write and their elements are immutable.
struct PdfEditorDocument {
    QList<PdfEditorPageRef> pages;
    QList<int> rotations;
    QList<PdfEditorCropRect> crops;
    QList<PdfEditorPageFilter> filters;
    QList<PdfEditorPageSize> sizes;
    QList<QList<PdfEditorTextAnnotation>> pageTexts;
    QList<QList<PdfEditorSignatureAnnotation>> pageSignatures;

    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.isEmpty(); }
    // True when all seven lists have the page count's length.
    bool isConsistent() const;

    // A new page's defaults: no turn, full crop, no filter, the first page's
    // size (original when there is no page), no texts, no signatures.
    PdfEditorDocumentPage newPage(const PdfEditorPageRef &ref) const;

    PdfEditorDocumentPage page(int index) const;
    void insertPage(int index, const PdfEditorDocumentPage &page);
    void appendPage(const PdfEditorDocumentPage &page) { insertPage(pageCount(), page); }
    void removePage(int index);
    // Moves the page at `from` so that it ends up at index `to`.
    void movePage(int from, int to);
};
