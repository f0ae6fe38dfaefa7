#pragma once

#include <QPointF>

#include <optional>

class QKeyEvent;

// The editor's keyboard shortcuts. Each is a platform standard key where the
// platform has one (QKeySequence::StandardKey), so it follows the platform's
// conventions (Ctrl+Z here, Cmd+Z on a Mac, …).
enum class PdfEditorShortcut {
    undo,            // QKeySequence::Undo
    redo,            // QKeySequence::Redo
    save,            // QKeySequence::Save
    print,           // QKeySequence::Print
    zoomIn,          // QKeySequence::ZoomIn, and Ctrl+= (the same key without Shift)
    zoomOut,         // QKeySequence::ZoomOut
    zoomReset,       // Ctrl+0: no standard key exists
    deleteSelection, // QKeySequence::Delete
    previousPage,    // QKeySequence::MoveToPreviousPage (Page Up)
    nextPage,        // QKeySequence::MoveToNextPage (Page Down)
    leaveTool,       // QKeySequence::Cancel (Escape)
};

// The shortcut a key press stands for, if any.
std::optional<PdfEditorShortcut> pdfEditorShortcutFor(const QKeyEvent &event);

// An arrow key as a nudge of the selected text, signature or crop, in
// fractions of the page box: a small step, or a large one with Shift.
std::optional<QPointF> pdfEditorNudgeFor(const QKeyEvent &event);
