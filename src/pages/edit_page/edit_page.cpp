#include "pages/edit_page/edit_page.h"

#include "components/app_sidebar.h"
#include "controllers/pdf_editor_actions.h"
#include "controllers/pdf_editor_view_state.h"
#include "pages/edit_page/edit_busy_overlay.h"
#include "pages/edit_page/edit_page_controls.h"
#include "pages/edit_page/edit_signature_dialog.h"
#include "pages/edit_page/edit_text_dialog.h"
#include "pages/edit_page/edit_thumbnails_panel.h"
#include "pages/edit_page/edit_toolbar.h"
#include "pages/edit_page/edit_workspace.h"
#include "pages/edit_page/empty_upload_panel.h"
#include "pages/edit_page/settings/edit_settings_panel.h"
#include "pages/edit_page/settings/filter_thumbnails_row.h"
#include "pages/edit_page/settings/password_dialog.h"
#include "pages/edit_page/settings/rename_file_dialog.h"
#include "router/app_router.h"
#include "services/pdf_editor/pdf_editor_render_scheduler.h"
#include "services/ui/conversion_download.h"
#include "services/ui/pdf_editor_print.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace {

// "Save changes to NAME?" as the platform's message box. Parentless and
// application-modal, so that nothing but this coroutine can destroy it while
// it is awaited.
QCoro::Task<PdfEditorSaveChangesAnswer> askToSaveChanges(QPointer<QWidget> page, QString name)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, page ? page->window()->windowTitle() : QString(),
                                             QStringLiteral("Save changes to %1?").arg(name),
                                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box->setObjectName(QStringLiteral("saveChangesMessageBox"));
    box->setWindowModality(Qt::ApplicationModal);
    box->button(QMessageBox::Discard)->setText(QStringLiteral("Don't Save"));
    box->setDefaultButton(QMessageBox::Save);
    box->setEscapeButton(QMessageBox::Cancel);
    box->open();
    co_await qCoro(box.get(), &QDialog::finished);
    const QMessageBox::StandardButton pressed = box->standardButton(box->clickedButton());
    box.release()->deleteLater();
    switch (pressed) {
    case QMessageBox::Save:
        co_return PdfEditorSaveChangesAnswer::save;
    case QMessageBox::Discard:
        co_return PdfEditorSaveChangesAnswer::discard;
    default:
        co_return PdfEditorSaveChangesAnswer::cancel;
    }
}

// The answer of a screen that has gone: nothing holds the user back.
QCoro::Task<bool> gone()
{
    co_return true;
}

// Puts a view into the place another view keeps for it, filling it.
void fillSlot(QWidget *slot, QWidget *view)
{
    // The layout makes the slot the parent of the view, so a view built without a parent is owned
    // and deleted by its slot from here on.
    auto *layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
}

} // namespace

EditPage::EditPage(std::optional<PdfEditorSession> session, std::optional<PdfEditorControllerConfig> config,
                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("editPage"));
    setProperty("sessionFileName", session ? session->fileName : QString());
    if (!config) {
        config = PdfEditorControllerConfig();
        config->dialogs = appDialogs(this);
    }
    m_controller = new PdfEditorController(std::move(*config), this);

    // Two drawings at a time: one can open its document while the other draws.
    QPointer<PdfEditorController> editor = m_controller;
    m_scheduler = new PdfEditorRenderScheduler(
        [editor](PdfEditorPageRef ref, double pixelsPerPoint) -> QCoro::Task<PdfEditorRenderedPage> {
            if (!editor)
                throw PdfRasterizerError(QStringLiteral("The editor has closed."));
            return editor->renderPage(ref, pixelsPerPoint);
        },
        2, this);
    // A file dialog keeps the UI thread to itself (its typing, its listing).
    connect(m_controller, &PdfEditorController::fileDialogOpenChanged, m_scheduler,
            &PdfEditorRenderScheduler::setPaused);

    // Before the views: they bind their buttons to the actions.
    m_view = new PdfEditorViewState(m_controller, this);
    m_actions = new PdfEditorActions(m_controller, m_view, this);
    for (QAction *action : m_actions->all()) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { followFocus(now); });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new AppSidebar(AppSidebarSection::edit, this));
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    m_toolbar = new EditToolbar(m_controller, m_actions, this);
    column->addWidget(m_toolbar);
    auto *body = new QHBoxLayout;
    m_body = body;
    body->setSpacing(0);
    m_thumbnails = new EditThumbnailsPanel(m_controller, m_scheduler, this);
    m_workspace = new EditWorkspace(m_controller, m_view, m_scheduler, this);
    m_settingsSlot = new QWidget(this);
    m_settingsSlot->setObjectName(QStringLiteral("editSettingsPanelSlot"));
    fillSlot(m_settingsSlot, new EditSettingsPanel(m_controller, m_actions));
    fillSlot(m_toolbar->filterRowSlot(), new FilterThumbnailsRow(m_controller));
    fillSlot(m_workspace->emptyState(), new EmptyUploadPanel(m_controller));
    body->addWidget(m_thumbnails);
    body->addWidget(m_workspace, 1);
    body->addWidget(m_settingsSlot);
    column->addLayout(body, 1);
    row->addLayout(column, 1);

    auto *drawerButton = new EditRoundIconButton(QString(), QStringLiteral("tune"), 20, this);
    drawerButton->setObjectName(QStringLiteral("editSettingsDrawerButton"));
    drawerButton->setToolTip(QStringLiteral("Settings"));
    drawerButton->setColors(Qt::white, Qt::white);
    drawerButton->setAttribute(Qt::WA_StyledBackground);
    drawerButton->setStyleSheet(
        QStringLiteral("#editSettingsDrawerButton { background: #ED1B24; border-radius: 16px; }"));
    drawerButton->hide();
    m_drawerButton = drawerButton;
    connect(drawerButton, &QAbstractButton::clicked, this, [this] { setSettingsDrawerOpen(!m_drawerOpen); });

    m_busy = new EditBusyOverlay(this);
    const auto showBusy = [this] { m_busy->setBusy(m_controller->isBusy()); };
    connect(m_controller, &PdfEditorController::busyChanged, this, showBusy);

    // Only the zoom modifier is read from every key event (the wheel turns
    // into zoom while it is held); the commands' keys are the actions'.
    qApp->installEventFilter(this);
    // Not a coroutine itself: the controller's task keeps what it needs.
    appRouter().setLeaveGuard(this, [editor]() { return editor ? editor->confirmLeave() : gone(); });
    m_controller->start(std::move(session));
    showBusy();
}

void EditPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth();
    m_busy->setGeometry(rect());
}

void EditPage::applyWidth()
{
    const bool narrow = width() < narrowWidth;
    if (narrow != m_narrow) {
        m_narrow = narrow;
        m_thumbnails->setCompact(narrow);
        if (narrow) {
            // Out of the row: the page takes the width, the panel floats over it.
            m_body->removeWidget(m_settingsSlot);
            m_drawerOpen = false;
        } else {
            m_body->addWidget(m_settingsSlot);
            m_settingsSlot->show();
        }
        m_drawerButton->setVisible(narrow);
    }
    placeDrawer();
}

void EditPage::setSettingsDrawerOpen(bool open)
{
    m_drawerOpen = open;
    placeDrawer();
}

void EditPage::placeDrawer()
{
    if (!m_narrow)
        return;
    // Under the toolbar, whose height follows the open tool.
    const int top = m_workspace->mapTo(this, QPoint()).y();
    const int drawerWidth = EditSettingsPanel::panelWidth;
    m_settingsSlot->setVisible(m_drawerOpen);
    if (m_drawerOpen) {
        m_settingsSlot->setGeometry(width() - drawerWidth, top, drawerWidth, height() - top);
        m_settingsSlot->raise();
    }
    const QSize button = m_drawerButton->sizeHint();
    const int right = m_drawerOpen ? width() - drawerWidth : width();
    // Clear of the page column's scroll bar.
    m_drawerButton->setGeometry(right - button.width() - 24, top + 12, button.width(), button.height());
    m_drawerButton->raise();
    m_busy->raise();
}

EditPage::~EditPage()
{
    // Deleting the children moves the focus, and the connection would only
    // go once this is a plain QObject: followFocus would run on a half-gone page.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    qApp->removeEventFilter(this);
    m_controller->close();
}

PdfEditorDialogs EditPage::appDialogs(QWidget *page)
{
    PdfEditorDialogs dialogs;
    QPointer<QWidget> guard = page;
    dialogs.chooseSavePath = [](QString proposedPath) { return askSaveLocation(proposedPath); };
    dialogs.askSaveChanges = [guard](QString name) { return askToSaveChanges(guard, name); };
    dialogs.printPdf = [guard](QByteArray bytes) {
        return PdfEditorPrint().printPdf(bytes, guard ? guard->window() : nullptr);
    };
    dialogs.editText = [guard](QString text) { return askForEditedText(guard, text); };
    dialogs.renameFile = [guard](QString name) { return RenameFileDialog::show(guard, name); };
    dialogs.createSignature = [guard] { return askForSignature(guard); };
    dialogs.askPassword = [guard](QString fileName, bool wrongBefore) {
        return askForPdfPassword(guard, fileName, wrongBefore);
    };
    return dialogs;
}

void EditPage::followFocus(QWidget *focus)
{
    // A text field keeps its keys (Delete, Ctrl+Z, Page Up… mean editing there).
    const bool textField =
        focus && isAncestorOf(focus)
        && (qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QTextEdit *>(focus)
            || qobject_cast<const QPlainTextEdit *>(focus) || qobject_cast<const QAbstractSpinBox *>(focus));
    m_actions->setKeysTakenByTextField(textField);
}

bool EditPage::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_workspace && (type == QEvent::Move || type == QEvent::Resize))
        placeDrawer();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The event of a modifier key itself may or may not count that key
        // among its modifiers, depending on the platform.
        Qt::KeyboardModifiers modifiers = key->modifiers();
        if (key->key() == Qt::Key_Control)
            modifiers.setFlag(Qt::ControlModifier, type == QEvent::KeyPress);
        else if (key->key() == Qt::Key_Meta)
            modifiers.setFlag(Qt::MetaModifier, type == QEvent::KeyPress);
        m_view->onKeyboardModifiersChanged(modifiers);
    } else if (type == QEvent::ApplicationDeactivate) {
        // A key released in another application never reaches us.
        m_view->onKeyboardModifiersChanged(Qt::NoModifier);
    }
    return QWidget::eventFilter(watched, event);
}
