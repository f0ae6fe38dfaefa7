// What clients send on the wire, whatever the framing: a body over the limit is
// refused while it arrives (and never buffered whole), no body byte is ever
// answered as a request of its own, and the connection is kept only when that
// is safe.

#include "server_fixture.h"

#include <QFile>
#include <QTest>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace fixture;

class TstServerConnections : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oversizedBodyIsRefusedWhileItArrives_data();
    void oversizedBodyIsRefusedWhileItArrives();
    void noBodyIsReadAsARequest_data();
    void noBodyIsReadAsARequest();
    void cleanupTestCase();

private:
    std::unique_ptr<TestServer> m_server;
};

namespace {

constexpr qint64 uploadLimit = 2 * 1024 * 1024;

struct Reply {
    int status = 0;
    QByteArray headers;
    QByteArray body;
    bool closes() const { return headers.toLower().contains("\r\nconnection: close"); }
};

// A client socket that writes and reads raw bytes.
class RawClient
{
public:
    explicit RawClient(int port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(m_fd); }

    bool connected() const { return m_connected; }

    bool send(const QByteArray &bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }

    // Sends `next()` again and again, at most `maxBytes`, until the server
    // answers; how many bytes went out before that.
    template <typename Next> qint64 sendUntilAnswered(Next next, qint64 maxBytes)
    {
        qint64 sent = 0;
        QByteArray pending;
        while (sent < maxBytes) {
            pollfd fd{m_fd, short(POLLIN | POLLOUT), 0};
            if (::poll(&fd, 1, 30000) <= 0 || (fd.revents & (POLLIN | POLLERR | POLLHUP)))
                break;
            if (pending.isEmpty())
                pending = next();
            const ssize_t n = ::send(m_fd, pending.constData(), size_t(pending.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EAGAIN)
                continue;
            if (n <= 0)
                break;
            sent += n;
            pending.remove(0, n);
        }
        return sent;
    }

    // Every reply until the server closes the connection.
    QList<Reply> readReplies()
    {
        QByteArray data;
        char chunk[65536];
        for (;;) {
            pollfd fd{m_fd, POLLIN, 0};
            if (::poll(&fd, 1, 30000) <= 0)
                break;
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            data.append(chunk, n);
        }
        QList<Reply> replies;
        while (!data.isEmpty()) {
            const qsizetype end = data.indexOf("\r\n\r\n");
            if (end < 0 || !data.startsWith("HTTP/1.1 "))
                break;
            Reply reply;
            reply.status = data.mid(9, 3).toInt();
            reply.headers = data.left(end + 2);
            qsizetype length = 0;
            for (const QByteArray &line : reply.headers.split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            reply.body = data.mid(end + 4, length);
            data.remove(0, end + 4 + length);
            replies.append(reply);
        }
        return replies;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

// The largest resident set of this process since the last reset (in KB), the
// server being in it.
qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

const QByteArray partHeader = "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"big.bin\"\r\n"
                              "Content-Type: application/octet-stream\r\n\r\n";

} // namespace

void TstServerConnections::initTestCase()
{
    ServerOptions options;
    options.maxUploadBytes = uploadLimit;
    m_server = std::make_unique<TestServer>(options);
    QVERIFY(m_server->started());
}

void TstServerConnections::cleanupTestCase()
{
    m_server->stop();
    QVERIFY(m_server->tempEntries().isEmpty());
}

void TstServerConnections::oversizedBodyIsRefusedWhileItArrives_data()
{
    QTest::addColumn<QByteArray>("framing");
    QTest::addColumn<bool>("chunked");
    const qint64 announced = qint64(512) * 1024 * 1024;
    QTest::newRow("chunked") << QByteArray("Transfer-Encoding: chunked\r\n") << true;
    QTest::newRow("no length") << QByteArray() << false;
    QTest::newRow("length over the limit") << "Content-Length: " + QByteArray::number(announced) + "\r\n" << false;
}

void TstServerConnections::oversizedBodyIsRefusedWhileItArrives()
{
    QFETCH(QByteArray, framing);
    QFETCH(bool, chunked);

    RawClient client(m_server->port());
    QVERIFY(client.connected());
    resetPeakResident();
    const qint64 peakBefore = peakResidentKb();
    QVERIFY(client.send("POST /convert/image-to-pdf HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                        "Content-Type: multipart/form-data; boundary=XyZ\r\n"
                        + framing + "\r\n"));

    // Up to 512 MB, as fast as the server takes it.
    const QByteArray block(64 * 1024, 'x');
    bool first = true;
    const auto next = [&] {
        const QByteArray data = (first ? partHeader : QByteArray()) + block;
        first = false;
        return chunked ? QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n" : data;
    };
    const qint64 maxBytes = qint64(512) * 1024 * 1024;
    const qint64 sent = client.sendUntilAnswered(next, maxBytes);

    const QList<Reply> replies = client.readReplies();
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies[0].status, 413);
    QVERIFY2(replies[0].body.contains("limit of 2 MB"), replies[0].body.constData());
    QVERIFY(replies[0].closes());
    // Answered once the limit was passed, not at the end of the body: what was
    // sent beyond it sat in the sockets' buffers.
    QVERIFY2(sent < 64 * 1024 * 1024, qPrintable(QString::number(sent)));
    // The server never held much more than the limit.
    const qint64 grownKb = peakResidentKb() - peakBefore;
#if defined(__SANITIZE_ADDRESS__)
    // The address checker keeps freed blocks resident for a while (its
    // quarantine) and pads every block, so the same reading costs more there.
    constexpr qint64 boundKb = 48 * 1024;
#else
    constexpr qint64 boundKb = 24 * 1024;
#endif
    QVERIFY2(grownKb < boundKb, qPrintable(QStringLiteral("grew by %1 KB").arg(grownKb)));

    QCOMPARE(probeStatus(*m_server), 200);
}

void TstServerConnections::noBodyIsReadAsARequest_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<bool>("kept");

    // A request hidden in the body: answered, it would be a 404.
    const QByteArray hidden = "GET /hidden HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const QByteArray length = "Content-Length: " + QByteArray::number(hidden.size()) + "\r\n";
    const QByteArray post = "POST /convert/image-to-pdf HTTP/1.1\r\nHost: 127.0.0.1\r\n";

    QTest::newRow("multipart without boundary")
        << post + "Content-Type: multipart/form-data\r\n" + length + "\r\n" + hidden << QList<int>{400, 200} << true;
    QTest::newRow("multipart with an empty boundary")
        << post + "Content-Type: multipart/form-data; boundary=\"\"\r\n" + length + "\r\n" + hidden
        << QList<int>{400, 200} << true;
    QTest::newRow("not multipart") << post + "Content-Type: text/plain\r\n" + length + "\r\n" + hidden
                                   << QList<int>{400, 200} << true;
    QTest::newRow("GET with a body") << "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n" + length + "\r\n" + hidden
                                     << QList<int>{200, 200} << true;
    QTest::newRow("unknown path with a body")
        << "POST /nowhere HTTP/1.1\r\nHost: 127.0.0.1\r\n" + length + "\r\n" + hidden << QList<int>{404, 200} << true;
    QTest::newRow("encoded body") << post
                                         + "Content-Type: multipart/form-data; boundary=XyZ\r\n"
                                           "Content-Encoding: gzip\r\n"
                                         + length + "\r\n" + hidden
                                  << QList<int>{415, 200} << true;
    // An unread body of unknown length: the connection ends with the reply.
    QTest::newRow("GET with a chunked body")
        << "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"
               + QByteArray::number(hidden.size(), 16) + "\r\n" + hidden + "\r\n0\r\n\r\n"
        << QList<int>{200} << false;
    // Too long to read and drop.
    QTest::newRow("long unread body") << "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 3000000\r\n\r\n"
                                             + hidden + QByteArray(3000000 - hidden.size(), ' ')
                                      << QList<int>{200} << false;
    // Not a request at all: nothing after it can be trusted.
    QTest::newRow("unreadable request line") << "NONSENSE\r\n\r\n" + hidden << QList<int>{400} << false;
    QTest::newRow("headers over the limit")
        << "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Filler: " + QByteArray(100 * 1024, 'a') + "\r\n\r\n" + hidden
        << QList<int>{400} << false;
}

void TstServerConnections::noBodyIsReadAsARequest()
{
    QFETCH(QByteArray, request);
    QFETCH(QList<int>, statuses);
    QFETCH(bool, kept);

    RawClient client(m_server->port());
    QVERIFY(client.connected());
    // The client's next request follows at once on the same connection.
    QVERIFY(client.send(request + "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
    const QList<Reply> replies = client.readReplies();
    QList<int> got;
    for (const Reply &reply : replies)
        got.append(reply.status);
    QCOMPARE(got, statuses);
    QCOMPARE(!replies.first().closes(), kept);
    for (const Reply &reply : replies)
        QVERIFY2(reply.status == 200 || reply.body.contains("\"detail\""), reply.body.constData());
}

QTEST_MAIN(TstServerConnections)
#include "tst_server_connections.moc"
