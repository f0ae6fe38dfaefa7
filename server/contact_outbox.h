#pragma once

#include <QByteArray>
#include <QString>

#include <mutex>

// Contact messages, validated the way the app validates them and appended to
// <dataDir>/outbox.jsonl, one JSON object per line, each flushed to disk before
// the client hears of success.
class ContactOutbox
{
public:
    explicit ContactOutbox(QString dataDir);

    struct Result {
        int status;
        QString detail; // empty on success
    };
    Result submit(const QByteArray &jsonBody);

    QString outboxPath() const;

private:
    QString m_dataDir;
    std::mutex m_mutex;
};

// The address check the app applies: one '@', no white space, something
// before the '@', and a '.' after it with something on each side.
bool isValidContactEmail(const QString &email);
