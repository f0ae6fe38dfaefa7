#pragma once

#include "controllers/pdf_editor_controller.h"

#include <QWidget>

#include <optional>

class EditBusyOverlay;
class QAbstractButton;
class QHBoxLayout;
class EditThumbnailsPanel;
class EditToolbar;
class EditWorkspace;
class PdfEditorActions;
class PdfEditorRenderScheduler;
class PdfEditorViewState;

// The PDF editor screen at "/edit". It owns one PdfEditorController, which
// holds the editor's state and runs its commands, and the views that show
// that state: the app sidebar, the toolbar across the top, and below it the
// thumbnails, the workspace and the settings panel, with the busy overlay
// over everything while the editor loads, appends, saves or prints.
//
// The editor's commands are actions (PdfEditorActions) added to the screen,
// so their keys work wherever the focus is inside it, and never while a
// dialog (another window) or a text field has the keyboard. The screen also
// tells the controller the zoom modifier on every key event, asks the router
// and the window to let it confirm leaving with unsaved changes, and pauses
// page drawing while a file dialog is open.
class EditPage : public QWidget
{
    Q_OBJECT

public:
    // The session's PDF opens at once; without one the editor starts empty.
    // `config` defaults to the app's dialogs and rasteriser.
    explicit EditPage(std::optional<PdfEditorSession> session, std::optional<PdfEditorControllerConfig> config = {},
                      QWidget *parent = nullptr);
    ~EditPage() override;

    PdfEditorController *controller() const { return m_controller; }
    PdfEditorActions *actions() const { return m_actions; }
    // How the pages are looked at (zoom, hand tool): the workspace's, kept here
    // because the actions and the keyboard change it too.
    PdfEditorViewState *viewState() const { return m_view; }
    PdfEditorRenderScheduler *renderScheduler() const { return m_scheduler; }
    EditToolbar *toolbar() const { return m_toolbar; }
    EditThumbnailsPanel *thumbnailsPanel() const { return m_thumbnails; }
    EditWorkspace *workspace() const { return m_workspace; }
    QWidget *settingsPanelSlot() const { return m_settingsSlot; }
    EditBusyOverlay *busyOverlay() const { return m_busy; }

    // Below this width the side panels give way to the page: narrower
    // thumbnails, and the settings panel as a drawer over the workspace's
    // right edge, opened and closed by settingsDrawerButton().
    static constexpr int narrowWidth = 1100;
    bool isNarrow() const { return m_narrow; }
    QAbstractButton *settingsDrawerButton() const { return m_drawerButton; }
    bool isSettingsDrawerOpen() const { return m_narrow && m_drawerOpen; }
    void setSettingsDrawerOpen(bool open);

    // The system dialogs the editor asks through (save, print, edit text,
    // "Save changes to NAME?"…).
    static PdfEditorDialogs appDialogs(QWidget *page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void followFocus(QWidget *focus);
    void applyWidth();
    void placeDrawer();

    PdfEditorController *m_controller = nullptr;
    PdfEditorActions *m_actions = nullptr;
    PdfEditorViewState *m_view = nullptr;
    PdfEditorRenderScheduler *m_scheduler = nullptr;
    EditToolbar *m_toolbar = nullptr;
    EditThumbnailsPanel *m_thumbnails = nullptr;
    EditWorkspace *m_workspace = nullptr;
    QWidget *m_settingsSlot = nullptr;
    EditBusyOverlay *m_busy = nullptr;
    QHBoxLayout *m_body = nullptr;
    QAbstractButton *m_drawerButton = nullptr;
    bool m_narrow = false;
    bool m_drawerOpen = false;
};
