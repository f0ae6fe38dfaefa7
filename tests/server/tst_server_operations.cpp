// End to end: the built operations answered by a server on a loopback port.

#include "server_fixture.h"
#include "support/task_outcome.h"

#include "services/conversion/conversion_api_client.h"
#include "services/conversion/multipart_mixed_parser.h"
#include "services/operations/conversion_operations.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QPdfDocument>
#include <QProcess>
#include <QSet>
#include <QTest>

using namespace fixture;

class TstServerOperations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void healthListsWhatEachOperationTakes();
    void imageToPdfKeepsOrderSizesAndJpegBytes();
    void imageToPdfTurnsRotatedJpegUpright();
    void imageToPdfSizesScansAtTheirResolution_data();
    void imageToPdfSizesScansAtTheirResolution();
    void imageToPdfNamesTheResult_data();
    void imageToPdfNamesTheResult();
    void theAppGetsTheUnicodeName();
    void pdfToTextReturnsTheTextLayer();
    void documentToImagesGivesOnePartPerPage_data();
    void documentToImagesGivesOnePartPerPage();
    void contactValidates_data();
    void contactValidates();
    void contactWithoutOutboxIsUnavailable();
    void cleanupTestCase();

private:
    std::unique_ptr<TestServer> m_server;
    // Removed with all its contents when the test object is destroyed. Being declared after
    // m_server, it goes first, which is why cleanupTestCase stops the server explicitly.
    QTemporaryDir m_dataDir;
};

void TstServerOperations::initTestCase()
{
    ServerOptions options;
    options.dataDir = m_dataDir.path();
    m_server = std::make_unique<TestServer>(options);
    QVERIFY(m_server->started());
}

void TstServerOperations::cleanupTestCase()
{
    QVERIFY(m_server->tempEntries().isEmpty());
    m_server->stop();
}

// The document reads from the buffer on demand, so the buffer has to stay alive as long as the
// document is used. Both belong to the parent, and the returned pointer is valid only until the
// caller's parent object goes out of scope.
static QPdfDocument *loadPdf(const QByteArray &bytes, QObject *parent)
{
    auto *buffer = new QBuffer(parent);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    auto *document = new QPdfDocument(parent);
    document->load(buffer);
    return document;
}

void TstServerOperations::healthListsWhatEachOperationTakes()
{
    const auto result = m_server->client()->Get("/health");
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    const QJsonObject reply = QJsonDocument::fromJson(bytes(result->body)).object();
    QCOMPARE(reply.value(QStringLiteral("status")).toString(), QStringLiteral("ok"));
    const QJsonObject accepts = reply.value(QStringLiteral("accepts")).toObject();
    // Every path the service answers is listed, and only those.
    QSet<QString> names;
    // The expected names come from the operation table itself, so a new row is covered without
    // touching this test. The last path segment is the name: /convert/image-to-pdf gives
    // image-to-pdf.
    for (const ConversionOperation &row : conversionOperations)
        names.insert(row.endpoint().section(u'/', -1));
    const QStringList listed = accepts.keys();
    // Compared as sets, because the order of the JSON keys says nothing about the order of the
    // table.
    QCOMPARE(QSet<QString>(listed.begin(), listed.end()), names);
    for (const QString &name : names)
        QVERIFY2(!accepts.value(name).toArray().isEmpty(), qPrintable(name));
    const QJsonArray documents = accepts.value(QStringLiteral("docx-to-pdf")).toArray();
    QVERIFY(documents.contains(QStringLiteral("txt")));
    QVERIFY(documents.contains(QStringLiteral("docx")));
    QCOMPARE(accepts.value(QStringLiteral("pdf-to-word")).toArray(), QJsonArray{QStringLiteral("pdf")});
}

