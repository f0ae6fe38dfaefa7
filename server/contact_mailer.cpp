/*
 * Turns stored contact records into mail and sends them through libcurl from one worker thread.
 * run() sleeps on m_wake, then lists the outbox by name and hands each file to deliver(), which
 * builds the mail with composeMessage() and answers sent, retry or rejected. That answer decides
 * whether the file is moved to the sent or failed folder, or stays and starts a growing wait.
 * m_mutex guards m_woken, while m_stopping is atomic because curl's progress callback reads it
 * without the lock.
 */
#include "server/contact_mailer.h"

#include "server/contact_outbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

void initCurlOnce()
{
    // libcurl's global setup is for the whole process, so several mailers must share a single
    // call.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Header text: no line breaks or other controls (no header injection), and
// non-ASCII as an RFC 2047 encoded word.
QByteArray headerText(const QString &text)
{
    QString clean;
    // Each control character becomes one space: "Ann\r\nBcc: x" turns into "Ann  Bcc: x" and stays
    // within its header line.
    for (const QChar c : text)
        clean += c.isPrint() ? c : QChar(u' ');
    const QByteArray utf8 = clean.toUtf8();
    bool ascii = true;
    for (const char c : utf8)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return utf8;
    // "Zoë" becomes "=?UTF-8?B?Wm/Dqw==?=".
    return "=?UTF-8?B?" + utf8.toBase64() + "?=";
}

// MIME limits base64 lines to 76 characters. 100 bytes encode to 136 characters, giving one line
// of 76 and one of 60; empty input gives empty output.
QByteArray wrappedBase64(const QByteArray &bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

// The mail being sent and how far curl has read it. curl holds only a pointer to it, so it must
// outlive curl_easy_perform().
struct Upload {
    QByteArray bytes;
    qsizetype offset = 0;
};

// Hands curl the next piece, at most `size * count` bytes. With 20000 bytes left and room for
// 16384, the calls return 16384, then 3616, then 0, and the 0 tells curl that the mail is
// complete.
size_t readUpload(char *buffer, size_t size, size_t count, void *data)
{
    auto *upload = static_cast<Upload *>(data);
    const size_t room = size * count;
    const size_t left = size_t(upload->bytes.size() - upload->offset);
    const size_t n = std::min(room, left);
    std::memcpy(buffer, upload->bytes.constData() + upload->offset, n);
    upload->offset += qsizetype(n);
    return n;
}

// curl calls this during a transfer, and a nonzero result makes it give up. That lets stop() join
// without sitting out the transfer timeout.
int abortWhenStopping(void *stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::atomic<bool> *>(stopping)->load() ? 1 : 0;
}

// Sorting by name gives arrival order, because submitted files are named after a zero-padded time.
// A folder that does not exist yet gives an empty list.
QStringList pendingFiles(const QString &dir)
{
    // Finished files only: ".name.part" is one being written.
    return QDir(dir).entryList({QStringLiteral("*.json")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

ContactMailer::ContactMailer(MailSettings settings, QString outboxDir, QString sentDir, QString failedDir)
    : m_settings(std::move(settings)), m_outboxDir(std::move(outboxDir)), m_sentDir(std::move(sentDir)),
      m_failedDir(std::move(failedDir))
{
    initCurlOnce();
}

// Destroying a std::thread that is still joinable would terminate the process.
ContactMailer::~ContactMailer()
{
    stop();
}

void ContactMailer::start()
{
    if (m_thread.joinable())
        return;
    // Cleared before the thread starts; otherwise run() would leave its loop at once after an
    // earlier stop().
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
}

void ContactMailer::stop()
{
    {
        // The lock is needed although the flag is atomic: without it the worker could test the
        // flag, miss the notification and then go to sleep with nobody left to wake it.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

// The flag stays set until run() takes it, so a wake-up that arrives in the middle of a pass leads
// to another pass.
void ContactMailer::wake()
{
    {
        std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_wake.notify_all();
}

QByteArray ContactMailer::composeMessage(const QByteArray &record, const QString &messageId,
                                         const MailSettings &settings)
{
    const QJsonObject object = QJsonDocument::fromJson(record).object();
    const QString name = object.value(QStringLiteral("name")).toString();
    const QString email = object.value(QStringLiteral("email")).toString();
    const QString message = object.value(QStringLiteral("message")).toString();
    const QString received = object.value(QStringLiteral("received_at")).toString();
    // Unreadable JSON ends here too, since it parses to an empty object. The empty result is what
    // deliver() takes as a rejected file.
    if (name.isEmpty() || !isValidContactEmail(email) || message.isEmpty())
        return {};
    // The four values are filled in by a single arg() call, so a "%2" typed by the sender is left
    // as text.
    const QString body = QStringLiteral("From: %1 <%2>\nReceived: %3\n\n%4\n").arg(name, email, received, message);
    // The C locale gives the English day and month names that mail requires, whatever the server's
    // locale; the time is UTC to match the fixed +0000.
    const QString date =
        QLocale::c().toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss +0000"));
    QByteArray mail;
    mail += "Date: " + date.toLatin1() + "\r\n";
    mail += "From: " + settings.mailFrom.toUtf8() + "\r\n";
    mail += "To: " + settings.mailTo.toUtf8() + "\r\n";
    // Replies go to the person who wrote, while From stays the configured sender. The address was
    // checked to hold no white space, so it cannot end the header line.
    mail += "Reply-To: " + headerText(name) + " <" + email.toUtf8() + ">\r\n";
    mail += "Subject: " + headerText(QStringLiteral("Contact message from %1").arg(name)) + "\r\n";
    // The same id on every attempt, so a relay or reader can drop a repeat.
    mail += "Message-ID: <" + messageId.toUtf8() + "@paperlane.contact>\r\n";
    mail += "MIME-Version: 1.0\r\n";
    mail += "Content-Type: text/plain; charset=UTF-8\r\n";
    mail += "Content-Transfer-Encoding: base64\r\n\r\n";
    mail += wrappedBase64(body.toUtf8());
    return mail;
}

ContactMailer::Outcome ContactMailer::deliver(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return Outcome::retry;
    }
    // The id comes from the file name, which does not change between attempts:
    // "1700000000000-42-000001.json" gives "1700000000000-42-000001".
    const QString id = QFileInfo(path).completeBaseName();
    Upload upload{composeMessage(file.readAll(), id, m_settings)};
    if (upload.bytes.isEmpty()) {
        *error = QStringLiteral("not a contact message");
        return Outcome::rejected;
    }

    CURL *curl = curl_easy_init();
    if (!curl) {
        *error = QStringLiteral("no mail client");
        return Outcome::retry;
    }
    const QByteArray url = m_settings.smtpUrl.toUtf8();
    const QByteArray from = "<" + m_settings.mailFrom.toUtf8() + ">";
    const QByteArray to = "<" + m_settings.mailTo.toUtf8() + ">";
    // curl does not copy this list, so it is freed only after the transfer.
    curl_slist *recipients = curl_slist_append(nullptr, to.constData());
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    // Encrypted whenever the relay offers it (smtps:// always is).
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    // Keeps curl from using signals for its timeouts, which would be unsuitable in a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
    // curl calls the progress function only when progress reporting is switched on.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_stopping);
    const CURLcode code = curl_easy_perform(curl);
    // Stays 0 when the relay never answered, which counts as a retry below.
    long response = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (code == CURLE_OK)
        return Outcome::sent;
    *error = QStringLiteral("%1 (relay said %2)").arg(QString::fromUtf8(curl_easy_strerror(code))).arg(response);
    // A relay that answers 5xx after the greeting refuses this message for
    // good; anything else (no connection, 4xx, a drop) may pass later.
    const bool permanent = response >= 500 && response < 600 && code != CURLE_COULDNT_CONNECT;
    // A 550 gives rejected; a 451 or a 0 gives retry. A timeout is retried even if the last reply
    // was a 5xx.
    return permanent && code != CURLE_OPERATION_TIMEDOUT ? Outcome::rejected : Outcome::retry;
}

void ContactMailer::run()
{
    using Clock = std::chrono::steady_clock;
    QDir().mkpath(m_sentDir);
    std::chrono::milliseconds backoff{0};
    while (!m_stopping) {
        {
            std::unique_lock lock(m_mutex);
            if (backoff.count() > 0) {
                // Waiting out a failure: new messages wait too.
                m_wake.wait_until(lock, Clock::now() + backoff, [this] { return m_stopping.load(); });
            } else {
                // With no failure pending there is no time limit: the thread sleeps until wake()
                // or stop().
                m_wake.wait(lock, [this] { return m_stopping.load() || m_woken; });
            }
            // Cleared before the folder is listed, so a message queued during the pass sets it
            // again and is not overlooked.
            m_woken = false;
        }
        if (m_stopping)
            break;
        bool failed = false;
        for (const QString &name : pendingFiles(m_outboxDir)) {
            if (m_stopping)
                break;
            const QString path = QDir(m_outboxDir).filePath(name);
            if (m_sentButNotMoved.contains(name)) {
                // Delivered already: only its move is owed, never a resend.
                if (QFile::rename(path, QDir(m_sentDir).filePath(name)))
                    m_sentButNotMoved.remove(name);
                // If the move fails again, the name stays in the set and the next pass tries once
                // more.
                continue;
            }
            QString error;
            const Outcome outcome = deliver(path, &error);
            if (outcome == Outcome::retry) {
                ++m_failedAttempts;
                std::fprintf(stderr, "paperlane-server: contact message %s not delivered yet: %s\n", qPrintable(name),
                             qPrintable(error));
                failed = true;
                break; // keep the order: nothing newer goes out before it
            }
            const QString target = outcome == Outcome::sent ? m_sentDir : m_failedDir;
            if (outcome == Outcome::rejected)
                std::fprintf(stderr, "paperlane-server: contact message %s refused for good, kept in %s: %s\n",
                             qPrintable(name), qPrintable(target), qPrintable(error));
            QDir().mkpath(target);
            // Counted before the move, because the relay has the message whether or not the file
            // can be moved.
            if (outcome == Outcome::sent)
                ++m_delivered;
            if (!QFile::rename(path, QDir(target).filePath(name))) {
                std::fprintf(stderr, "paperlane-server: cannot move contact message %s out of the outbox\n",
                             qPrintable(name));
                if (outcome == Outcome::sent)
                    m_sentButNotMoved.insert(name);
                failed = true;
                break;
            }
        }
        if (failed) {
            // With a first wait of 30 s and a maximum of 300 s, failures in a row wait 30, 60,
            // 120, 240, 300 and then 300 s again.
            backoff = backoff.count() == 0 ? m_settings.firstRetry : std::min(backoff * 2, m_settings.maxRetry);
        } else {
            backoff = std::chrono::milliseconds{0};
        }
    }
}
