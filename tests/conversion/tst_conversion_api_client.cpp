/*
 * Drives ConversionApiClient against a local HTTP server and checks both directions: the multipart
 * requests it sends, and how it turns replies into files, texts, images or exceptions. A test
 * queues a reply or installs a handler, runs one client call to its end with runTask(), then looks
 * at the recorded request or at the outcome, which holds either a value or an error. init() builds
 * a new server, network manager and client for each test row, so requests and queued replies do
 * not carry over. Table-driven tests take their cases from the matching _data() function.
 */
#include "models/conversion/conversion_exception.h"
#include "services/conversion/conversion_api_client.h"
#include "support/task_outcome.h"
#include "support/test_http_server.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

// Takes the length from the array, so that zero bytes inside the literal are kept; a plain
// QByteArray(literal) would stop at the first one. It works on literals only, since sizeof of a
// pointer would give the pointer's size.
#define BYTES(literal) QByteArray(literal, sizeof(literal) - 1)

namespace {

// A picked file that has its content in memory and no path. readsBytesFromPath() covers the
// opposite case.
PickedFile memoryFile(const QString &name, const QByteArray &bytes)
{
    return PickedFile{name, bytes.size(), std::nullopt, bytes};
}

// For rows that need a Content-Type of their own, such as one naming a charset.
TestHttpResponse reply(int status, const QByteArray &contentType, const QByteArray &body)
{
    TestHttpResponse response;
    response.status = status;
    response.withHeader("Content-Type", contentType);
    response.body = body;
    return response;
}

// Counts the requests it is asked to make.
class CountingManager : public QNetworkAccessManager
{
public:
    int requests = 0;

protected:
    // QNetworkAccessManager passes its get, post and other calls through this virtual method, so
    // counting here catches a request whatever call starts it.
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *data) override
    {
        ++requests;
        return QNetworkAccessManager::createRequest(operation, request, data);
    }
};

} // namespace

class TestConversionApiClient : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sendsOneFilePartPerFile();
    void buildsPathAndQuery_data();
    void buildsPathAndQuery();
    void readsFileReplies_data();
    void readsFileReplies();
    void readsCompressedReplies();
    void readsErrorMessages_data();
    void readsErrorMessages();
    void readsTextReplies_data();
    void readsTextReplies();
    void readsImageReplies_data();
    void readsImageReplies();
    void sendsNothingWithoutFiles();
    void readsBytesFromPath();
    void passesOnTransportFailures_data();
    void passesOnTransportFailures();

private:
    // The client uses the manager and the server's address, so they are declared, and thus
    // destroyed, in an order that lets the client go first.
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::unique_ptr<ConversionApiClient> m_client;
};

void TestConversionApiClient::init()
{
    m_server = std::make_unique<TestHttpServer>();
    // Listening comes before baseUrl() is read for the client. A failure here keeps the test
    // itself from running.
    QVERIFY(m_server->listen());
    m_manager = std::make_unique<QNetworkAccessManager>();
    m_client = std::make_unique<ConversionApiClient>(m_manager.get(), m_server->baseUrl());
}

// Runs in the reverse order of init(), so that the client never outlives the manager it was given.
void TestConversionApiClient::cleanup()
{
    m_client.reset();
    m_manager.reset();
    m_server.reset();
}

