// Contact messages end to end: stored in the outbox, delivered by SMTP to a
// relay on loopback, kept and retried while the relay refuses, refused with
// 503 when no delivery is configured.

#include "server_fixture.h"

#include "server/contact_mailer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace fixture;

namespace {

// A minimal SMTP relay: refuses every connection with 421 until it is told to
// accept, then takes each message and keeps its DATA.
class FakeRelay : public QObject
{
public:
    // Read once per connection, when it arrives; a change affects only later connections.
    bool accepting = false;
    int refusals = 0;
    QList<QByteArray> messages;

    // The relay lives on the test's own thread and answers only while that thread's event loop
    // runs, as it does inside the QTRY macros. During a blocking HTTP call it stays silent.
    FakeRelay()
    {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }
    // Listens on a port the system picks, so `url()` is meaningful only after this has succeeded.
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    QString url() const { return QStringLiteral("smtp://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    void serve(QTcpSocket *socket)
    {
        // Without this, finished sockets would pile up as children of the server until the relay
        // is destroyed.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (!accepting) {
            ++refusals;
            // The refusal takes the place of the greeting, so the client never gets to send a
            // command.
            socket->write("421 Service not available, try later\r\n");
            // Closes only after the pending reply has been written.
            socket->disconnectFromHost();
            return;
        }
        socket->write("220 relay ready\r\n");
        // State of this one connection. The handler below outlives this call, so it shares
        // ownership of the three values.
        auto data = std::make_shared<QByteArray>();
        auto inData = std::make_shared<bool>(false);
        auto pending = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, data, inData, pending] {
            *pending += socket->readAll();
            // TCP keeps no message borders: one read may bring half a line or several commands.
            // The loop handles whatever is complete and leaves the rest in `pending`.
            for (;;) {
                if (*inData) {
                    // A line with a single dot ends the message. With "Hi\r\n.\r\nQUIT\r\n"
                    // pending, `end` is 2: "Hi\r\n" is kept, seven bytes are removed and
                    // "QUIT\r\n" is left for the next round.
                    const qsizetype end = pending->indexOf("\r\n.\r\n");
                    if (end < 0)
                        return;
                    *data = pending->left(end + 2);
                    pending->remove(0, end + 5);
                    *inData = false;
                    // Recorded before the reply goes out, so a test can see the message here while
                    // the server still has it in its outbox.
                    messages.append(*data);
                    socket->write("250 queued\r\n");
                    continue;
                }
                const qsizetype eol = pending->indexOf("\r\n");
                if (eol < 0)
                    return;
                // SMTP commands are case-insensitive; the upper-cased copy serves only to
                // recognise the verb.
                const QByteArray line = pending->left(eol).toUpper();
                pending->remove(0, eol + 2);
                if (line.startsWith("DATA")) {
                    *inData = true;
                    socket->write("354 go ahead\r\n");
                } else if (line.startsWith("QUIT")) {
                    socket->write("221 bye\r\n");
                    socket->disconnectFromHost();
                    return;
                } else {
                    // Everything else, EHLO, MAIL FROM and RCPT TO included, gets a plain yes. The
                    // EHLO reply lists no extensions, so neither encryption nor login is offered.
                    socket->write("250 ok\r\n");
                }
            }
        });
    }

    QTcpServer m_server;
};

// Blocks the calling thread until the server has answered.
httplib::Result postContact(const TestServer &server, const nlohmann::json &body)
{
    return server.client()->Post("/api/contact", body.dump(), "application/json; charset=utf-8");
}

