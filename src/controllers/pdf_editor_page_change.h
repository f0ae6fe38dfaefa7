#pragma once

#include "models/pdf_editor/pdf_editor_document.h"

// How the page list went from one document to another, told as the single
// change a view can apply cheaply. Pages count as unchanged when both
// documents hold the very same record (PdfEditorDocument::isSamePage), so a
// page an edit or an undo did not touch is never reported.
struct PdfEditorPageChange {
    enum class Kind {
        none,     // every page is the same record
        changed,  // pages first … first + count − 1 hold new records, same count
        inserted, // count new pages at first
        removed,  // count pages at first are gone
        moved,    // the page at from is now at to, the others shifted
        reset,    // anything else: treat every page as new
    };
    Kind kind = Kind::none;
    int first = 0;
    int count = 0;
    int from = 0;
    int to = 0;

    friend bool operator==(const PdfEditorPageChange &, const PdfEditorPageChange &) = default;
};

// Compares the documents from both ends: whatever lies between the shared
// head and the shared tail is the change.
PdfEditorPageChange describePageChange(const PdfEditorDocument &before, const PdfEditorDocument &after);