void TestConversionApiClient::sendsOneFilePartPerFile()
{
    // Holds a zero byte, a byte that is not valid UTF-8, line breaks and dashes that resemble a
    // multipart boundary. A body treated as text, or split at the wrong place, would not arrive
    // equal.
    const QByteArray first = BYTES("\x89PNG\r\n\x00\xff--boundary-like\r\n");
    // More than 64 KiB, so that a long body is covered as well as a short one.
    const QByteArray second(70000, 'z');
    m_server->enqueue(TestHttpResponse::text(200, "ok"));

    const auto outcome = runTask(m_client->postMultipleFiles(
        QStringLiteral("/convert/image-to-pdf"),
        {memoryFile(QStringLiteral("scan 1.png"), first), memoryFile(QStringLiteral("b\"\u00e9.jpg"), second)}));
    QVERIFY2(outcome.value, outcome.errorText().c_str());

    QCOMPARE(m_server->requests().size(), 1);
    const TestHttpRequest request = m_server->requests().constFirst();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QByteArray("/convert/image-to-pdf"));
    QCOMPARE(request.query, QByteArray());
    QVERIFY(request.header("content-type").value_or("").startsWith("multipart/form-data; boundary="));
    // The client must not add credentials or cookies of its own.
    QVERIFY(!request.header("authorization"));
    QVERIFY(!request.header("cookie"));

    const QList<TestHttpRequest::FormPart> parts = request.formParts();
    QCOMPARE(parts.size(), 2);
    // Both parts carry the same field name, and they arrive in the order of the list.
    QCOMPARE(parts[0].name, QByteArray("file"));
    QCOMPARE(parts[0].fileName, std::optional<QByteArray>("scan 1.png"));
    QCOMPARE(parts[0].contentType, QByteArray("application/octet-stream"));
    QCOMPARE(parts[0].body, first);
    QCOMPARE(parts[1].name, QByteArray("file"));
    // A quote would end the quoted file name early, so it is sent as %22, while the é goes out as
    // plain UTF-8 bytes.
    QCOMPARE(parts[1].fileName, std::optional<QByteArray>(QString::fromUtf8("b%22\u00e9.jpg").toUtf8()));
    QCOMPARE(parts[1].contentType, QByteArray("application/octet-stream"));
    QCOMPARE(parts[1].body, second);
}

void TestConversionApiClient::buildsPathAndQuery_data()
{
    // Selects the case of the switch in buildsPathAndQuery(), so the two must be kept in step.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("query");

    // The call passes the path without its leading slash, and the client has to add it.
    QTest::newRow("single file, path without slash") << 0 << QByteArray("/convert/pdf-to-word") << QByteArray();
    QTest::newRow("json with query") << 1 << QByteArray("/convert/pdf-to-text") << QByteArray("lang=auto");
    QTest::newRow("json with empty query adds no ?") << 2 << QByteArray("/convert/image-to-text") << QByteArray();
    QTest::newRow("images with query") << 3 << QByteArray("/convert/document-to-images")
                                       << QByteArray("output_format=jpg");
    // The parameters are given as b, then a, but are expected in key order, with the space as %20
    // and not as a plus sign.
    QTest::newRow("file with query") << 4 << QByteArray("/convert/pdf-to-word") << QByteArray("a=1&b=x%20y");
}

void TestConversionApiClient::buildsPathAndQuery()
{
    QFETCH(int, operation);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, query);
    // Only the request matters here, so the reply is an error for every operation and the outcomes
    // are ignored. The count of one below also shows that a 500 is not retried.
    m_server->setHandler([](const TestHttpRequest &) { return TestHttpResponse::text(500, "stop"); });
    const PickedFile file = memoryFile(QStringLiteral("a.pdf"), "%PDF");

    switch (operation) {
    case 0:
        runTask(m_client->postSingleFile(QStringLiteral("convert/pdf-to-word"), file));
        break;
    case 1:
        runTask(m_client->postSingleFileJson(QStringLiteral("/convert/pdf-to-text"), file,
                                             {{QStringLiteral("lang"), QStringLiteral("auto")}}));
        break;
    case 2:
        runTask(m_client->postSingleFileJson(QStringLiteral("/convert/image-to-text"), file, {}));
        break;
    case 3:
        runTask(m_client->postSingleFileImages(QStringLiteral("/convert/document-to-images"), file,
                                               {{QStringLiteral("output_format"), QStringLiteral("jpg")}}));
        break;
    case 4:
        runTask(m_client->postSingleFile(
            QStringLiteral("/convert/pdf-to-word"), file,
            {{QStringLiteral("b"), QStringLiteral("x y")}, {QStringLiteral("a"), QStringLiteral("1")}}));
        break;
    }
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests()[0].path, path);
    QCOMPARE(m_server->requests()[0].query, query);
    // Each operation posts the file as a single form part; the parameters go into the query and
    // not into the form.
    QCOMPARE(m_server->requests()[0].formParts().size(), 1);
}

