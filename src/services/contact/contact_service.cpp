/*
 * Checks a contact message locally, posts it as JSON and turns the outcome into a plain return or
 * one of two exceptions. The input is trimmed first, and the field check runs on the trimmed text,
 * so nothing is sent for input it refuses. After the reply, a missing HTTP status means a
 * transport failure, a 2xx status ends the task, and other statuses go through the error text
 * selection. The checks and that selection are static and keep no state between calls.
 */
#include "services/contact/contact_service.h"

#include "core/api_config.h"
#include "core/local_service.h"
#include "core/network_access.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace {

// One JSON value as compact text, e.g. a quoted and escaped string.
QByteArray jsonText(const QJsonValue &value)
{
    // QJsonDocument takes only an array or object at the top, so the value is wrapped in an array
    // and the brackets are cut off: ["a"] becomes "a" with its quotes. QJsonObject would sort the
    // members by key, which is why the payload is joined from such pieces.
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

} // namespace

ContactService::ContactService(QNetworkAccessManager *manager, QString baseUrl)
    : m_manager(manager ? manager : appNetworkManager()),
      m_baseUrl(baseUrl.isEmpty() ? ApiConfig::baseUrl() : std::move(baseUrl))
{}

QUrl ContactService::endpoint() const
{
    QString base = m_baseUrl;
    // The path brings its own slash, so all trailing ones are removed, not just one.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QStringLiteral("/api/contact"));
}

const QRegularExpression &ContactService::emailRegex()
{
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    return pattern;
}

QString ContactService::errorMessage(int statusCode, const QByteArray &body)
{
    // The service's own words win over the fixed texts, even for a 503. A body that is not a JSON
    // object, or has no usable member, falls through to the status.
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error == QJsonParseError::NoError && document.isObject()) {
        const QJsonObject object = document.object();
        const QJsonValue detail = object.value(QStringLiteral("detail"));
        if (detail.isString() && !detail.toString().isEmpty())
            return detail.toString();
        if (detail.isArray() && !detail.toArray().isEmpty()) {
            // Only the first list element is consulted: {"detail":[{"msg":"Bad email"},{"msg":"Too
            // long"}]} gives "Bad email".
            const QJsonValue first = detail.toArray().first();
            if (first.isObject()) {
                const QJsonValue msg = first.toObject().value(QStringLiteral("msg"));
                if (!msg.isNull() && !msg.isUndefined())
                    return msg.isString() ? msg.toString() : QString::fromUtf8(jsonText(msg));
            }
        }
        const QJsonValue message = object.value(QStringLiteral("message"));
        if (message.isString() && !message.toString().isEmpty())
            return message.toString();
    }
    if (statusCode == 503)
        return QStringLiteral("Email service is temporarily unavailable. Please try again later.");
    return QStringLiteral("Something went wrong. Please try again.");
}

std::optional<ContactService::FieldError> ContactService::fieldError(const QString &name, const QString &email,
                                                                     const QString &message)
{
    if (name.trimmed().isEmpty())
        return FieldError{Field::name, QStringLiteral("Name is required.")};
    if (!emailRegex().match(email.trimmed()).hasMatch())
        return FieldError{Field::email, QStringLiteral("Please enter a valid email address.")};
    if (message.trimmed().isEmpty())
        return FieldError{Field::message, QStringLiteral("Message is required.")};
    return std::nullopt;
}

QCoro::Task<void> ContactService::submitContact(QString name, QString email, QString message) const
{
    name = name.trimmed();
    email = email.trimmed();
    message = message.trimmed();
    if (const std::optional<FieldError> error = fieldError(name, email, message))
        throw ContactException(error->message);

    // The service reads the members in this order: name, email, message.
    const QByteArray payload =
        "{\"name\":" + jsonText(name) + ",\"email\":" + jsonText(email) + ",\"message\":" + jsonText(message) + "}";

    QNetworkRequest request(endpoint());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json; charset=utf-8"));

    // The request is sent here; everything before it is local validation. The
    // bundled service is started on first use, and only for the app's origin;
    // nothing of `this` is touched after that wait.
    QNetworkAccessManager *manager = m_manager;
    if (m_baseUrl == ApiConfig::baseUrl())
        co_await ensureLocalServiceReady();
    // The coroutine can resume from inside the reply's own finished signal, so the reply is
    // deleted later by the event loop, not on the spot.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(manager->post(request, payload),
                                                                    [](QNetworkReply *r) { r->deleteLater(); });
    co_await qCoro(reply.get()).waitForFinished();

    // The status decides, not reply->error(), because Qt also sets an error for a 404 or 500 that
    // the service really answered.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw ContactTransportError(reply->errorString());
    const int code = status.toInt();
    if (code >= 200 && code <= 299)
        co_return;
    throw ContactException(errorMessage(code, reply->readAll()), code);
}
