/*
 * Swaps whole snapshots between two stacks. The caller hands in the state it is leaving, which
 * lands on the opposite stack, so an undo followed by a redo returns to it.
 */
#include "controllers/pdf_editor_history.h"

void PdfEditorHistory::record(EditorSnapshot current)
{
    m_undo.append(std::move(current));
    m_redo.clear();
}

std::optional<EditorSnapshot> PdfEditorHistory::undo(EditorSnapshot current)
{
    if (m_undo.isEmpty())
        return std::nullopt;
    m_redo.append(std::move(current));
    return m_undo.takeLast();
}

std::optional<EditorSnapshot> PdfEditorHistory::redo(EditorSnapshot current)
{
    if (m_redo.isEmpty())
        return std::nullopt;
    m_undo.append(std::move(current));
    return m_redo.takeLast();
}
