/*
 * Builds the editor's commands as shared QAction objects and keeps their state in step with the
 * editor. The constructor wires the actions to the controller or the view state and notes their
 * keys in a property; nothing answers to a key until applyShortcuts() copies them over at the end.
 * From then on, signals from the controller and its tool state lead to refresh(), which works out
 * enabled flags, check marks and the undo and redo tooltips from scratch.
 * setKeysTakenByTextField() takes the keys off while a text field needs them and puts them back
 * afterwards.
 */
#include "controllers/pdf_editor_actions.h"

#include "controllers/pdf_editor_controller.h"
#include "controllers/pdf_editor_view_state.h"
#include "models/pdf_editor/pdf_editor_overlay_geometry.h"

#include <QAction>
#include <QActionGroup>
#include <QHash>
#include <QKeySequence>

namespace {

// The keys an action answers to, kept apart so they can be taken off and put back.
const char *const keysProperty = "pdfEditorKeys";

// Only notes the keys; they take effect when applyShortcuts() runs, so in the constructor this has
// to be called before that.
void setKeys(QAction *action, const QList<QKeySequence> &keys)
{
    action->setProperty(keysProperty, QVariant::fromValue(keys));
}

// Depends on the platform and may hold several sequences or none, in which case the action has no
// key from here.
QList<QKeySequence> standard(QKeySequence::StandardKey key)
{
    return QKeySequence::keyBindings(key);
}

// `keys` after the standard ones, without repeating any.
QList<QKeySequence> standardAnd(QKeySequence::StandardKey key, const QList<QKeySequence> &keys)
{
    // If the platform's redo keys are Ctrl+Shift+Z alone, redo ends up with Ctrl+Shift+Z, Ctrl+Y:
    // the platform's own come first, and the second Ctrl+Shift+Z is skipped.
    QList<QKeySequence> all = standard(key);
    for (const QKeySequence &extra : keys) {
        if (!all.contains(extra))
            all.append(extra);
    }
    return all;
}

// An undo text of "Rotate" gives "Undo Rotate"; with nothing to undo the text is empty and the
// plain verb is left, without a trailing space.
QString withLabel(const QString &verb, const QString &label)
{
    return label.isEmpty() ? verb : verb + QLatin1Char(' ') + label;
}

} // namespace

