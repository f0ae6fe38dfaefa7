#pragma once

#include "models/pdf_editor/editor_snapshot.h"

#include <QString>
#include <QUndoCommand>

#include <functional>

// One step of the editor's history: the document before and after a change,
// under the name the History panel and the undo button show ("Turn page 2").
//
// Every change is a pair of snapshots, whatever it did, so a command that
// acts on several pages at once (a turn or a delete of a selection) is still
// one step: build its `after` document and commit it like any other.
//
// Commands with the same non-empty merge key that follow each other become
// one step (a drag of one text, arrow nudges of one signature): the first
// keeps its `before`, the last gives its `after`. Merging never crosses the
// saved state (QUndoStack keeps the clean command as it is).
class PdfEditorChangeCommand : public QUndoCommand
{
public:
    // Brings a snapshot in; `replay` is false only for the command's first
    // run, when the change is being made rather than undone or redone.
    using Apply = std::function<void(const EditorSnapshot &snapshot, bool replay)>;

    PdfEditorChangeCommand(const QString &label, EditorSnapshot before, EditorSnapshot after, QString mergeKey,
                           Apply apply);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    const QString &mergeKey() const { return m_mergeKey; }
    const EditorSnapshot &before() const { return m_before; }
    const EditorSnapshot &after() const { return m_after; }

private:
    EditorSnapshot m_before;
    EditorSnapshot m_after;
    QString m_mergeKey;
    Apply m_apply;
    bool m_done = false;
};
