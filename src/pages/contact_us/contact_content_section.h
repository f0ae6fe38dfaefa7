#pragma once

#include "services/contact/contact_service.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class CustomButton;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// A labelled input of the contact form; the hint repeats the label.
class ContactField : public QWidget
{
    Q_OBJECT
public:
    ContactField(const QString &label, bool multiLine, bool emailKeyboard = false, QWidget *parent = nullptr);
    QString text() const;
    void clear();
    QWidget *input() const;
    // The red line under the input; none hides it.
    void setError(const std::optional<QString> &message);
    std::optional<QString> error() const;

private:
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    QLabel *m_error = nullptr;
};

// The white card with the contact form; "Send Message" posts the three texts.
// When the service cannot deliver mail (503) the card says so and offers to
// open the user's mail program with the message filled in.
class ContactFormCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int sideBySideMinWidth = 480;

    explicit ContactFormCard(QWidget *parent = nullptr);

    ContactField *nameField() const { return m_name; }
    ContactField *emailField() const { return m_email; }
    ContactField *messageField() const { return m_message; }
    CustomButton *sendButton() const { return m_send; }
    bool isSending() const { return m_sending; }
    bool fieldsSideBySide() const;

    // Replaces the default service (another origin or client).
    void setContactService(const ContactService &service) { m_service = service; }

    QCoro::Task<void> send();

    // The offer shown after a 503, and what its button opens.
    QWidget *mailFallback() const { return m_fallback; }
    CustomButton *openMailButton() const { return m_openMail; }
    QUrl mailtoUrl() const;
    // Tests replace the system's URL handler; returns whether it opened.
    void setUrlOpener(std::function<bool(const QUrl &)> opener) { m_openUrl = std::move(opener); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct PendingMail {
        QString name;
        QString email;
        QString message;
    };
    void offerMailProgram(const QString &reason);
    void openMailProgram();

    ContactField *m_name;
    ContactField *m_email;
    ContactField *m_message;
    CustomButton *m_send;
    QBoxLayout *m_fieldsRow;
    ContactService m_service;
    bool m_sending = false;
    QWidget *m_fallback;
    QLabel *m_fallbackText;
    CustomButton *m_openMail;
    PendingMail m_pendingMail;
    std::function<bool(const QUrl &)> m_openUrl;
};

// The contact page's body: title, the questions card, and the contact details
// beside (from 900 px of content) or above the form.
class ContactContentSection : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxContentWidth = 1200;
    static constexpr int sideBySideMinWidth = 900;
    static constexpr int faqWideMinWidth = 700;

    explicit ContactContentSection(QWidget *parent = nullptr);

    ContactFormCard *formCard() const { return m_form; }
    QWidget *infoCard() const { return m_info; }
    QWidget *faqCard() const { return m_faq; }
    // Whether the details and the form stand side by side.
    bool isSideBySide() const;
    int contentWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyWidth(int contentWidth);

    QWidget *m_content;
    QWidget *m_faq;
    QWidget *m_info;
    ContactFormCard *m_form;
    QBoxLayout *m_contactRow;
    QBoxLayout *m_faqLayout;
    QLabel *m_faqText;
    QWidget *m_faqImage;
};