PdfEditorActions::PdfEditorActions(PdfEditorController *editor, PdfEditorViewState *view, QObject *parent)
    : QObject(parent), m_editor(editor), m_view(view)
{
    PdfEditorController *e = editor;
    m_undo = make(QStringLiteral("undo"), QStringLiteral("Undo"));
    setKeys(m_undo, standard(QKeySequence::Undo));
    connect(m_undo, &QAction::triggered, e, &PdfEditorController::undo);
    m_redo = make(QStringLiteral("redo"), QStringLiteral("Redo"));
    setKeys(m_redo,
            standardAnd(QKeySequence::Redo, {QKeySequence(Qt::ControlModifier | Qt::Key_Y),
                                             QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z)}));
    connect(m_redo, &QAction::triggered, e, &PdfEditorController::redo);
    m_save = make(QStringLiteral("save"), QStringLiteral("Save changes"));
    setKeys(m_save, standard(QKeySequence::Save));
    // The lambda drops the checked flag that triggered() carries, so it cannot end up as an
    // argument of savePdf().
    connect(m_save, &QAction::triggered, e, [e] { e->savePdf(); });
    m_print = make(QStringLiteral("print"), QStringLiteral("Print"));
    setKeys(m_print, standard(QKeySequence::Print));
    connect(m_print, &QAction::triggered, e, [e] { e->printPdf(); });
    m_addBlankPage = make(QStringLiteral("addBlankPage"), QStringLiteral("Add Blank Page"));
    connect(m_addBlankPage, &QAction::triggered, e, [e] { e->onAddBlankPage(); });
    m_addPdf = make(QStringLiteral("addPdf"), QStringLiteral("Add Document"));
    connect(m_addPdf, &QAction::triggered, e, [e] { e->onAddDocument(); });
    m_turnLeft = make(QStringLiteral("turnLeft"), QStringLiteral("Left Rotate"));
    connect(m_turnLeft, &QAction::triggered, e, &PdfEditorController::rotateSelectedPageLeft);
    m_turnRight = make(QStringLiteral("turnRight"), QStringLiteral("Right Rotate"));
    connect(m_turnRight, &QAction::triggered, e, &PdfEditorController::rotateSelectedPage);
    m_duplicatePage = make(QStringLiteral("duplicatePage"), QStringLiteral("Duplicate page"));
    connect(m_duplicatePage, &QAction::triggered, e, &PdfEditorController::duplicateSelectedPage);
    m_deletePage = make(QStringLiteral("deletePage"), QStringLiteral("Delete page"));
    connect(m_deletePage, &QAction::triggered, e, &PdfEditorController::deleteSelectedPage);
    // The three cases in this handler are repeated in refresh(), which enables the action; a
    // change to one needs the same change in the other, or Delete is enabled with nothing to do or
    // disabled when it could act.
    m_deleteSelection = make(QStringLiteral("deleteSelection"), QStringLiteral("Delete"));
    setKeys(m_deleteSelection, standard(QKeySequence::Delete));
    connect(m_deleteSelection, &QAction::triggered, e, [e] {
        // The selected annotation in its tool; the selected page only when no
        // tool is open, so a Delete meant for a crop or a filter does nothing.
        if (e->tools().textMode() && e->tools().selectedTextId())
            e->onDeleteSelectedText();
        else if (e->tools().signMode() && e->tools().selectedSignatureId())
            e->onDeleteSelectedSignature();
        else if (e->tools().activeTool() == EditToolbarTool::move)
            e->deleteSelectedPage();
    });
    m_zoomIn = make(QStringLiteral("zoomIn"), QStringLiteral("Zoom in"));
    // "+" needs Shift on most layouts, so Ctrl+= means zoom in as well.
    setKeys(m_zoomIn,
            standardAnd(QKeySequence::ZoomIn, {QKeySequence(Qt::ControlModifier | Qt::Key_Equal),
                                               QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Plus)}));
    connect(m_zoomIn, &QAction::triggered, view, &PdfEditorViewState::zoomIn);
    m_zoomOut = make(QStringLiteral("zoomOut"), QStringLiteral("Zoom out"));
    setKeys(m_zoomOut, standard(QKeySequence::ZoomOut));
    connect(m_zoomOut, &QAction::triggered, view, &PdfEditorViewState::zoomOut);
    m_zoomReset = make(QStringLiteral("zoomReset"), QStringLiteral("Actual size"));
    // No standard key exists; Ctrl+0 as in most viewers.
    setKeys(m_zoomReset, {QKeySequence(Qt::ControlModifier | Qt::Key_0)});
    connect(m_zoomReset, &QAction::triggered, view, &PdfEditorViewState::zoomReset);

    m_previousPage = make(QStringLiteral("previousPage"), QStringLiteral("Previous page"));
    setKeys(m_previousPage, standard(QKeySequence::MoveToPreviousPage));
    connect(m_previousPage, &QAction::triggered, e, &PdfEditorController::previousPage);
    m_nextPage = make(QStringLiteral("nextPage"), QStringLiteral("Next page"));
    setKeys(m_nextPage, standard(QKeySequence::MoveToNextPage));
    connect(m_nextPage, &QAction::triggered, e, &PdfEditorController::nextPage);
    // Plain Up and Down serve two purposes, so they go through nudgeOrPage() and are absent from
    // the nudge table below; a second enabled action with the same key would make the shortcut
    // ambiguous, and Qt would trigger neither.
    m_upKey = make(QStringLiteral("up"), QStringLiteral("Up"));
    setKeys(m_upKey, {QKeySequence(Qt::Key_Up)});
    connect(m_upKey, &QAction::triggered, this, [this] { nudgeOrPage(-annotationNudgeStep, false); });
    m_downKey = make(QStringLiteral("down"), QStringLiteral("Down"));
    setKeys(m_downKey, {QKeySequence(Qt::Key_Down)});
    connect(m_downKey, &QAction::triggered, this, [this] { nudgeOrPage(annotationNudgeStep, true); });
    m_firstPage = make(QStringLiteral("firstPage"), QStringLiteral("First page"));
    setKeys(m_firstPage, {QKeySequence(Qt::Key_Home)});
    connect(m_firstPage, &QAction::triggered, e, [e] { e->selectPage(0); });
    m_lastPage = make(QStringLiteral("lastPage"), QStringLiteral("Last page"));
    setKeys(m_lastPage, {QKeySequence(Qt::Key_End)});
    connect(m_lastPage, &QAction::triggered, e, [e] { e->selectPage(e->pageCount() - 1); });
    m_leaveTool = make(QStringLiteral("leaveTool"), QStringLiteral("Done"));
    setKeys(m_leaveTool, standard(QKeySequence::Cancel));
    connect(m_leaveTool, &QAction::triggered, e, &PdfEditorController::leaveTool);

    const QList<std::tuple<QKeyCombination, double, double>> nudges{
        {Qt::Key_Left, -annotationNudgeStep, 0},
        {Qt::Key_Right, annotationNudgeStep, 0},
        {Qt::ShiftModifier | Qt::Key_Left, -annotationLargeNudgeStep, 0},
        {Qt::ShiftModifier | Qt::Key_Right, annotationLargeNudgeStep, 0},
        {Qt::ShiftModifier | Qt::Key_Up, 0, -annotationLargeNudgeStep},
        {Qt::ShiftModifier | Qt::Key_Down, 0, annotationLargeNudgeStep},
    };
    for (const auto &[key, dx, dy] : nudges) {
        QAction *action = make(QStringLiteral("nudge"), QStringLiteral("Move selection"));
        setKeys(action, {QKeySequence(key)});
        connect(action, &QAction::triggered, this, [this, dx = dx, dy = dy] { nudge(dx, dy); });
        m_nudges.append(action);
    }

    m_tools = new QActionGroup(this);
    // The optional form lets a click uncheck the checked action and allows a state in which no
    // tool is checked.
    m_tools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const PdfEditorToolRow &row : pdfEditorToolRows()) {
        QAction *action = make(QStringLiteral("tool_") + row.key, row.label);
        action->setCheckable(true);
        m_tools->addAction(action);
        // The controller decides what is checked: a click only asks.
        connect(action, &QAction::triggered, this, [this, tool = row.tool] {
            m_editor->enterTool(tool);
            // Qt flips the check mark before triggered() arrives. If enterTool() leaves the active
            // tool unchanged and nothing signals, this call puts the mark back.
            refresh();
        });
        m_toolActions.append({row.tool, action});
    }

    for (auto signal :
         {&PdfEditorController::changed, &PdfEditorController::historyChanged, &PdfEditorController::busyChanged})
        connect(editor, signal, this, &PdfEditorActions::refresh);
    for (auto signal : {&PdfEditorToolState::toolChanged, &PdfEditorToolState::selectionChanged})
        connect(&editor->tools(), signal, this, &PdfEditorActions::refresh);
    connect(editor, &PdfEditorController::fileDialogOpenChanged, this, &PdfEditorActions::refresh);
    // Has to follow the last setKeys() call and the filling of m_nudges and m_toolActions, as
    // all() collects the actions from there.
    applyShortcuts();
    refresh();
}

