#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <mutex>

// Contact messages, validated the way the app validates them and kept in
// <dataDir>/outbox/ until the mailer has delivered them, one JSON file per
// message, each on disk (written, flushed and renamed into place) before the
// client hears of success. Delivered messages move to <dataDir>/sent/.
// Without delivery configured every message is refused with 503: accepting
// mail that nobody sends would tell the user a lie.
class ContactOutbox
{
public:
    ContactOutbox(QString dataDir, bool deliveryConfigured);

    struct Result {
        int status;
        QString detail; // empty on success
    };
    Result submit(const QByteArray &jsonBody);

    // Runs after each message is stored (the mailer's wake-up).
    void setOnQueued(std::function<void()> onQueued) { m_onQueued = std::move(onQueued); }

    QString outboxDir() const;
    QString sentDir() const;
    // Moves the messages of the single-file outbox of earlier versions into
    // the outbox folder, so none of them is lost.
    void importLegacyOutbox();

private:
    QString m_dataDir;
    bool m_deliveryConfigured;
    std::function<void()> m_onQueued;
    std::mutex m_mutex;
    quint64 m_sequence = 0;
};

// The address check the app applies: one '@', no white space, something
// before the '@', and a '.' after it with something on each side.
bool isValidContactEmail(const QString &email);

// Writes `bytes` to `path` so that the file is either absent or complete:
// a temporary beside it, flushed, renamed over, and the folder flushed.
bool writeFileDurably(const QString &path, const QByteArray &bytes);