void TestConversionApiClient::readsFileReplies_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("disposition");
    QTest::addColumn<QString>("expectedType");
    QTest::addColumn<QString>("expectedName"); // "-" for none

    // The name is taken from between the quotes.
    QTest::newRow("quoted name") << QByteArray("application/vnd.docx")
                                 << QByteArray("attachment; filename=\"result.docx\"") << "application/vnd.docx"
                                 << "result.docx";
    // Without quotes the name is not recognised, and the result has none rather than a guessed
    // one.
    QTest::newRow("unquoted name gives none")
        << QByteArray("application/pdf") << QByteArray("attachment; filename=result.docx") << "application/pdf"
        << "-";
    // The percent codes are UTF-8 bytes: %C3%A9 is é.
    QTest::newRow("extended form alone") << QByteArray("application/pdf")
                                         << QByteArray("attachment; filename*=UTF-8''r%C3%A9sum%C3%A9.pdf")
                                         << "application/pdf" << QString::fromUtf8("r\u00e9sum\u00e9.pdf");
    // The extended form wins although it comes second, and its charset name may be in lower case.
    QTest::newRow("extended form wins over the ASCII one")
        << QByteArray("application/pdf")
        << QByteArray("attachment; filename=\"converted.pdf\"; filename*=utf-8''%E6%8A%A5%E5%91%8A.pdf")
        << "application/pdf" << QString::fromUtf8("\u62a5\u544a.pdf");
    // %C3 starts a two-byte UTF-8 character, but a dot follows, so the extended value cannot be
    // decoded and the quoted name is used.
    QTest::newRow("broken extended form falls back")
        << QByteArray("application/pdf") << QByteArray("attachment; filename=\"Resume.pdf\"; filename*=UTF-8''%C3.pdf")
        << "application/pdf"
        << "Resume.pdf";
    // Spaces at the ends are dropped while the one inside stays, and the second filename is
    // ignored.
    QTest::newRow("name trimmed, first match")
        << QByteArray("application/pdf") << QByteArray("inline; filename=\"  a b.pdf \"; filename=\"c.pdf\"")
        << "application/pdf"
        << "a b.pdf";
    QTest::newRow("UTF-8 name") << QByteArray("application/pdf")
                                << QString::fromUtf8("attachment; filename=\"r\u00e9sum\u00e9.pdf\"").toUtf8()
                                << "application/pdf" << QString::fromUtf8("r\u00e9sum\u00e9.pdf");
    // The defaults for a bare reply: a generic binary type and no name.
    QTest::newRow("no content type, no disposition") << QByteArray() << QByteArray() << "application/octet-stream"
                                                     << "-";
}

void TestConversionApiClient::readsFileReplies()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, disposition);
    QFETCH(QString, expectedType);
    QFETCH(QString, expectedName);
    TestHttpResponse response;
    response.body = BYTES("PK\x03\x04\x00\x00 binary \r\n");
    // An empty column leaves the header out altogether, which is not the same as sending it with
    // an empty value.
    if (!contentType.isEmpty())
        response.withHeader("Content-Type", contentType);
    if (!disposition.isEmpty())
        response.withHeader("Content-Disposition", disposition);
    m_server->enqueue(response);

    const auto outcome =
        runTask(m_client->postSingleFile(QStringLiteral("/convert/pdf-to-word"), memoryFile("a.pdf", "x")));
    QVERIFY2(outcome.value, outcome.errorText().c_str());
    // The body holds zero bytes and a line break at its end, so this also shows that it is neither
    // cut nor trimmed.
    QCOMPARE(outcome.value->bytes, response.body);
    QCOMPARE(outcome.value->contentType, expectedType);
    QCOMPARE(outcome.value->fileName.value_or("-"), expectedName);
}

void TestConversionApiClient::readsCompressedReplies()
{
    // The announced length is the compressed one; the body must still count as whole.
    const QByteArray original = QByteArray("compressible page ").repeated(2000);
    TestHttpResponse response;
    response.withHeader("Content-Encoding", "deflate");
    // qCompress() puts a four-byte length before the zlib stream. HTTP's deflate coding is the
    // zlib stream alone, so those four bytes are cut off.
    response.body = qCompress(original).mid(4); // a zlib stream
    m_server->enqueue(response);

    const auto outcome =
        runTask(m_client->postSingleFile(QStringLiteral("/convert/pdf-to-word"), memoryFile("a.pdf", "x")));
    QVERIFY2(outcome.value, outcome.errorText().c_str());
    // The 36000 bytes of the inflated text are far more than the length in the header, so a check
    // of one against the other would wrongly report a broken reply.
    QCOMPARE(outcome.value->bytes, original);
}

