/*
 * Collects the bytes of each connection until they form a complete HTTP request, records it and
 * answers it, or parks it while replies are held. The work is driven by socket signals, so the
 * thread's event loop must run for anything to be received. Unparsed bytes belong to their socket,
 * while the reply queue and the records are shared by all connections, so scripted replies go out
 * in the order requests are answered, not the order clients connect.
 */
#include "support/test_http_server.h"

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <utility>

namespace {

// Dynamic property on each socket that keeps the bytes of a request that is not complete yet.
const char *const kBufferProperty = "testHttpBuffer";

QByteArray standardReason(int status)
{
    static const QHash<int, QByteArray> reasons{
        {200, "OK"},
        {201, "Created"},
        {204, "No Content"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {413, "Payload Too Large"},
        {415, "Unsupported Media Type"},
        {422, "Unprocessable Entity"},
        {500, "Internal Server Error"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
    };
    // A status outside the table still gets a phrase: 418 is sent as "418 Status".
    return reasons.value(status, "Status");
}

// Decodes a chunked body; nothing while it is still incomplete.
std::optional<QByteArray> dechunk(const QByteArray &data, qsizetype &consumed)
{
    QByteArray body;
    qsizetype at = 0;
    // For "4\r\nWiki\r\n0\r\n\r\n" the first turn reads size 4, takes bytes 3 to 6 and moves to 9;
    // the second reads size 0, finds the closing line break at 12 and sets consumed to 14. The
    // caller uses consumed to find where the next request starts.
    for (;;) {
        const qsizetype lineEnd = data.indexOf("\r\n", at);
        if (lineEnd < 0)
            return std::nullopt;
        bool ok = false;
        // Sizes are hexadecimal, and anything after a semicolon is a chunk extension: "1a;x=y"
        // means 26 bytes.
        const qsizetype size = data.mid(at, lineEnd - at).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok)
            return std::nullopt;
        at = lineEnd + 2;
        if (size == 0) {
            const qsizetype end = data.indexOf("\r\n", at); // no trailers expected
            if (end < 0)
                return std::nullopt;
            consumed = end + 2;
            return body;
        }
        // The 2 is the line break that follows the chunk's data, which must have arrived too.
        if (data.size() < at + size + 2)
            return std::nullopt;
        body += data.mid(at, size);
        at += size + 2;
    }
}

} // namespace

std::optional<QByteArray> TestHttpRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

QList<TestHttpRequest::FormPart> TestHttpRequest::formParts() const
{
    const QByteArray type = header("content-type").value_or(QByteArray());
    // The search uses a lower-case copy, but the value is cut from the original, because
    // boundaries are case-sensitive.
    const qsizetype at = type.toLower().indexOf("boundary=");
    if (!type.toLower().startsWith("multipart/form-data") || at < 0)
        return {};
    QByteArray boundary = type.mid(at + 9).split(';').first().trimmed();
    if (boundary.size() >= 2 && boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;

    QList<FormPart> parts;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            break;
        pos += 2; // CR LF after the delimiter line
        // The line break before a delimiter belongs to the delimiter, so it is kept out of the
        // part's body. A part with no delimiter after it is dropped.
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        if (next < 0)
            break;
        const QByteArray segment = body.mid(pos, next - pos);
        const qsizetype split = segment.indexOf("\r\n\r\n");
        FormPart part;
        for (const QByteArray &line : segment.left(split).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            const QByteArray headerName = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (headerName == "content-type") {
                part.contentType = value;
            } else if (headerName == "content-disposition") {
                // From form-data; name="file"; filename="a.pdf" this takes file and a.pdf. Without
                // a filename parameter fileName stays unset, which differs from an empty file
                // name.
                for (const QByteArray &param : value.split(';')) {
                    const QByteArray p = param.trimmed();
                    auto unquote = [](QByteArray v) {
                        return v.size() >= 2 && v.startsWith('"') && v.endsWith('"') ? v.mid(1, v.size() - 2) : v;
                    };
                    if (p.startsWith("name="))
                        part.name = unquote(p.mid(5));
                    else if (p.startsWith("filename="))
                        part.fileName = unquote(p.mid(9));
                }
            }
        }
        part.body = split < 0 ? QByteArray() : segment.mid(split + 4);
        parts.append(part);
        // Skips the line break, so that pos is on the next delimiter, as the top of the loop
        // expects.
        pos = next + 2;
    }
    return parts;
}

TestHttpResponse TestHttpResponse::json(int status, const QByteArray &json)
{
    TestHttpResponse response;
    response.status = status;
    response.withHeader("Content-Type", "application/json");
    response.body = json;
    return response;
}

TestHttpResponse TestHttpResponse::text(int status, const QByteArray &text)
{
    TestHttpResponse response;
    response.status = status;
    response.withHeader("Content-Type", "text/plain; charset=utf-8");
    response.body = text;
    return response;
}

// Appends without replacing, so a name given twice is sent twice. Returns the response itself for
// chaining.
TestHttpResponse &TestHttpResponse::withHeader(const QByteArray &name, const QByteArray &value)
{
    headers.append(qMakePair(name, value));
    return *this;
}

TestHttpServer::TestHttpServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TestHttpServer::onNewConnection);
}

