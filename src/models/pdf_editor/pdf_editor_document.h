#pragma once

#include "models/pdf_editor/pdf_editor_annotations.h"
#include "models/pdf_editor/pdf_editor_crop_rect.h"
#include "models/pdf_editor/pdf_editor_page_filter.h"
#include "models/pdf_editor/pdf_editor_page_ref.h"
#include "models/pdf_editor/pdf_editor_page_size.h"

#include <QList>

#include <memory>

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

// Clockwise quarter turns reduced to 0 … 3 (any integer, negative included).
int normalizedQuarterTurns(int quarterTurns);

// The editor document: one record per logical page, in display order. Page
// operations move, insert or replace whole records, so a page's settings can
// never drift away from it.
//
// A copy is a complete, independent value and cheap: the records are
// immutable and shared between copies, so an undo snapshot of a 300-page
// document costs one pointer per page, and a page that an edit did not touch
// stays the very same record in the snapshot and in the live document
// (isSamePage), which lets a restore tell the pages it really changes.
class PdfEditorDocument
{
public:
    PdfEditorDocument() = default;
    explicit PdfEditorDocument(const QList<PdfEditorDocumentPage> &pages);

    int pageCount() const { return int(m_pages.size()); }
    bool isEmpty() const { return m_pages.isEmpty(); }

    const PdfEditorDocumentPage &page(int index) const { return *m_pages.at(index); }
    // The records in order, copied out.
    QList<PdfEditorDocumentPage> pages() const;

    // A new page's defaults: no turn, full crop, no filter, the first page's
    // size (original when there is no page), no texts, no signatures.
    PdfEditorDocumentPage newPage(const PdfEditorPageRef &ref) const;

    // Each stores the page with its rotation reduced to 0 … 3.
    void insertPage(int index, PdfEditorDocumentPage page);
    void appendPage(PdfEditorDocumentPage page) { insertPage(pageCount(), std::move(page)); }
    void replacePage(int index, PdfEditorDocumentPage page);
    // replacePage with a copy of the page changed by `change`.
    template <typename Change> void updatePage(int index, Change &&change)
    {
        PdfEditorDocumentPage changed = page(index);
        change(changed);
        replacePage(index, std::move(changed));
    }
    void removePage(int index) { m_pages.removeAt(index); }
    // Moves the page at `from` so that it ends up at index `to`.
    void movePage(int from, int to);

    // The records at `order` (each index in range, none twice), in that
    // order: every page stays the very same record, so an arrangement costs
    // one pointer per page and describes itself to isSamePage.
    PdfEditorDocument arranged(const QList<int> &order) const;

    // True when both hold the very same record (not merely equal values):
    // neither has changed that page since one was copied from the other.
    bool isSamePage(int index, const PdfEditorDocument &other, int otherIndex) const;

private:
    QList<std::shared_ptr<const PdfEditorDocumentPage>> m_pages;
};