void TestConversionApiClient::readsErrorMessages_data()
{
    QTest::addColumn<TestHttpResponse>("response");
    QTest::addColumn<QString>("message");

    QTest::newRow("detail string") << TestHttpResponse::json(400, R"({"detail":"Unsupported file"})")
                                   << "Unsupported file";
    // An empty detail is still a detail: the message stays empty and does not fall back to the
    // body or the reason phrase.
    QTest::newRow("empty detail string") << TestHttpResponse::json(400, R"({"detail":""})") << "";
    // The msg texts are joined with a semicolon and a space; loc is left out when there is a msg
    // to show.
    QTest::newRow("detail list of msg objects") << TestHttpResponse::json(
        422, R"({"detail":[{"loc":["body","file"],"msg":"field required"},{"msg":"value is not a valid file"}]})")
                                                << "field required; value is not a valid file";
    // A null msg does not count, so the object is written out whole, without quotes. Strings,
    // numbers and booleans in the list are shown as they are.
    QTest::newRow("detail list of other values")
        << TestHttpResponse::json(422, R"({"detail":[{"loc":["body"],"msg":null},"plain",3,true]})")
        << "{loc: [body], msg: null}; plain; 3; true";
    // A detail that is neither a string nor a list is not used. The whole body becomes the
    // message, trimmed of the outer space and line break.
    QTest::newRow("detail number gives body")
        << TestHttpResponse::json(400, " {\"detail\": 42}\n") << "{\"detail\": 42}";
    QTest::newRow("non-object JSON gives body") << TestHttpResponse::json(400, "[\"x\"]") << "[\"x\"]";
    QTest::newRow("non-JSON body trimmed")
        << TestHttpResponse::text(502, "  upstream timed out \r\n") << "upstream timed out";
    // The literal is split because c and e are hex digits: written in one piece, \xe9 would
    // swallow the letters after it. The byte is é in Latin-1 and would be invalid as UTF-8.
    QTest::newRow("Latin-1 charset") << reply(400, "text/plain; charset=iso-8859-1",
                                              "\xe9"
                                              "chec")
                                     << QString::fromUtf8("\u00e9chec");
    // With nothing in the body, the standard phrase for the status is the message.
    TestHttpResponse empty;
    empty.status = 500;
    QTest::newRow("empty body gives reason phrase") << empty << "Internal Server Error";
    // A body of blanks counts as empty once trimmed, and the phrase sent by the server is used,
    // not the standard one for 503.
    TestHttpResponse custom = TestHttpResponse::text(503, " \n");
    custom.reason = "Down For Maintenance";
    QTest::newRow("blank body gives custom reason") << custom << "Down For Maintenance";
    // \xff cannot occur in UTF-8, so neither the detail nor the body is usable. The failed
    // decoding must not hide the HTTP error itself.
    QTest::newRow("undecodable body gives reason, keeps status")
        << TestHttpResponse::json(400, "{\"detail\":\"bad \xff\"}") << "Bad Request";
}

void TestConversionApiClient::readsErrorMessages()
{
    QFETCH(TestHttpResponse, response);
    QFETCH(QString, message);
    m_server->enqueue(response);

    const auto outcome =
        runTask(m_client->postSingleFile(QStringLiteral("/convert/docx-to-pdf"), memoryFile("a.docx", "x")));
    const auto error = outcome.errorAs<ConversionException>();
    // Checked before the members are read, since another kind of error, or none, would leave
    // nothing to read them from.
    QVERIFY2(error, outcome.errorText().c_str());
    QCOMPARE(error->statusCode(), response.status);
    QCOMPARE(error->endpoint(), QStringLiteral("/convert/docx-to-pdf"));
    QCOMPARE(error->message(), message);
    // The text form combines the three values checked above, so a log line names the endpoint and
    // the status even when the message is empty.
    QCOMPARE(error->toString(), QStringLiteral("ConversionException (/convert/docx-to-pdf): HTTP %1 \u2014 %2")
                                    .arg(response.status)
                                    .arg(message));
}

