#pragma once

// Which source page a logical page shows: a document of the document pool and
// a zero-based page inside it. Two logical pages may point at the same source
// page (after a duplicate), so references deliberately have no equality.
struct PdfEditorPageRef {
    int documentIndex = 0;
    int pageIndex = 0;

    PdfEditorPageRef copy() const { return {documentIndex, pageIndex}; }
};