QAction *PdfEditorActions::make(const QString &name, const QString &text)
{
    auto *action = new QAction(text, this);
    action->setObjectName(QStringLiteral("editAction_") + name);
    return action;
}

// Null for a tool that has no row in pdfEditorToolRows(), so callers have to check.
QAction *PdfEditorActions::tool(EditToolbarTool tool) const
{
    for (const auto &[t, action] : m_toolActions) {
        if (t == tool)
            return action;
    }
    return nullptr;
}

// A new action has to be added here by hand: applyShortcuts() goes through this list, so one left
// out would not answer to the keys noted for it.
QList<QAction *> PdfEditorActions::all() const
{
    QList<QAction *> list{m_undo,      m_redo,      m_save,          m_print,      m_addBlankPage,    m_addPdf,
                          m_turnLeft,  m_turnRight, m_duplicatePage, m_deletePage, m_deleteSelection, m_zoomIn,
                          m_zoomOut,   m_zoomReset, m_previousPage,  m_nextPage,   m_firstPage,       m_lastPage,
                          m_leaveTool, m_upKey,     m_downKey};
    list += m_nudges;
    for (const auto &[tool, action] : m_toolActions)
        list.append(action);
    return list;
}

void PdfEditorActions::setKeysTakenByTextField(bool taken)
{
    if (taken == m_keysTaken)
        return;
    m_keysTaken = taken;
    applyShortcuts();
}

