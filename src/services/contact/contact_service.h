#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

// A message or a refusal meant to be shown to the user exactly as it stands.
class ContactException : public std::exception
{
public:
    // `status` is the service's HTTP status for a refusal, 0 for local validation.
    explicit ContactException(QString message, int status = 0)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8()), m_status(status)
    {}
    const QString &message() const { return m_message; }
    int status() const { return m_status; }
    // The service cannot deliver mail at all (503): the message has to go
    // another way.
    bool deliveryUnavailable() const { return m_status == 503; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
    int m_status;
};

// The request could not be made at all (no connection, refused, aborted).
class ContactTransportError : public std::runtime_error
{
public:
    explicit ContactTransportError(const QString &reason) : std::runtime_error(reason.toStdString()) {}
};

// Validates a contact message and posts it as JSON to the service's contact
// endpoint. Used by the contact form and the footer's newsletter block.
class ContactService
{
public:
    // The manager must outlive every request of the service; null means the
    // app-wide one. `baseUrl` defaults to the configured service origin.
    explicit ContactService(QNetworkAccessManager *manager = nullptr, QString baseUrl = QString());

    const QString &baseUrl() const { return m_baseUrl; }
    // The origin with the path "/api/contact".
    QUrl endpoint() const;

    // Completes on a 2xx reply. Throws ContactException for invalid input or a
    // refusal by the service, ContactTransportError when nothing came back.
    QCoro::Task<void> submitContact(QString name, QString email, QString message) const;

    // The first field submitContact would refuse, with its message ("Name is
    // required.", "Please enter a valid email address.", "Message is
    // required."); none when all three would pass.
    enum class Field { name, email, message };
    struct FieldError {
        Field field;
        QString message;
    };
    static std::optional<FieldError> fieldError(const QString &name, const QString &email, const QString &message);

    // Exactly one at sign, no white space, and a full stop after the at sign
    // with at least one character on each side.
    static const QRegularExpression &emailRegex();
    // The user-facing text for a refused request.
    static QString errorMessage(int statusCode, const QByteArray &body);

private:
    QNetworkAccessManager *m_manager;
    QString m_baseUrl;
};