QStringList filesIn(const QString &dir)
{
    // Sorted by name, which the tests use as order of age. Hidden files count too, so a leftover
    // temporary file would show. A directory that does not exist gives an empty list.
    return QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

QByteArray header(const QByteArray &mail, const QByteArray &name)
{
    // Splitting at "\n" leaves a "\r" at the end of each line, which `trimmed` drops. The match
    // starts at the beginning of the line, so "To" does not find "Reply-To".
    for (const QByteArray &line : mail.split('\n'))
        if (line.startsWith(name + ": "))
            return line.mid(name.size() + 2).trimmed();
    return {};
}

QString bodyText(const QByteArray &mail)
{
    // The body starts after the first blank line and is expected in Base64; the decoder skips the
    // line breaks inside it.
    const qsizetype start = mail.indexOf("\r\n\r\n");
    return QString::fromUtf8(QByteArray::fromBase64(mail.mid(start + 4)));
}

} // namespace

// The first two tests go through a running server over HTTP; the last one calls the message
// composer directly.
class TstContactDelivery : public QObject
{
    Q_OBJECT

private slots:
    // Two servers run one after the other on the same data directory: the first meets a relay that
    // refuses, the second one that accepts. The directory and the relay are declared outside so
    // that they outlive both.
    void keepsRetriesAndSendsEachMessageOnce()
    {
        QTemporaryDir data;
        FakeRelay relay;
        QVERIFY(relay.listen());
        // A message the earlier single-file outbox kept is sent as well.
        {
            // Written before the first server starts. The inner scope closes the file, so its
            // content is on disk by then.
            QFile legacy(QDir(data.path()).filePath(QStringLiteral("outbox.jsonl")));
            QVERIFY(legacy.open(QIODevice::WriteOnly));
            legacy.write(R"({"received_at":"2026-01-01T00:00:00Z","name":"Old","email":"old@example.org",)"
                         R"("message":"Kept from before"})"
                         "\n");
        }
        ServerOptions options;
        options.dataDir = data.path();
        options.mail.smtpUrl = relay.url();
        options.mail.mailTo = QStringLiteral("support@example.org");
        options.mail.mailFrom = QStringLiteral("service@example.org");
        // Short delays let several attempts happen within the few seconds the QTRY macros wait.
        options.mail.firstRetry = std::chrono::milliseconds(20);
        options.mail.maxRetry = std::chrono::milliseconds(80);
        const QString outbox = QDir(data.path()).filePath(QStringLiteral("outbox"));
        const QString sent = QDir(data.path()).filePath(QStringLiteral("sent"));

        {
            TestServer server(options);
            QVERIFY(server.started());
            // The padded name and the line break test what is tidied: the name is stored trimmed,
            // the message keeps its break.
            const auto reply =
                postContact(server, {{"name", "  Ada  "}, {"email", "ada@example.org"}, {"message", "Hello\nthere"}});
            QVERIFY(reply);
            QCOMPARE(reply->status, 200);
            // Refused again and again, the messages stay where they are.
            QTRY_VERIFY(relay.refusals >= 3);
            // Two files: the one taken over from the old outbox and the one just posted.
            QCOMPARE(filesIn(outbox).size(), 2);
            QVERIFY(relay.messages.isEmpty());
            // The last name is the newest message, the posted one. If the file cannot be read, the
            // object is empty and the comparisons below fail.
            const QJsonObject stored = QJsonDocument::fromJson([&] {
                                           QFile f(QDir(outbox).filePath(filesIn(outbox).last()));
                                           return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                                       }())
                                           .object();
            QCOMPARE(stored.value(QStringLiteral("name")).toString(), QStringLiteral("Ada"));
            QCOMPARE(stored.value(QStringLiteral("message")).toString(), QStringLiteral("Hello\nthere"));
            // The request carried no time, so the server must have added it.
            QVERIFY(!stored.value(QStringLiteral("received_at")).toString().isEmpty());
            server.stop();
        }

        // A restart while the relay was down loses nothing; once it accepts,
        // each message goes out once, oldest first.
        relay.accepting = true;
        // No new request is made at first: whatever this server sends, it must have found on disk.
        TestServer server(options);
        QVERIFY(server.started());
        QTRY_COMPARE(relay.messages.size(), 2);
        // Has to be waited for, because the relay counts a message before the server has read its
        // 250.
        QTRY_VERIFY(filesIn(outbox).isEmpty());
        // Checked without waiting, so a message must already be in `sent` by the time it has left
        // the outbox.
        QCOMPARE(filesIn(sent).size(), 2);
        QVERIFY(bodyText(relay.messages.at(0)).contains(QStringLiteral("Kept from before")));
        const QByteArray mail = relay.messages.at(1);
        QVERIFY(bodyText(mail).contains(QStringLiteral("Hello\nthere")));
        QCOMPARE(header(mail, "Reply-To"), QByteArray("Ada <ada@example.org>"));
        QCOMPARE(header(mail, "To"), QByteArray("support@example.org"));

        // With the relay up, a new message must go out without another restart.
        const auto reply = postContact(server, {{"name", "Bo"}, {"email", "bo@example.org"}, {"message", "Again"}});
        QVERIFY(reply);
        QCOMPARE(reply->status, 200);
        QTRY_COMPARE(relay.messages.size(), 3);
        QTRY_VERIFY(filesIn(outbox).isEmpty());
        // A repeated message would repeat its id and make the set smaller than three. Messages
        // without an id would also collapse, into one empty entry.
        QSet<QByteArray> ids;
        for (const QByteArray &m : relay.messages)
            ids.insert(header(m, "Message-ID"));
        QCOMPARE(ids.size(), 3); // nothing sent twice
        server.stop();
        QCOMPARE(relay.messages.size(), 3);
    }

