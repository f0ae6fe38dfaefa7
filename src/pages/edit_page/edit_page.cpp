#include "pages/edit_page/edit_page.h"

#include "components/app_sidebar.h"
#include "controllers/pdf_editor_render_scheduler.h"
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
#include "pages/edit_page/settings/rename_file_dialog.h"
#include "services/ui/conversion_download.h"
#include "services/ui/pdf_editor_print.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Puts a view into the place another view keeps for it, filling it.
void fillSlot(QWidget *slot, QWidget *view)
{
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

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new AppSidebar(AppSidebarSection::edit, this));
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    m_toolbar = new EditToolbar(m_controller, this);
    column->addWidget(m_toolbar);
    auto *body = new QHBoxLayout;
    m_body = body;
    body->setSpacing(0);
    m_thumbnails = new EditThumbnailsPanel(m_controller, m_scheduler, this);
    m_workspace = new EditWorkspace(m_controller, m_scheduler, this);
    m_settingsSlot = new QWidget(this);
    m_settingsSlot->setObjectName(QStringLiteral("editSettingsPanelSlot"));
    fillSlot(m_settingsSlot, new EditSettingsPanel(m_controller));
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

    // The keyboard reaches the editor whichever of its views has the focus.
    qApp->installEventFilter(this);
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
    qApp->removeEventFilter(this);
    m_controller->close();
}

PdfEditorDialogs EditPage::appDialogs(QWidget *page)
{
    PdfEditorDialogs dialogs;
    dialogs.savePdf = [](QByteArray bytes, QString fileName) { return downloadConversionFile(bytes, fileName); };
    QPointer<QWidget> guard = page;
    dialogs.printPdf = [guard](QByteArray bytes) {
        return PdfEditorPrint().printPdf(bytes, guard ? guard->window() : nullptr);
    };
    dialogs.editText = [guard](QString text) { return askForEditedText(guard, text); };
    dialogs.renameFile = [guard](QString name) { return RenameFileDialog::show(guard, name); };
    dialogs.createSignature = [guard] { return askForSignature(guard); };
    return dialogs;
}

bool EditPage::acceptsShortcuts(QObject *receiver) const
{
    auto *widget = qobject_cast<QWidget *>(receiver);
    if (!widget || !isVisible() || widget->window() != window())
        return false;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    // A text field keeps its keys (Delete, Ctrl+Z, Page Up… mean editing there).
    const QWidget *focus = QApplication::focusWidget();
    if (focus && (focus->testAttribute(Qt::WA_InputMethodEnabled) || qobject_cast<const QAbstractSpinBox *>(focus)))
        return false;
    return true;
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
        m_controller->onKeyboardModifiersChanged(modifiers);
        if (type == QEvent::KeyPress && acceptsShortcuts(watched)) {
            if (const std::optional<PdfEditorShortcut> shortcut = pdfEditorShortcutFor(*key))
                return m_controller->triggerShortcut(*shortcut);
            // Arrows move the selection only when there is one to move; else
            // they are left to the focused control.
            if (const std::optional<QPointF> nudge = pdfEditorNudgeFor(*key))
                if (m_controller->nudgeSelection(*nudge))
                    return true;
        }
    } else if (type == QEvent::ApplicationDeactivate) {
        // A key released in another application never reaches us.
        m_controller->onKeyboardModifiersChanged(Qt::NoModifier);
    }
    return QWidget::eventFilter(watched, event);
}
