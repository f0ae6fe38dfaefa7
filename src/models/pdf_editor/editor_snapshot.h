#pragma once

#include "models/pdf_editor/pdf_editor_document.h"
#include "services/pdf_editor/pdf_editor_document_pool.h"

// One undo/redo history entry: the whole editor document at one moment.
// Independent of the live document (later edits never reach it), yet cheap:
// the pool clone shares the source bytes and the document its page records.
struct EditorSnapshot {
    PdfEditorDocumentPool pool; // a clone: bytes only, nothing opened
    PdfEditorDocument document;
    int selectedIndex = 0;
};
