#include "server/contact_outbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qsizetype maxNameLength = 200;
constexpr qsizetype maxEmailLength = 320;
constexpr qsizetype maxMessageLength = 20000;

const QString notConfigured = QStringLiteral("Email delivery is not configured.");

bool appendLine(const QString &path, const QByteArray &line)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qsizetype written = 0;
    bool ok = true;
    while (ok && written < line.size()) {
        const ssize_t n = ::write(fd, line.constData() + written, size_t(line.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += n;
    }
    ok = ok && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool isValidContactEmail(const QString &email)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[^\\s@]+@[^\\s@]+\\.[^\\s@]+\\z"));
    return pattern.match(email).hasMatch();
}

ContactOutbox::ContactOutbox(QString dataDir) : m_dataDir(std::move(dataDir))
{}

QString ContactOutbox::outboxPath() const
{
    return m_dataDir.isEmpty() ? QString() : QDir(m_dataDir).filePath(QStringLiteral("outbox.jsonl"));
}

ContactOutbox::Result ContactOutbox::submit(const QByteArray &jsonBody)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(jsonBody, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return {400, QStringLiteral("The request body must be a JSON object with name, email and message.")};
    const QJsonObject object = document.object();

    QString fields[3];
    const char *const keys[3] = {"name", "email", "message"};
    for (int i = 0; i < 3; ++i) {
        const QJsonValue value = object.value(QLatin1String(keys[i]));
        if (!value.isString() && !value.isUndefined() && !value.isNull())
            return {422, QStringLiteral("The member \"%1\" must be a string.").arg(QLatin1String(keys[i]))};
        fields[i] = value.toString().trimmed();
    }
    const QString &name = fields[0];
    const QString &email = fields[1];
    const QString &message = fields[2];
    if (name.isEmpty())
        return {422, QStringLiteral("Name is required.")};
    if (!isValidContactEmail(email))
        return {422, QStringLiteral("Please enter a valid email address.")};
    if (message.isEmpty())
        return {422, QStringLiteral("Message is required.")};
    if (name.size() > maxNameLength || email.size() > maxEmailLength || message.size() > maxMessageLength)
        return {422, QStringLiteral("The message is too long.")};

    if (m_dataDir.isEmpty() || !QDir().mkpath(m_dataDir))
        return {503, notConfigured};
    const QJsonObject record{
        {QStringLiteral("received_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("name"), name},
        {QStringLiteral("email"), email},
        {QStringLiteral("message"), message},
    };
    const QByteArray line = QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
    std::lock_guard lock(m_mutex);
    if (!appendLine(outboxPath(), line))
        return {503, notConfigured};
    return {200, {}};
}