// An empty list takes the shortcuts off but leaves the actions enabled, so they can still be
// clicked while keys such as Delete or Home are left to the text field. The noted keys stay in the
// property for the way back.
void PdfEditorActions::applyShortcuts()
{
    for (QAction *action : all())
        action->setShortcuts(m_keysTaken ? QList<QKeySequence>()
                                         : action->property(keysProperty).value<QList<QKeySequence>>());
}

// Tries to move the selection first and pages only if there is nothing to move or nudgeSelection()
// returns false. Up passes a negative dy with down false, so its fallback is previousPage().
void PdfEditorActions::nudgeOrPage(double dy, bool down)
{
    if (m_editor->canNudge() && m_editor->nudgeSelection(QPointF(0, dy)))
        return;
    if (down)
        m_editor->nextPage();
    else
        m_editor->previousPage();
}

// Unlike nudgeOrPage() this ignores the result: a nudge that does nothing does not turn the page.
void PdfEditorActions::nudge(double dx, double dy)
{
    m_editor->nudgeSelection(QPointF(dx, dy));
}

void PdfEditorActions::refresh()
{
    const PdfEditorController &e = *m_editor;
    // Busy, closed or behind a file dialog: the controller refuses commands
    // anyway; greyed out, the buttons say so.
    const bool ready = !e.isClosed() && !e.isBusy() && !e.isFileDialogOpen();
    // Adding a blank page or a document works without one open, so those two actions use ready
    // alone, while page and zoom commands also need a document.
    const bool pages = ready && e.hasDocument();
    const bool noTool = e.tools().activeTool() == EditToolbarTool::move;

    m_undo->setEnabled(ready && e.canUndo());
    m_undo->setToolTip(withLabel(QStringLiteral("Undo"), e.undoStack()->undoText()));
    m_redo->setEnabled(ready && e.canRedo());
    m_redo->setToolTip(withLabel(QStringLiteral("Redo"), e.undoStack()->redoText()));
    m_save->setEnabled(ready && e.canSave());
    m_print->setEnabled(ready && e.canPrint());
    m_addBlankPage->setEnabled(ready);
    m_addPdf->setEnabled(ready);
    for (QAction *action : {m_turnLeft, m_turnRight, m_duplicatePage, m_deletePage, m_zoomIn, m_zoomOut, m_zoomReset,
                            m_firstPage, m_lastPage})
        action->setEnabled(pages);
    m_deleteSelection->setEnabled(pages
                                  && ((e.tools().textMode() && e.tools().selectedTextId())
                                      || (e.tools().signMode() && e.tools().selectedSignatureId()) || noTool));
    // Up and Down stay enabled without a selection because they then turn pages; the actions in
    // m_nudges need canNudge().
    for (QAction *action : {m_previousPage, m_nextPage, m_upKey, m_downKey})
        action->setEnabled(pages);
    m_leaveTool->setEnabled(ready && !noTool);
    // Disabled, an arrow key is left to the focused control.
    for (QAction *action : std::as_const(m_nudges))
        action->setEnabled(ready && e.canNudge());
    for (const auto &[tool, action] : m_toolActions) {
        action->setEnabled(pages);
        // setChecked() emits toggled() but not triggered(), so setting the mark here does not call
        // enterTool() again.
        action->setChecked(e.tools().activeTool() == tool);
    }
}
