#pragma once

#include "server/mail_settings.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Delivers the contact outbox by SMTP on a thread of its own, oldest message
// first. A message leaves the outbox (moved to the sent folder) only after the
// relay accepted it; while the relay is down or refuses, it stays and the
// mailer tries again after a wait that doubles up to the settings' maximum.
// A message the relay can never take (one it rejects permanently, or a file
// that is not a message) moves to the failed folder, so it never blocks the
// others and is still kept.
class ContactMailer
{
public:
    ContactMailer(MailSettings settings, QString outboxDir, QString sentDir, QString failedDir);
    ~ContactMailer();
    ContactMailer(const ContactMailer &) = delete;
    ContactMailer &operator=(const ContactMailer &) = delete;

    void start();
    // Ends the thread; an attempt in progress is abandoned and its message stays.
    void stop();
    // A message was queued: try now unless waiting out a failure.
    void wake();

    // Deliveries and failed attempts since start, for logs and tests.
    int delivered() const { return m_delivered; }
    int failedAttempts() const { return m_failedAttempts; }

    // The RFC 5322 message for one outbox record (exposed for tests).
    static QByteArray composeMessage(const QByteArray &record, const QString &messageId, const MailSettings &settings);

private:
    enum class Outcome { sent, retry, rejected };
    void run();
    Outcome deliver(const QString &path, QString *error);

    MailSettings m_settings;
    QString m_outboxDir;
    QString m_sentDir;
    QString m_failedDir;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_woken = true; // the first pass sends what earlier runs left
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_delivered{0};
    std::atomic<int> m_failedAttempts{0};
    // Delivered messages whose move out of the outbox failed (mailer thread only).
    QSet<QString> m_sentButNotMoved;
};