void TestConversionApiClient::readsTextReplies_data()
{
    QTest::addColumn<TestHttpResponse>("response");
    QTest::addColumn<QString>("text"); // "!" when the call must fail

    QTest::newRow("all members") << TestHttpResponse::json(
        200,
        QString::fromUtf8(
            R"({"success":true,"text":"Hello \u00e9 world","lang_requested":"auto","lang_used":"eng","ocr_languages":"eng+deu"})")
            .toUtf8()) << QString::fromUtf8("Hello \u00e9 world");
    // The byte \xe9 is é only in ISO-8859-1. Reading the body as UTF-8, the usual encoding of
    // JSON, would fail.
    QTest::newRow("charset names the decoding")
        << reply(200, "application/json; charset=ISO-8859-1", "{\"text\":\"caf\xe9\"}")
        << QString::fromUtf8("caf\u00e9");
    // Null and absent members are accepted and give an empty text; only a value of the wrong type
    // is refused, as the rows below show.
    QTest::newRow("text null") << TestHttpResponse::json(200, R"({"text":null,"success":null})") << "";
    QTest::newRow("text absent") << TestHttpResponse::json(200, "{}") << "";
    QTest::newRow("text not a string") << TestHttpResponse::json(200, R"({"text":5})") << "!";
    // The text itself is fine here, but a wrong type in another member is enough to fail the call.
    // The same goes for lang_used in the next row.
    QTest::newRow("success not a boolean") << TestHttpResponse::json(200, R"({"success":"yes","text":"a"})") << "!";
    QTest::newRow("lang_used not a string") << TestHttpResponse::json(200, R"({"lang_used":1})") << "!";
    // Valid JSON, but the reply has to be an object.
    QTest::newRow("array") << TestHttpResponse::json(200, "[]") << "!";
    QTest::newRow("not JSON") << TestHttpResponse::text(200, "plain text") << "!";
}

void TestConversionApiClient::readsTextReplies()
{
    QFETCH(TestHttpResponse, response);
    QFETCH(QString, text);
    m_server->enqueue(response);

    const auto outcome =
        runTask(m_client->postSingleFileJson(QStringLiteral("/convert/pdf-to-text"), memoryFile("a.pdf", "x"),
                                             {{QStringLiteral("lang"), QStringLiteral("auto")}}));
    if (text == QLatin1String("!")) {
        // A malformed success reply has to surface as an exception, not as an empty text. There is
        // no value to compare after that.
        QVERIFY(outcome.errorAs<std::runtime_error>());
        return;
    }
    QVERIFY2(outcome.value, outcome.errorText().c_str());
    QCOMPARE(outcome.value->text, text);
}

void TestConversionApiClient::readsImageReplies_data()
{
    QTest::addColumn<QByteArray>("contentType"); // empty: no header
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("error");

    QTest::newRow("two pages") << QByteArray("multipart/mixed; boundary=pg") << QStringList{"page-1.png", "page-2.png"}
                               << "";
    // A missing header is reported as a missing boundary, not as a wrong media type.
    QTest::newRow("no content type means no boundary")
        << QByteArray() << QStringList() << "multipart/mixed response missing boundary";
    // The media type is judged before the body, which would be readable multipart in this row too.
    QTest::newRow("wrong media type") << QByteArray("application/json") << QStringList()
                                      << "Expected multipart/mixed, got application/json";
}

void TestConversionApiClient::readsImageReplies()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QStringList, names);
    QFETCH(QString, error);
    TestHttpResponse response;
    // The same body in every row, so the Content-Type header alone decides the outcome. The
    // boundary pg has to match the one in the first row.
    response.body =
        "--pg\r\nContent-Type: image/png\r\nContent-Disposition: inline; filename=\"page-1.png\"\r\n\r\nONE\r\n"
        "--pg\r\nContent-Type: image/png\r\nContent-Disposition: inline; "
        "filename=\"page-2.png\"\r\n\r\nTWO\r\n--pg--\r\n";
    if (!contentType.isEmpty())
        response.withHeader("Content-Type", contentType);
    m_server->enqueue(response);

    const auto outcome = runTask(
        m_client->postSingleFileImages(QStringLiteral("/convert/document-to-images"), memoryFile("a.pdf", "x"), {}));
    // The error text is empty on success, so one comparison covers both kinds of row.
    QCOMPARE(QString::fromStdString(outcome.errorText()), error);
    if (!error.isEmpty())
        return;
    QStringList got;
    for (const ConversionImagePart &part : *outcome.value)
        got.append(part.fileName());
    QCOMPARE(got, names);
    // The line break before the closing boundary belongs to the boundary, so it must not show up
    // in the content.
    QCOMPARE(outcome.value->at(1).toByteArray(), QByteArray("TWO"));
}

