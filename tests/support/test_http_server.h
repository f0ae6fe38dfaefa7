#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

// One request as the test server received it.
struct TestHttpRequest {
    QByteArray method;
    QByteArray path;                              // without the query
    QByteArray query;                             // raw, without "?"; empty when there is none
    QList<QPair<QByteArray, QByteArray>> headers; // in arrival order, names as sent
    QByteArray body;

    // The first header of that name (any letter case); nothing when absent.
    std::optional<QByteArray> header(const QByteArray &name) const;

    // One part of a multipart/form-data body.
    struct FormPart {
        QByteArray name; // the form field name
        std::optional<QByteArray> fileName;
        QByteArray contentType; // empty when the part has none
        QByteArray body;
    };
    // The parts of a multipart/form-data body, in order; empty for other bodies.
    QList<FormPart> formParts() const;
};

// A scripted answer. Only the headers given here (plus Content-Length unless
// suppressed, and Connection: close) are sent.
struct TestHttpResponse {
    int status = 200;
    QByteArray reason; // default: the standard phrase of `status`
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Send the headers and only this many body bytes, then drop the connection.
    std::optional<qsizetype> closeAfterBodyBytes;

    // application/json without a charset
    static TestHttpResponse json(int status, const QByteArray &json);
    // text/plain; charset=utf-8
    static TestHttpResponse text(int status, const QByteArray &text);
    TestHttpResponse &withHeader(const QByteArray &name, const QByteArray &value);
};

// A small HTTP/1.1 server on 127.0.0.1 for tests of network clients. Replies
// come from a queue (one per request, in order), else from the handler, else
// 500 "no scripted reply". Everything received is recorded.
class TestHttpServer : public QObject
{
public:
    using Handler = std::function<TestHttpResponse(const TestHttpRequest &)>;

    explicit TestHttpServer(QObject *parent = nullptr);
    ~TestHttpServer() override;

    // Starts listening on a free port of 127.0.0.1.
    bool listen();
    void close();
    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;

    void enqueue(const TestHttpResponse &response);
    void setHandler(Handler handler);
    // While holding, complete requests get no answer until releaseHeld(), so
    // that a test can act while a client waits.
    void setHoldReplies(bool hold) { m_hold = hold; }
    qsizetype heldCount() const { return m_held.size(); }
    void releaseHeld();

    const QList<TestHttpRequest> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const TestHttpRequest &request);

    QTcpServer *m_server;
    QList<TestHttpResponse> m_queue;
    Handler m_handler;
    QList<TestHttpRequest> m_requests;
    bool m_hold = false;
    QList<QPair<QPointer<QTcpSocket>, TestHttpRequest>> m_held;
};

Q_DECLARE_METATYPE(TestHttpResponse)
