/*
 * Translates key events into editor commands and nudge offsets without keeping any state. Both
 * functions ignore the keypad flag where they compare modifiers themselves, and an empty result
 * means the key is not theirs.
 */
#include "controllers/pdf_editor_shortcuts.h"

#include "models/pdf_editor/pdf_editor_overlay_geometry.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <array>
#include <utility>

namespace {

bool isCombination(const QKeyEvent &event, QKeyCombination combination)
{
    // The comparison is exact apart from the keypad flag: Ctrl+0 on the numeric keypad matches
    // Ctrl+0, while Ctrl+Alt+0 does not.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return QKeyCombination(modifiers, Qt::Key(event.key())) == combination;
}

} // namespace

std::optional<PdfEditorShortcut> pdfEditorShortcutFor(const QKeyEvent &event)
{
    using S = PdfEditorShortcut;
    // The size is written out, so a new row needs it raised. Raising it without adding a row would
    // leave a zero-filled pair that maps to undo.
    static constexpr std::array<std::pair<QKeySequence::StandardKey, S>, 10> standard{{
        {QKeySequence::Undo, S::undo},
        {QKeySequence::Redo, S::redo},
        {QKeySequence::Save, S::save},
        {QKeySequence::Print, S::print},
        {QKeySequence::ZoomIn, S::zoomIn},
        {QKeySequence::ZoomOut, S::zoomOut},
        {QKeySequence::Delete, S::deleteSelection},
        {QKeySequence::MoveToPreviousPage, S::previousPage},
        {QKeySequence::MoveToNextPage, S::nextPage},
        {QKeySequence::Cancel, S::leaveTool},
    }};
    // The first match wins. matches() covers every key sequence the platform binds to the standard
    // key, not just the primary one.
    for (const auto &[key, shortcut] : standard) {
        if (event.matches(key))
            return shortcut;
    }
    // "+" needs Shift on most layouts, so Ctrl+Shift+= and Ctrl+= mean zoom
    // in as well; Ctrl+0 resets as in most viewers.
    if (isCombination(event, Qt::ControlModifier | Qt::Key_Equal)
        || isCombination(event, Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Plus))
        return S::zoomIn;
    if (isCombination(event, Qt::ControlModifier | Qt::Key_0))
        return S::zoomReset;
    return std::nullopt;
}

std::optional<QPointF> pdfEditorNudgeFor(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    // Arrows combined with Ctrl, Alt or Meta are left alone, as is Shift together with any of
    // them.
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)
        return std::nullopt;
    const double step = modifiers == Qt::ShiftModifier ? annotationLargeNudgeStep : annotationNudgeStep;
    switch (event.key()) {
    case Qt::Key_Left:
        return QPointF(-step, 0);
    case Qt::Key_Right:
        return QPointF(step, 0);
    // Y grows downwards, so Up is the negative direction.
    case Qt::Key_Up:
        return QPointF(0, -step);
    case Qt::Key_Down:
        return QPointF(0, step);
    default:
        return std::nullopt;
    }
}