TestHttpServer::~TestHttpServer() = default;

bool TestHttpServer::listen()
{
    // Port 0 lets the system pick a free port, so port() and baseUrl() are meaningful only after
    // this succeeds.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

void TestHttpServer::close()
{
    m_server->close();
}

quint16 TestHttpServer::port() const
{
    return m_server->serverPort();
}

QString TestHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void TestHttpServer::enqueue(const TestHttpResponse &response)
{
    m_queue.append(response);
}

void TestHttpServer::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void TestHttpServer::releaseHeld()
{
    // The list is emptied before any reply goes out, so requests held meanwhile wait for the next
    // release. The hold flag itself is not changed.
    const auto held = std::exchange(m_held, {});
    for (const auto &[socket, request] : held) {
        // The pointer is null when the client's socket has been deleted while waiting; such a
        // request uses up no queued reply.
        if (socket)
            respond(socket, request);
    }
}

void TestHttpServer::onNewConnection()
{
    // One signal can stand for several waiting connections, so all of them are taken.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // Makes the socket a child of this object instead of the QTcpServer; either way Qt's
        // parent ownership deletes it.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // Deletion is deferred because the socket is still emitting this signal.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TestHttpServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray buffer = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    // One read may hold part of a request or more than one. A break leaves the buffer whole,
    // headers included, and the request is parsed again from its start when more bytes arrive.
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            break;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        TestHttpRequest request;
        // value() gives an empty array where the request line has too few words, instead of
        // reading out of range.
        request.method = requestLine.value(0);
        const QByteArray target = requestLine.value(1);
        const qsizetype question = target.indexOf('?');
        request.path = question < 0 ? target : target.left(question);
        request.query = question < 0 ? QByteArray() : target.mid(question + 1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append(qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
        }

        const QByteArray rest = buffer.mid(headerEnd + 4);
        qsizetype consumed = 0;
        // Chunked encoding takes precedence over any Content-Length.
        if (request.header("transfer-encoding").value_or(QByteArray()).toLower() == "chunked") {
            const std::optional<QByteArray> body = dechunk(rest, consumed);
            if (!body)
                break;
            request.body = *body;
        } else {
            // A missing length counts as 0, so a plain GET is complete once its headers are.
            const qsizetype length = request.header("content-length").value_or("0").toLongLong();
            if (rest.size() < length)
                break;
            request.body = rest.left(length);
            consumed = length;
        }
        buffer = rest.mid(consumed);
        // Recorded before it is answered, so a handler already finds the current request in
        // requests().
        m_requests.append(request);
        if (m_hold)
            m_held.append(qMakePair(QPointer<QTcpSocket>(socket), request));
        else
            respond(socket, request);
    }
    socket->setProperty(kBufferProperty, buffer);
}

void TestHttpServer::respond(QTcpSocket *socket, const TestHttpRequest &request)
{
    TestHttpResponse response;
    if (!m_queue.isEmpty())
        response = m_queue.takeFirst();
    else if (m_handler)
        response = m_handler(request);
    else
        response = TestHttpResponse::text(500, "no scripted reply");

    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                      + (response.reason.isEmpty() ? standardReason(response.status) : response.reason) + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    // Gives the full body size even when the body is cut short below: with 10 bytes and a limit of
    // 4, the client is promised 10 and receives 4.
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";

    socket->write(head);
    if (response.closeAfterBodyBytes)
        socket->write(response.body.left(*response.closeAfterBodyBytes));
    else
        socket->write(response.body);
    // Qt sends the bytes still waiting to be written before it closes the connection.
    socket->disconnectFromHost();
}
