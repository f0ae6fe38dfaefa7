/*
 * Hands one of two stored snapshots to the caller's apply function, the earlier on undo and the
 * later on redo, and takes over a following command's result when the merge keys match.
 */
#include "controllers/pdf_editor_change_command.h"

namespace {
// Every mergeable editor command shares this id; the merge key tells them apart.
constexpr int mergeableCommandId = 0x504c;
} // namespace

PdfEditorChangeCommand::PdfEditorChangeCommand(const QString &label, EditorSnapshot before, EditorSnapshot after,
                                               QString mergeKey, Apply apply)
    : QUndoCommand(label), m_before(std::move(before)), m_after(std::move(after)), m_mergeKey(std::move(mergeKey)),
      m_apply(std::move(apply))
{}

void PdfEditorChangeCommand::undo()
{
    m_apply(m_before, true);
}

void PdfEditorChangeCommand::redo()
{
    // QUndoStack::push calls redo at once, so m_done is still false on that run.
    m_apply(m_after, m_done);
    m_done = true;
}

int PdfEditorChangeCommand::id() const
{
    // QUndoStack does not try to merge commands whose id is -1.
    return m_mergeKey.isEmpty() ? -1 : mergeableCommandId;
}

bool PdfEditorChangeCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = dynamic_cast<const PdfEditorChangeCommand *>(other);
    if (!next || next->m_mergeKey != m_mergeKey)
        return false;
    m_after = next->m_after;
    setText(next->text());
    return true;
}
