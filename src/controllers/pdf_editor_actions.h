#pragma once

#include <QList>
#include <QObject>

class PdfEditorController;
class PdfEditorViewState;
class QAction;
class QActionGroup;
enum class EditToolbarTool;

// The editor's commands as actions: one QAction per command, shared by the
// toolbar, the thumbnails' buttons, the page controls and the keyboard (the
// screen adds them to itself with their shortcuts). Each is enabled, checked
// and labelled from the controller's state, and triggering one runs its
// command; no view decides that on its own.
//
// Keys follow the platform's standard sequences where it has one, plus the
// ones most editors accept beside them (Ctrl+Y and Ctrl+Shift+Z for redo,
// Ctrl+= and Ctrl+0 for the zoom). Up and Down nudge the selected item when
// there is one to move, and otherwise go to the previous or next page.
class PdfEditorActions : public QObject
{
    Q_OBJECT

public:
    // The zoom actions act on `view`.
    PdfEditorActions(PdfEditorController *editor, PdfEditorViewState *view, QObject *parent = nullptr);

    QAction *undo() const { return m_undo; }
    QAction *redo() const { return m_redo; }
    QAction *save() const { return m_save; }
    QAction *print() const { return m_print; }
    QAction *addBlankPage() const { return m_addBlankPage; }
    QAction *addPdf() const { return m_addPdf; }
    QAction *turnLeft() const { return m_turnLeft; }
    QAction *turnRight() const { return m_turnRight; }
    QAction *duplicatePage() const { return m_duplicatePage; }
    QAction *deletePage() const { return m_deletePage; }
    // Delete: the selected text or signature in its tool, else the page.
    QAction *deleteSelection() const { return m_deleteSelection; }
    QAction *zoomIn() const { return m_zoomIn; }
    QAction *zoomOut() const { return m_zoomOut; }
    QAction *zoomReset() const { return m_zoomReset; }
    QAction *previousPage() const { return m_previousPage; }
    QAction *nextPage() const { return m_nextPage; }
    QAction *firstPage() const { return m_firstPage; }
    QAction *lastPage() const { return m_lastPage; }
    QAction *leaveTool() const { return m_leaveTool; }
    // The tool that opens `tool`'s panel (checked while it is open); none
    // for the move tool, which is no panel.
    QAction *tool(EditToolbarTool tool) const;
    QActionGroup *tools() const { return m_tools; }

    // Every action, for the screen to add to itself.
    QList<QAction *> all() const;

    // While a text field has the keyboard, the keys it uses for editing
    // (Delete, arrows, Home, End, Page Up/Down, undo…) are its own: the
    // actions drop their shortcuts meanwhile and keep working as buttons.
    void setKeysTakenByTextField(bool taken);

    // Refreshes every action from the controller (called on its signals).
    void refresh();

private:
    QAction *make(const QString &name, const QString &text);
    void nudgeOrPage(double dy, bool down);
    void nudge(double dx, double dy);
    void applyShortcuts();

    PdfEditorController *m_editor;
    PdfEditorViewState *m_view;
    QAction *m_undo, *m_redo, *m_save, *m_print, *m_addBlankPage, *m_addPdf, *m_turnLeft, *m_turnRight,
        *m_duplicatePage, *m_deletePage, *m_deleteSelection, *m_zoomIn, *m_zoomOut, *m_zoomReset, *m_previousPage,
        *m_nextPage, *m_firstPage, *m_lastPage, *m_leaveTool;
    // Up and Down: a nudge of the selected item when there is one, else a page.
    QAction *m_upKey, *m_downKey;
    // Arrow-key nudges (Left/Right, with and without Shift; Up/Down with
    // Shift). Plain Up and Down are previousPage and nextPage.
    QList<QAction *> m_nudges;
    QActionGroup *m_tools;
    QList<std::pair<EditToolbarTool, QAction *>> m_toolActions;
    bool m_keysTaken = false;
};
