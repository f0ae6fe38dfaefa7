/*
 * Asks the user for a piece of text in a modal dialog, as a coroutine that builds the widgets,
 * suspends until the dialog finishes and then reads the field. The coroutine frame owns the dialog
 * throughout, so destroying the suspended coroutine also destroys the dialog. The parent is used
 * solely for placement before the wait.
 */
#include "pages/edit_page/edit_text_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include <memory>

QCoro::Task<std::optional<QString>> askForEditedText(QWidget *parent, QString text)
{
    // Parentless and owned by this frame only, so that nothing else can
    // destroy it while it is awaited (a dialog dying with its window would
    // never report its end); application-modal instead.
    auto dialog = std::make_unique<QDialog>();
    dialog->setObjectName(QStringLiteral("editTextDialog"));
    dialog->setWindowTitle(QStringLiteral("Edit text"));
    dialog->setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(dialog.get());
    auto *field = new QPlainTextEdit(text, dialog.get());
    field->setObjectName(QStringLiteral("editTextField"));
    field->setPlaceholderText(QStringLiteral("Enter text"));
    field->setTabChangesFocus(true);
    const QFontMetrics metrics(field->font());
    // QPlainTextEdit has no setting for a height in lines, so it is added up: with a line spacing
    // of 16, a frame of 1 and a document margin of 4, this is 48 + 2 + 8 = 58 pixels.
    field->setFixedHeight(metrics.lineSpacing() * 3 + 2 * field->frameWidth()
                          + int(field->document()->documentMargin() * 2));
    layout->addWidget(field);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Ok, dialog.get());
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    layout->addWidget(buttons);
    field->selectAll();
    field->setFocus();

    if (parent) {
        dialog->adjustSize();
        dialog->move(parent->window()->geometry().center() - dialog->rect().center());
    }
    dialog->open();
    const int result = co_await qCoro(dialog.get(), &QDialog::finished);
    const QString answer = field->toPlainText().trimmed();
    // The field is a child of the dialog, so its text is read first. Deletion waits for the event
    // loop, as the dialog's own code that emitted finished may still be on the stack.
    dialog.release()->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    // A blank field confirmed with OK gives an empty string, which callers can tell from the
    // nullopt of a cancel.
    co_return std::optional<QString>(answer);
}
