#pragma once

#include "models/pdf_editor/pdf_editor_document.h"

#include <QList>

#include <optional>

// Page operations on a set of pages at once (the thumbnails' multiple
// selection), each a pure function of the document: the controller makes the
// result the document in one history step. Indices are positions in the
// document before the operation; duplicates and indices out of range are
// ignored. Every page an operation does not change stays the very same record.
struct PdfEditorPageSetResult {
    PdfEditorDocument document;
    QList<int> selection; // the pages to show selected afterwards, ascending
    int current = 0;      // the page to show in the workspace
};

// Ascending, each index once, only those inside a `pageCount` document.
QList<int> pdfEditorPageSet(const QList<int> &indices, int pageCount);

// Each page of the set turned by `quarterTurns` (clockwise, negative for anticlockwise).
std::optional<PdfEditorPageSetResult> rotatePdfEditorPages(const PdfEditorDocument &document, const QList<int> &indices,
                                                           int quarterTurns);
// A copy of each page of the set right after it; the copies end selected.
std::optional<PdfEditorPageSetResult> duplicatePdfEditorPages(const PdfEditorDocument &document,
                                                              const QList<int> &indices);
// The set taken out; none when it would take every page (a document keeps
// at least one). The page after the first one taken out becomes current.
std::optional<PdfEditorPageSetResult> deletePdfEditorPages(const PdfEditorDocument &document,
                                                           const QList<int> &indices);
// The set taken out and put back together, in its order, at `insertAt` (an
// insertion position 0 … pageCount counted before the set is taken out);
// none when nothing would move.
std::optional<PdfEditorPageSetResult> movePdfEditorPages(const PdfEditorDocument &document, const QList<int> &indices,
                                                         int insertAt);
