#include "pages/edit_page/settings/password_dialog.h"

#include <QInputDialog>
#include <QLineEdit>

#include <qcoro/qcorosignal.h>

#include <memory>

QCoro::Task<std::optional<QString>> askForPdfPassword(QWidget *context, QString fileName, bool wrongBefore)
{
    if (!context)
        co_return std::nullopt;
    // Parentless and application-modal, so that nothing but this coroutine can
    // destroy it while it is awaited (a dialog dying with its window would
    // never report its end).
    auto dialog = std::make_unique<QInputDialog>();
    dialog->setObjectName(QStringLiteral("pdfPasswordDialog"));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowTitle(QStringLiteral("Password required"));
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextEchoMode(QLineEdit::Password);
    dialog->setOkButtonText(QStringLiteral("Open"));
    const QString label = wrongBefore ? QStringLiteral("The password is not correct. Please try again.\n\n%1")
                                      : QStringLiteral("%1 is protected by a password. Enter it to open the file.");
    dialog->setLabelText(label.arg(fileName));
    dialog->open();
    const int result = co_await qCoro(dialog.get(), &QDialog::finished);
    const QString typed = dialog->textValue();
    dialog.release()->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return typed;
}