    // A data directory alone is not delivery: nothing is accepted that
    // nobody would send.
    void refusedWithoutARelay()
    {
        QTemporaryDir data;
        ServerOptions options;
        // Only the directory is set; the mail settings keep their defaults.
        options.dataDir = data.path();
        TestServer server(options);
        QVERIFY(server.started());
        const auto reply = postContact(server, {{"name", "n"}, {"email", "a@b.co"}, {"message", "m"}});
        QVERIFY(reply);
        QCOMPARE(reply->status, 503);
        QCOMPARE(detailOf(reply), QStringLiteral("Email delivery is not configured."));
        // Holds whether the outbox is empty or was never created.
        QVERIFY(filesIn(QDir(data.path()).filePath(QStringLiteral("outbox"))).isEmpty());
    }

    // What the sender typed never becomes a header of its own.
    void headersStayClean()
    {
        MailSettings settings;
        settings.mailTo = QStringLiteral("support@example.org");
        settings.mailFrom = QStringLiteral("service@example.org");
        // The name carries a line break followed by a header. Copied unchanged into a header such
        // as Reply-To, it would begin a Bcc line of its own.
        const QByteArray record =
            QJsonDocument(QJsonObject{{QStringLiteral("name"), QStringLiteral("Eve\r\nBcc: victim@example.org")},
                                      {QStringLiteral("email"), QStringLiteral("eve@example.org")},
                                      {QStringLiteral("message"), QStringLiteral("Zoë says hi")}})
                .toJson();
        const QByteArray mail = ContactMailer::composeMessage(record, QStringLiteral("id1"), settings);
        QVERIFY(!mail.isEmpty());
        const QByteArray headers = mail.left(mail.indexOf("\r\n\r\n"));
        // Splitting at "\n" alone also catches a header smuggled in after a bare line feed.
        for (const QByteArray &line : headers.split('\n'))
            QVERIFY2(!line.startsWith("Bcc"), line.constData());
        QVERIFY(!headers.contains("\r\n\r\n"));
        // The non-ASCII letter must survive the way through UTF-8 and Base64.
        QVERIFY(bodyText(mail).contains(QStringLiteral("Zoë says hi")));
        // A record that is not JSON yields an empty message rather than a half-filled one.
        QVERIFY(ContactMailer::composeMessage("not json", QStringLiteral("id2"), settings).isEmpty());
    }
};

QTEST_MAIN(TstContactDelivery)
#include "tst_contact_delivery.moc"