void TestConversionApiClient::sendsNothingWithoutFiles()
{
    CountingManager manager;
    // Takes the place of the manager from init(), so that an attempted request would be counted.
    m_client->setNetworkManager(&manager);
    // An empty list is refused with an exception before anything is sent.
    const auto outcome = runTask(m_client->postMultipleFiles(QStringLiteral("/convert/image-to-pdf"), {}));
    const auto error = outcome.errorAs<std::invalid_argument>();
    QVERIFY(error);
    QCOMPARE(QString::fromUtf8(error->what()), QStringLiteral("At least one file is required."));

    // Has neither a path nor bytes, so there is no content to send even though a size of 3 is
    // stated.
    const auto unreadable = runTask(m_client->postSingleFile(
        QStringLiteral("/convert/pdf-to-word"), PickedFile{QStringLiteral("lost.pdf"), 3, std::nullopt, std::nullopt}));
    QVERIFY(unreadable.error);
    // Covers both calls: the two errors arise before a request is created.
    QCOMPARE(manager.requests, 0);
}

void TestConversionApiClient::readsBytesFromPath()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("on-disk.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.7 from disk");
    // Closing flushes the text to disk, so that the client can read it through the path.
    file.close();
    m_server->enqueue(TestHttpResponse::text(200, "ok"));

    // With the bytes left out, the content has to come from the path. 18 is the length of the text
    // written above.
    const auto outcome = runTask(m_client->postSingleFile(
        QStringLiteral("/convert/pdf-to-word"), PickedFile{QStringLiteral("on-disk.pdf"), 18, path, std::nullopt}));
    QVERIFY2(outcome.value, outcome.errorText().c_str());
    QCOMPARE(m_server->requests().constFirst().formParts().constFirst().body, QByteArray("%PDF-1.7 from disk"));
}

void TestConversionApiClient::passesOnTransportFailures_data()
{
    QTest::addColumn<int>("status"); // 0: nothing listens
    QTest::addColumn<int>("sentBytes");

    QTest::newRow("connection refused") << 0 << 0;
    // The reply announces 5000 bytes but the connection closes after 100, so a partial file must
    // not pass as a result.
    QTest::newRow("dropped mid-reply") << 200 << 100;
    // The status alone would make this a ConversionException, but its body is cut after 3 bytes,
    // so the broken connection is reported instead.
    QTest::newRow("error reply dropped mid-body") << 500 << 3;
}

void TestConversionApiClient::passesOnTransportFailures()
{
    QFETCH(int, status);
    QFETCH(int, sentBytes);
    if (status == 0) {
        // The client keeps the address it got in init(), where nothing accepts connections from
        // now on.
        m_server->close();
    } else {
        TestHttpResponse response = TestHttpResponse::text(status, QByteArray(5000, 'x'));
        response.closeAfterBodyBytes = sentBytes;
        m_server->enqueue(response);
    }

    const auto outcome =
        runTask(m_client->postSingleFile(QStringLiteral("/convert/pdf-to-word"), memoryFile("a.pdf", "x")));
    // The call must come to an end and not wait for bytes that will not arrive.
    QVERIFY(outcome.finished);
    const auto error = outcome.errorAs<NetworkRequestError>();
    QVERIFY2(error, outcome.errorText().c_str());
    // The original network error code is kept, so callers can tell a server that is not there from
    // one that hung up.
    QCOMPARE(error->code(), status == 0 ? QNetworkReply::ConnectionRefusedError : QNetworkReply::RemoteHostClosedError);
}

// Networking needs an event loop but no GUI, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestConversionApiClient)
#include "tst_conversion_api_client.moc"
