#pragma once

#include "models/pdf_editor/editor_snapshot.h"

#include <QList>

#include <optional>

// The editor's undo and redo stacks, newest entry last. Unbounded: an entry
// shares the document's page records and source bytes, so it costs a few
// bytes per page (see bench_editor_history).
class PdfEditorHistory
{
public:
    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    int undoCount() const { return int(m_undo.size()); }
    int redoCount() const { return int(m_redo.size()); }

    // A new edit: `current` goes onto the undo stack and the redo stack empties.
    void record(EditorSnapshot current);
    // Steps back: `current` goes onto the redo stack and the newest undo entry
    // comes back; none (and nothing changes) when there is no undo entry.
    std::optional<EditorSnapshot> undo(EditorSnapshot current);
    // The mirror image of undo.
    std::optional<EditorSnapshot> redo(EditorSnapshot current);

private:
    QList<EditorSnapshot> m_undo;
    QList<EditorSnapshot> m_redo;
};