void TstServerOperations::imageToPdfKeepsOrderSizesAndJpegBytes()
{
    // Three formats with three different shapes and colours, so a swapped, scaled or dropped page
    // shows up in the checks below.
    const QByteArray png = solidImage(QSize(320, 240), Qt::red, "PNG");
    const QByteArray jpeg = solidImage(QSize(192, 96), Qt::blue, "JPEG");
    const QByteArray bmp = solidImage(QSize(48, 960), Qt::green, "BMP");
    const auto result =
        m_server->post("/convert/image-to-pdf",
                       {{"file", "first.png", png}, {"file", "second.jpg", jpeg}, {"file", "third.bmp", bmp}});
    QVERIFY(result);
    QVERIFY2(result->status == 200, result->body.c_str());
    QCOMPARE(QString::fromStdString(result->get_header_value("Content-Type")), QStringLiteral("application/pdf"));
    const QByteArray pdf = bytes(result->body);

    // One page per image, in upload order, each the image's size at 96 px/inch.
    QObject scope;
    QPdfDocument *document = loadPdf(pdf, &scope);
    QCOMPARE(document->status(), QPdfDocument::Status::Ready);
    QCOMPARE(document->pageCount(), 3);
    // Points are pixels * 72 / 96: 320 x 240 px become 240 x 180 pt, 192 x 96 become 144 x 72, and
    // 48 x 960 become 36 x 720.
    QCOMPARE(document->pagePointSize(0).toSize(), QSize(240, 180));
    QCOMPARE(document->pagePointSize(1).toSize(), QSize(144, 72));
    QCOMPARE(document->pagePointSize(2).toSize(), QSize(36, 720));
    const QColor expected[] = {Qt::red, Qt::blue, Qt::green};
    for (int page = 0; page < 3; ++page) {
        // Rendered at one pixel per point. Only the centre is compared, away from blended edges,
        // and with a tolerance of 15 per channel because JPEG does not keep colours exactly.
        const QImage rendered = document->render(page, document->pagePointSize(page).toSize());
        const QColor centre = rendered.pixelColor(rendered.width() / 2, rendered.height() / 2);
        QVERIFY2(qAbs(centre.red() - expected[page].red()) < 16 && qAbs(centre.blue() - expected[page].blue()) < 16
                     && qAbs(centre.green() - expected[page].green()) < 16,
                 qPrintable(QStringLiteral("page %1 shows %2").arg(page + 1).arg(centre.name())));
    }

    // The JPEG stream is carried over byte for byte.
    QTemporaryDir dir;
    QFile out(dir.filePath(QStringLiteral("result.pdf")));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(pdf);
    // Closing flushes the file, which must be complete before another process reads it.
    out.close();
    QProcess pdfimages;
    pdfimages.setWorkingDirectory(dir.path());
    // With -j, pdfimages writes streams stored as JPEG unchanged to .jpg files and other images in
    // another format. The tool has to be installed: if it cannot be started, waitForFinished
    // returns false and the test fails.
    pdfimages.start(QStringLiteral("pdfimages"),
                    {QStringLiteral("-j"), QStringLiteral("result.pdf"), QStringLiteral("img")});
    QVERIFY(pdfimages.waitForFinished(30000));
    QCOMPARE(pdfimages.exitCode(), 0);
    const QStringList jpegs = QDir(dir.path()).entryList({QStringLiteral("img-*.jpg")});
    // Exactly one .jpg also shows that the PNG and the BMP were not turned into JPEGs.
    QCOMPARE(jpegs.size(), 1);
    QFile extracted(dir.filePath(jpegs.first()));
    QVERIFY(extracted.open(QIODevice::ReadOnly));
    // A plain comparison in QVERIFY keeps binary data out of the failure message.
    QVERIFY(extracted.readAll() == jpeg);
}

