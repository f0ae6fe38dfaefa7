#include "pages/edit_page/edit_page.h"

#include "pages/edit_page/edit_text_dialog.h"
#include "services/ui/conversion_download.h"
#include "services/ui/pdf_editor_print.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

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

    // Until the editor's views arrive, a line tells what the editor holds.
    auto *layout = new QVBoxLayout(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("editPageStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_status);
    connect(m_controller, &PdfEditorController::changed, this, &EditPage::refresh);
    connect(m_controller, &PdfEditorController::outputChanged, this, &EditPage::refresh);
    refresh();

    // The keyboard reaches the editor whichever of its views has the focus.
    qApp->installEventFilter(this);
    m_controller->start(std::move(session));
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
    return dialogs;
}

void EditPage::refresh()
{
    const PdfEditorController &editor = *m_controller;
    if (editor.isLoading())
        m_status->setText(QStringLiteral("Opening %1…").arg(editor.displayName()));
    else if (!editor.hasDocument())
        m_status->setText(QStringLiteral("Upload a PDF to start editing"));
    else
        m_status->setText(QStringLiteral("%1 — page %2 of %3")
                              .arg(editor.displayName())
                              .arg(editor.currentIndex() + 1)
                              .arg(editor.pageCount()));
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
        }
    } else if (type == QEvent::ApplicationDeactivate) {
        // A key released in another application never reaches us.
        m_controller->onKeyboardModifiersChanged(Qt::NoModifier);
    }
    return QWidget::eventFilter(watched, event);
}
