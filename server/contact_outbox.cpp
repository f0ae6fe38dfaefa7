/*
 * Checks a contact message sent as JSON and stores it as a file of its own for the mailer to pick
 * up. submit() parses, trims and validates the fields, writes the record through
 * writeFileDurably() and then runs the callback that announces it. importLegacyOutbox() feeds old
 * messages into the same folder by the same route. An empty data directory switches storage off.
 * m_mutex covers the sequence number and the write but not m_onQueued, so the callback has to be
 * set before other threads submit.
 */
#include "server/contact_outbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The limits count UTF-16 units of the trimmed text, not bytes, so most emoji count as two or
// more.
constexpr qsizetype maxNameLength = 200;
constexpr qsizetype maxEmailLength = 320;
constexpr qsizetype maxMessageLength = 20000;

const QString notConfigured = QStringLiteral("Email delivery is not configured.");

// write() may take only part of the data: if 4096 of 5000 bytes go out, the next round sends the
// remaining 904. A call interrupted by a signal is repeated.
bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// Flushing a file saves its contents; its new name after a rename is saved by flushing the folder.
bool syncDirectory(const QString &dir)
{
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool isValidContactEmail(const QString &email)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[^\\s@]+@[^\\s@]+\\.[^\\s@]+\\z"));
    return pattern.match(email).hasMatch();
}

bool writeFileDurably(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    // The temporary is in the same folder because a rename is atomic only within one file system.
    // "a.json" is written as ".a.json.part", which the mailer's *.json filter does not pick up.
    const QString temporary = info.dir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".part"));
    const QByteArray temporaryName = QFile::encodeName(temporary);
    // Truncating discards what an interrupted earlier write left under this name. The mode keeps
    // other users from reading the message.
    const int fd = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even after a failed write, and its
    // own error counts as well.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporaryName.constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok) {
        ::unlink(temporaryName.constData());
        return false;
    }
    return syncDirectory(info.absolutePath());
}

ContactOutbox::ContactOutbox(QString dataDir, bool deliveryConfigured)
    : m_dataDir(std::move(dataDir)), m_deliveryConfigured(deliveryConfigured)
{}

QString ContactOutbox::outboxDir() const
{
    return m_dataDir.isEmpty() ? QString() : QDir(m_dataDir).filePath(QStringLiteral("outbox"));
}

QString ContactOutbox::sentDir() const
{
    return m_dataDir.isEmpty() ? QString() : QDir(m_dataDir).filePath(QStringLiteral("sent"));
}

void ContactOutbox::importLegacyOutbox()
{
    if (m_dataDir.isEmpty())
        return;
    QFile legacy(QDir(m_dataDir).filePath(QStringLiteral("outbox.jsonl")));
    if (!legacy.exists() || !QDir().mkpath(outboxDir()) || !legacy.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = legacy.readAll().split('\n');
    legacy.close();
    int index = 0;
    for (const QByteArray &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        // The leading "0-" sorts these before newly submitted messages. Numbering skips blank
        // lines and starts at 0 on each run, so a repeated import uses the same names again.
        const QString name = QStringLiteral("0-legacy-%1.json").arg(index++, 6, 10, QLatin1Char('0'));
        if (!writeFileDurably(QDir(outboxDir()).filePath(name), line))
            return; // keep the old file; the next start tries again
    }
    // Reached only when every line is stored in a file of its own.
    legacy.remove();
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
        // A missing or null member passes here and becomes an empty string, so the user gets the
        // "required" message below; a number or an object is refused at once.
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

    // Comes after the field checks, so a faulty form gets its 422 even when delivery is off.
    if (!m_deliveryConfigured || m_dataDir.isEmpty() || !QDir().mkpath(outboxDir()))
        return {503, notConfigured};
    const QJsonObject record{
        {QStringLiteral("received_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("name"), name},
        {QStringLiteral("email"), email},
        {QStringLiteral("message"), message},
    };
    const QByteArray bytes = QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
    {
        // Names sort in arrival order, so the mailer sends the oldest first.
        std::lock_guard lock(m_mutex);
        // A name looks like "1700000000000-4211-000007.json". The sequence number separates
        // messages of the same millisecond, the process id those of different processes, and the
        // padding makes text order equal number order.
        const QString name = QStringLiteral("%1-%2-%3.json")
                                 .arg(QDateTime::currentMSecsSinceEpoch(), 13, 10, QLatin1Char('0'))
                                 .arg(::getpid())
                                 .arg(++m_sequence, 6, 10, QLatin1Char('0'));
        if (!writeFileDurably(QDir(outboxDir()).filePath(name), bytes))
            return {503, QStringLiteral("The message could not be stored. Please try again later.")};
    }
    // Runs after the lock is released and the file is in place, so a mailer woken here finds the
    // message.
    if (m_onQueued)
        m_onQueued();
    return {200, {}};
}