void TstServerOperations::imageToPdfTurnsRotatedJpegUpright()
{
    // A camera JPEG stored sideways with EXIF orientation 6 (turn right).
    QImage stored(60, 30, QImage::Format_RGB32);
    stored.fill(Qt::red);
    QByteArray jpeg = encodeImage(stored, "JPEG", 90);
    // The length is given explicitly because the literal contains zero bytes, at which the
    // constructor would otherwise stop.
    const QByteArray exif("\xff\xe1\x00\x22"
                          "Exif\0\0"
                          "MM\x00\x2a\x00\x00\x00\x08"
                          "\x00\x01"
                          "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                          "\x00\x00\x00\x00",
                          36);
    // A JPEG starts with a two-byte marker, and the EXIF segment goes directly behind it.
    jpeg.insert(2, exif);

    const auto result = m_server->post("/convert/image-to-pdf", {{"file", "camera.jpg", jpeg}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    QObject scope;
    QPdfDocument *document = loadPdf(bytes(result->body), &scope);
    QCOMPARE(document->pageCount(), 1);
    // 30 px are 22.5 pt, which toSize() rounds to 23, and 60 px are 45 pt. Without the turn the
    // page would be 45 x 23.
    QCOMPARE(document->pagePointSize(0).toSize(), QSize(23, 45)); // 30 x 60 px upright
}

void TstServerOperations::imageToPdfSizesScansAtTheirResolution_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("points");
    // 600 x 300 px: 144 x 72 pt at 300 dpi, 450 x 225 pt at the screen's 96.
    QTest::newRow("JPEG scan at 300 dpi") << QByteArray("JPEG") << 300 << QSize(144, 72);
    QTest::newRow("PNG scan at 300 dpi") << QByteArray("PNG") << 300 << QSize(144, 72);
    QTest::newRow("BMP scan at 300 dpi, read once decoded") << QByteArray("BMP") << 300 << QSize(144, 72);
    QTest::newRow("JPEG at the 72 cameras state") << QByteArray("JPEG") << 72 << QSize(450, 225);
    QTest::newRow("PNG screenshot at 144") << QByteArray("PNG") << 144 << QSize(450, 225);
    QTest::newRow("JPEG stating an absurd 5000") << QByteArray("JPEG") << 5000 << QSize(450, 225);
}

void TstServerOperations::imageToPdfSizesScansAtTheirResolution()
{
    QFETCH(QByteArray, format);
    QFETCH(int, dpi);
    QFETCH(QSize, points);
    QImage picture(600, 300, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    const int perMetre = qRound(dpi / 0.0254);
    picture.setDotsPerMeterX(perMetre);
    picture.setDotsPerMeterY(perMetre);
    const auto result = m_server->post(
        "/convert/image-to-pdf", {{"file", "scan." + format.toLower().toStdString(), encodeImage(picture, format)}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    QObject scope;
    QPdfDocument *document = loadPdf(bytes(result->body), &scope);
    QCOMPARE(document->pageCount(), 1);
    QCOMPARE(document->pagePointSize(0).toSize(), points);
}

void TstServerOperations::imageToPdfNamesTheResult_data()
{
    QTest::addColumn<QString>("uploadName");
    QTest::addColumn<QString>("expected");
    // The full name, when it is not plain ASCII: sent percent-encoded as
    // filename*, which the test's HTTP client decodes.
    QTest::addColumn<QString>("unicode");
    QTest::newRow("plain") << "holiday.png"
                           << "holiday.pdf"
                           << "";
    QTest::newRow("spaces and dots") << "scan 2024.01.png"
                                     << "scan 2024.01.pdf"
                                     << "";
    QTest::newRow("path parts dropped") << "../../etc/passwd.png"
                                        << "passwd.pdf"
                                        << "";
    QTest::newRow("windows path") << "C:\\Users\\me\\photo.jpeg"
                                  << "photo.pdf"
                                  << "";
    QTest::newRow("accents folded") << QStringLiteral("R\u00e9sum\u00e9.png") << "Resume.pdf"
                                    << QStringLiteral("R\u00e9sum\u00e9.pdf");
    QTest::newRow("shell and header characters") << "a<b>|c?;d:e.png"
                                                 << "a_b__c__d_e.pdf"
                                                 << "";
    QTest::newRow("leading dots") << "..hidden.png"
                                  << "hidden.pdf"
                                  << "";
    QTest::newRow("only dots") << "..."
                               << "converted.pdf"
                               << "";
    QTest::newRow("no usable letters") << QStringLiteral("\u62a5\u544a.png") << "converted.pdf"
                                       << QStringLiteral("\u62a5\u544a.pdf");
}

void TstServerOperations::imageToPdfNamesTheResult()
{
    QFETCH(QString, uploadName);
    QFETCH(QString, expected);
    QFETCH(QString, unicode);
    const auto result = m_server->post("/convert/image-to-pdf",
                                       {{"file", uploadName.toStdString(), solidImage(QSize(8, 8), Qt::gray, "PNG")}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    const QString extended = unicode.isEmpty() ? QString() : QStringLiteral("; filename*=UTF-8''") + unicode;
    QCOMPARE(QString::fromStdString(result->get_header_value("Content-Disposition")),
             QStringLiteral("attachment; filename=\"%1\"").arg(expected) + extended);
}

void TstServerOperations::theAppGetsTheUnicodeName()
{
    QNetworkAccessManager network;
    const ConversionApiClient client(&network, QStringLiteral("http://127.0.0.1:%1").arg(m_server->port()));
    const QByteArray png = solidImage(QSize(8, 8), Qt::gray, "PNG");
    const QString name = QStringLiteral("R\u00e9sum\u00e9 \u62a5\u544a.png");
    const auto outcome =
        runTask(client.postSingleFile(QStringLiteral("/convert/image-to-pdf"), {name, png.size(), std::nullopt, png}));
    QVERIFY2(outcome.value, outcome.errorText().c_str());
    QCOMPARE(outcome.value->fileName.value_or(QString()), QStringLiteral("R\u00e9sum\u00e9 \u62a5\u544a.pdf"));
}

void TstServerOperations::pdfToTextReturnsTheTextLayer()
{
    // The empty middle page has no text of its own and must not keep the third page from being
    // read.
    const QByteArray pdf =
        textPdf({QStringLiteral("Quarterly report"), QString(), QStringLiteral("Second page words")});
    const auto result = m_server->post("/convert/pdf-to-text?lang=auto", {{"file", "report.pdf", pdf}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    const QJsonObject reply = QJsonDocument::fromJson(bytes(result->body)).object();
    QCOMPARE(reply.value(QStringLiteral("success")).toBool(), true);
    const QString text = reply.value(QStringLiteral("text")).toString();
    QVERIFY2(text.contains(QStringLiteral("Quarterly report")), qPrintable(text));
    // The check above makes sure the first index is not -1, which would pass here for any text. If
    // the second phrase is missing, its index is -1 and the comparison fails.
    QVERIFY2(text.indexOf(QStringLiteral("Quarterly")) < text.indexOf(QStringLiteral("Second page words")),
             qPrintable(text));
}

void TstServerOperations::documentToImagesGivesOnePartPerPage_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("contentType");
    QTest::newRow("png") << "png"
                         << "png"
                         << "image/png";
    QTest::newRow("jpg") << "jpg"
                         << "jpg"
                         << "image/jpeg";
}

void TstServerOperations::documentToImagesGivesOnePartPerPage()
{
    QFETCH(QString, format);
    QFETCH(QString, extension);
    QFETCH(QString, contentType);
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
    // Four pages in four colours tie each part to its page, so parts in the wrong order fail the
    // colour check.
    const QByteArray pdf = colouredPdf(colours, QSizeF(50.8, 25.4)); // 2 x 1 inch
    const std::string path = "/convert/document-to-images?output_format=" + format.toStdString();
    const auto result = m_server->post(path, {{"file", "pages.pdf", pdf}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);

    // The app's own parser reads the reply back.
    const QList<ConversionImagePart> parts =
        parseMultipartMixed(bytes(result->body), QString::fromStdString(result->get_header_value("Content-Type")));
    QCOMPARE(parts.size(), colours.size());
    for (int i = 0; i < parts.size(); ++i) {
        // File names count from 1 while the list counts from 0.
        QCOMPARE(parts[i].fileName(), QStringLiteral("page-%1.%2").arg(i + 1).arg(extension));
        QCOMPARE(parts[i].contentType(), contentType);
        const QImage image = QImage::fromData(parts[i].bytes());
        QVERIFY2(!image.isNull(), qPrintable(parts[i].fileName()));
        // 50.8 mm is 2 inches and 25.4 mm is 1 inch, so 2 * 150 = 300 by 1 * 150 = 150 pixels.
        QCOMPARE(image.size(), QSize(300, 150)); // 150 px per inch
        const QColor centre = image.pixelColor(150, 75);
        QVERIFY2(qAbs(centre.red() - colours[i].red()) < 16 && qAbs(centre.green() - colours[i].green()) < 16
                     && qAbs(centre.blue() - colours[i].blue()) < 16,
                 qPrintable(QStringLiteral("%1 shows %2").arg(parts[i].fileName(), centre.name())));
    }
}

// The nested braces at the call sites become a JSON object because each inner pair starts with a
// string. The charset parameter shows that the content type may carry more than the bare media
// type, which is what contactValidates sends.
static httplib::Result postContact(const TestServer &server, const nlohmann::json &body)
{
    return server.client()->Post("/api/contact", body.dump(), "application/json; charset=utf-8");
}

// A JSON object with a bad member gives 422, and a body that is not JSON gives 400. Apart from the
// last row, each body has one wrong member and valid others, so the detail can only be about that
// one.
void TstServerOperations::contactValidates_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("detail");
    QTest::newRow("blank name") << QByteArray(R"({"name":"  ","email":"a@b.co","message":"m"})") << 422
                                << "Name is required.";
    QTest::newRow("no dot after at") << QByteArray(R"({"name":"n","email":"a@bco","message":"m"})") << 422
                                     << "Please enter a valid email address.";
    QTest::newRow("space inside") << QByteArray(R"({"name":"n","email":"a b@c.co","message":"m"})") << 422
                                  << "Please enter a valid email address.";
    QTest::newRow("two ats") << QByteArray(R"({"name":"n","email":"a@b@c.co","message":"m"})") << 422
                             << "Please enter a valid email address.";
    QTest::newRow("empty message") << QByteArray(R"({"name":"n","email":"a@b.co","message":" "})") << 422
                                   << "Message is required.";
    // A number is reported as the wrong type and not converted to the text "5".
    QTest::newRow("wrong kind") << QByteArray(R"({"name":5,"email":"a@b.co","message":"m"})") << 422
                                << "The member \"name\" must be a string.";
    QTest::newRow("not json") << QByteArray("name=n") << 400
                              << "The request body must be a JSON object with name, email and message.";
}

void TstServerOperations::contactValidates()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, detail);
    // Sent as raw text and not through postContact, which could not produce the body that is not
    // JSON.
    const auto result = m_server->client()->Post("/api/contact", str(body), "application/json");
    QVERIFY(result);
    QCOMPARE(result->status, status);
    // The exact sentence is compared, so a change of wording in the service has to be made here
    // too.
    QCOMPARE(detailOf(result), detail);
}

void TstServerOperations::contactWithoutOutboxIsUnavailable()
{
    // A separate server is needed because the shared one has a data directory. The message is
    // valid, so the 503 cannot come from validation.
    TestServer noOutbox; // no data directory
    QVERIFY(noOutbox.started());
    const auto result = postContact(noOutbox, {{"name", "n"}, {"email", "a@b.co"}, {"message", "m"}});
    QVERIFY(result);
    QCOMPARE(result->status, 503);
    QCOMPARE(detailOf(result), QStringLiteral("Email delivery is not configured."));
}

QTEST_MAIN(TstServerOperations)
#include "tst_server_operations.moc"
