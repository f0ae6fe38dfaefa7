/*
 * Tests the contact form service against a local HTTP server that records requests and plays back
 * queued replies. Each test submits a name, an email and a message, then looks at two things: the
 * outcome of the task and what the server received. Bad input must fail with no request sent, a
 * refusal must become a readable message, and a connection failure must have an error type of its
 * own.
 */
#include "services/contact/contact_service.h"

#include "support/task_outcome.h"
#include "support/test_http_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QtTest>

class TstContactService : public QObject
{
    Q_OBJECT

private:
    // The service is a local object, so the task has to be run to its end here, before it is
    // destroyed. A reply must be queued before this call if the input is good enough to be sent.
    TaskOutcome<void> submit(const QString &name, const QString &email, const QString &message)
    {
        const ContactService service(&m_manager, m_server.baseUrl());
        return runTask(service.submitContact(name, email, message));
    }

    QNetworkAccessManager m_manager;
    TestHttpServer m_server;

private slots:
    void initTestCase() { QVERIFY(m_server.listen()); }
    // The server is shared by the whole class, so the record is emptied before each test and row;
    // otherwise the request counts would add up.
    void init() { m_server.clearRequests(); }

    void emailPattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "ann@example.com" << true;
        // The pattern is loose on purpose of this row: empty parts between full stops after the at
        // sign are accepted.
        QTest::newRow("full stops on both sides") << "a@b..c" << true;
        QTest::newRow("sub domain") << "a.b@mail.example.org" << true;
        QTest::newRow("no full stop after at") << "ann@example" << false;
        // A full stop in the part before the at sign does not make up for a missing one after it.
        QTest::newRow("full stop only before at") << "ann.lee@example" << false;
        QTest::newRow("nothing after last stop") << "ann@example." << false;
        QTest::newRow("nothing before at") << "@example.com" << false;
        QTest::newRow("two at signs") << "a@b@c.com" << false;
        QTest::newRow("space inside") << "ann lee@example.com" << false;
        QTest::newRow("case sensitive but any letters") << "ANN@EXAMPLE.COM" << true;
    }
    void emailPattern()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(ContactService::emailRegex().match(text).hasMatch(), accepted);
    }

    // Invalid input is refused before anything is sent.
    void validation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        // Spaces and tabs alone count as blank, so the text is trimmed before the test for
        // emptiness.
        QTest::newRow("blank name") << "  \t"
                                    << "a@b.co"
                                    << "hi"
                                    << "Name is required.";
        QTest::newRow("email without stop") << "Ann"
                                            << "ann@example"
                                            << "hi"
                                            << "Please enter a valid email address.";
        // The space is inside the address, where trimming can't remove it.
        QTest::newRow("email with space") << "Ann"
                                          << "ann @example.com"
                                          << "hi"
                                          << "Please enter a valid email address.";
        QTest::newRow("blank message") << "Ann"
                                       << "ann@example.com"
                                       << " \n "
                                       << "Message is required.";
        // All three fields are wrong here, and only the first problem, in the order name, email,
        // message, is reported.
        QTest::newRow("name checked first") << ""
                                            << "bad"
                                            << ""
                                            << "Name is required.";
    }
    void validation()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        const TaskOutcome<void> outcome = submit(name, email, message);
        QVERIFY(outcome.finished);
        const auto error = outcome.errorAs<ContactException>();
        QVERIFY(error.has_value());
        QCOMPARE(error->message(), expected);
        QCOMPARE(m_server.requests().size(), 0);
    }

    void successPostsTrimmedJsonInOrder()
    {
        // A reply of 204 with no body counts as success, so the service can't depend on a JSON
        // answer.
        m_server.enqueue(TestHttpResponse::text(204, ""));
        const TaskOutcome<void> outcome = submit(QStringLiteral("  Ann Lee "), QStringLiteral(" ann@example.com  "),
                                                 QStringLiteral("\nHello \"there\" é\n"));
        QVERIFY2(outcome.finished && !outcome.error, outcome.errorText().c_str());
        QCOMPARE(m_server.requests().size(), 1);
        const TestHttpRequest &request = m_server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/api/contact"));
        QCOMPARE(request.header("content-type").value_or(QByteArray()), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(request.body, QStringLiteral("{\"name\":\"Ann Lee\",\"email\":\"ann@example.com\","
                                              "\"message\":\"Hello \\\"there\\\" é\"}")
                                   .toUtf8());
    }

    // What a refusal shows, for each shape of reply the service may send.
    void refusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        const QByteArray json = "application/json";
        QTest::newRow("422 detail list")
            << 422 << json
            << QByteArray(R"({"detail":[{"loc":["body","email"],"msg":"value is not a valid email address"}]})")
            << "value is not a valid email address";
        // An empty detail is passed over and message is used instead.
        QTest::newRow("400 empty detail, message")
            << 400 << json << QByteArray(R"({"detail":"","message":"Mailbox is full"})") << "Mailbox is full";
        QTest::newRow("detail text wins")
            << 409 << json << QByteArray(R"({"detail":"Too many","message":"x"})") << "Too many";
        // A number is turned into its text, so 42 is shown as "42".
        QTest::newRow("non-text msg as text") << 422 << json << QByteArray(R"({"detail":[{"msg":42}]})") << "42";
        // A null msg counts as absent. With no message field either, the general text for the
        // status is left.
        QTest::newRow("null msg falls through")
            << 422 << json << QByteArray(R"({"detail":[{"msg":null}]})") << "Something went wrong. Please try again.";
        // When the body gives no text, the status decides: 503 has its own sentence, and the 500
        // row below gets the general one.
        QTest::newRow("503 not json") << 503 << QByteArray("text/html") << QByteArray("<h1>Unavailable</h1>")
                                      << "Email service is temporarily unavailable. Please try again later.";
        QTest::newRow("500 not json") << 500 << QByteArray("text/plain") << QByteArray("boom")
                                      << "Something went wrong. Please try again.";
        // Valid JSON but not an object, so it has no fields to read and is treated like a body
        // that isn't JSON.
        QTest::newRow("503 json array") << 503 << json << QByteArray("[1,2]")
                                        << "Email service is temporarily unavailable. Please try again later.";
        // The redirect is neither followed nor taken for success, and the request count stays at
        // one.
        QTest::newRow("redirect status is a refusal")
            << 302 << json << QByteArray("{}") << "Something went wrong. Please try again.";
    }
    void refusals()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        TestHttpResponse response;
        response.status = status;
        response.body = body;
        response.withHeader("Content-Type", contentType);
        m_server.enqueue(response);
        const TaskOutcome<void> outcome =
            submit(QStringLiteral("Ann"), QStringLiteral("ann@example.com"), QStringLiteral("Hi"));
        QVERIFY(outcome.finished);
        const auto error = outcome.errorAs<ContactException>();
        QVERIFY2(error.has_value(), outcome.errorText().c_str());
        QCOMPARE(error->message(), expected);
        QCOMPARE(m_server.requests().size(), 1);
    }

    void unreachableServiceIsNotAContactRefusal()
    {
        TestHttpServer gone;
        // Listening first yields a real port on this machine. After close nothing answers there,
        // so the connection fails without leaving the computer.
        QVERIFY(gone.listen());
        const QString deadOrigin = gone.baseUrl();
        gone.close();
        const ContactService service(&m_manager, deadOrigin);
        const TaskOutcome<void> outcome = runTask(
            service.submitContact(QStringLiteral("Ann"), QStringLiteral("ann@example.com"), QStringLiteral("Hi")));
        QVERIFY(outcome.finished);
        QVERIFY(outcome.error);
        // The two error types must stay apart: a ContactException carries a refusal to show, while
        // this one says the service was not reached.
        QVERIFY(!outcome.errorAs<ContactException>().has_value());
        QVERIFY(outcome.errorAs<ContactTransportError>().has_value());
    }
};

QTEST_GUILESS_MAIN(TstContactService)
#include "tst_contact_service.moc"
