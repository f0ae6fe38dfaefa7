// Bad input never crashes the service: every failure is a status with a JSON
// detail, nothing is left in the scratch directory, and the next request is
// served as usual.

#include "server_fixture.h"

#include <QTest>

using namespace fixture;

class TstServerErrors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void badUploads_data();
    void badUploads();
    void aSecondFileIsRefused_data();
    void aSecondFileIsRefused();
    void rawBodies_data();
    void rawBodies();
    void cleanupTestCase();

private:
    // Held by pointer because the server is built from options that initTestCase has to fill in
    // first.
    std::unique_ptr<TestServer> m_server;
};

namespace {
// Low limits let small inputs cross them. The inputs in badUploads_data are sized against this
// value and the next, so change them together.
constexpr qint64 uploadLimitMb = 2;

// An operation of the table without a function, if any is left.
constexpr qint64 pixelLimitMp = 4;
} // namespace

void TstServerErrors::initTestCase()
{
    ServerOptions options;
    options.maxUploadBytes = uploadLimitMb * 1024 * 1024;
    options.maxPixels = pixelLimitMp * 1'000'000;
    m_server = std::make_unique<TestServer>(options);
    QVERIFY(m_server->started());
}

void TstServerErrors::cleanupTestCase()
{
    // Runs after the last row, so a file left behind by any earlier request fails here, though
    // without naming the row.
    QVERIFY(m_server->tempEntries().isEmpty());
}

void TstServerErrors::badUploads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("detailContains");

    const QByteArray png = solidImage(QSize(16, 16), Qt::red, "PNG");
    // The PNG signature and header chunk take 33 bytes, so 40 bytes still look like a PNG but end
    // inside the next chunk. Hence 422 and not 415.
    QByteArray truncatedPng = png.left(40);
    // 2 * 1024 * 1024 + 100 = 2097252 bytes: the content alone is past the limit, whatever the
    // multipart framing adds.
    QByteArray overLimit(int(uploadLimitMb * 1024 * 1024 + 100), 'x');
    // Small files that would decode into far more pixels than allowed.
    const QByteArray bombPng = solidImage(QSize(2600, 2000), Qt::white, "PNG");
    // The image above has 2600 x 2000 = 5.2 million pixels against 4 million allowed. This page is
    // 2000 mm, about 78.7 inches, on each side, which at 150 px per inch would be about 11811
    // pixels square.
    const QByteArray bigPagePdf = colouredPdf({Qt::white}, QSizeF(2000, 2000));

    // In this table 415 stands for content that is not the kind of file the operation takes, and
    // 422 for content that starts like the right kind but cannot be read.
    QTest::newRow("garbage to image-to-pdf")
        << "/convert/image-to-pdf"
        << "file" << QByteArray("\x01\x02garbage\xff", 10) << 415 << "not an image";
    QTest::newRow("text file to image-to-pdf") << "/convert/image-to-pdf"
                                               << "file" << QByteArray("Just some notes\n") << 415 << "not an image";
    QTest::newRow("PDF to image-to-pdf") << "/convert/image-to-pdf"
                                         << "file" << textPdf({QStringLiteral("x")}) << 415 << "not an image";
    QTest::newRow("truncated PNG") << "/convert/image-to-pdf"
                                   << "file" << truncatedPng << 422 << "could not be";
    QTest::newRow("pixel bomb image") << "/convert/image-to-pdf"
                                      << "file" << bombPng << 413 << "megapixels";
    QTest::newRow("empty upload") << "/convert/image-to-pdf"
                                  << "file" << QByteArray() << 400 << "empty";
    // The image itself is valid, so only the field name can cause the 400.
    QTest::newRow("wrong field name") << "/convert/image-to-pdf"
                                      << "upload" << png << 400 << "\"file\" part";
    QTest::newRow("over the size limit") << "/convert/image-to-pdf"
                                         << "file" << overLimit << 413 << "limit";
    QTest::newRow("image to pdf-to-text") << "/convert/pdf-to-text?lang=auto"
                                          << "file" << png << 415 << "not a PDF";
    QTest::newRow("damaged PDF") << "/convert/pdf-to-text?lang=auto"
                                 << "file" << QByteArray("%PDF-1.7\nnot really\n") << 422 << "could not be read";
    QTest::newRow("damaged PDF to images") << "/convert/document-to-images?output_format=png"
                                           << "file" << QByteArray("%PDF-1.4 broken") << 422 << "could not be read";
    // The buffer starts uninitialised and the loop overwrites each byte. The fixed seed gives the
    // same noise on every run, so a failure can be repeated.
    QByteArray noise(256 * 1024, Qt::Uninitialized);
    quint32 seed = 12345;
    for (char &c : noise) {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The top byte is
        // used because the low bits of such a sequence repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    QTest::newRow("random bytes to document-to-images") << "/convert/document-to-images?output_format=png"
                                                        << "file" << noise << 415 << "not a PDF or Word document";
    QTest::newRow("page too large to render") << "/convert/document-to-images?output_format=png"
                                              << "file" << bigPagePdf << 413 << "megapixels";
    QTest::newRow("unknown output format") << "/convert/document-to-images?output_format=tiff"
                                           << "file" << colouredPdf({Qt::red}) << 400 << "output_format";
    QTest::newRow("unknown path") << "/convert/pdf-to-mp3"
                                  << "file" << png << 404 << "Not Found";
}

void TstServerErrors::badUploads()
{
    QFETCH(QString, path);
    QFETCH(QString, field);
    QFETCH(QByteArray, content);
    QFETCH(int, status);
    QFETCH(QString, detailContains);

    // Each row is sent under the same neutral file name, so the expected status has to come from
    // the content and not from an extension.
    const auto result = m_server->post(path.toStdString(), {{field.toStdString(), "upload.bin", content}});
    // The result is false when no HTTP reply arrived, as after a crash, so it must be checked
    // before it is dereferenced.
    QVERIFY(result);
    QCOMPARE(result->status, status);
    QCOMPARE(QString::fromStdString(result->get_header_value("Content-Type")), QStringLiteral("application/json"));
    const QString detail = detailOf(result);
    QVERIFY2(detail.contains(detailContains, Qt::CaseInsensitive), qPrintable(detail));

    // Still serving.
    QCOMPARE(probeStatus(*m_server), 200);
}

void TstServerErrors::aSecondFileIsRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("pdf-to-word") << "/convert/pdf-to-word";
    QTest::newRow("pdf-to-text") << "/convert/pdf-to-text?lang=auto";
    QTest::newRow("document-to-images") << "/convert/document-to-images?output_format=png";
}

void TstServerErrors::aSecondFileIsRefused()
{
    QFETCH(QString, path);
    const QByteArray pdf = textPdf({QStringLiteral("First")});
    const auto result = m_server->post(path.toStdString(), {{"file", "first.pdf", pdf}, {"file", "second.pdf", pdf}});
    QVERIFY(result);
    QCOMPARE(result->status, 400);
    const QString detail = detailOf(result);
    QVERIFY2(detail.contains(QStringLiteral("one file"), Qt::CaseInsensitive), qPrintable(detail));
    // One file alone is converted.
    const auto single = m_server->post(path.toStdString(), {{"file", "first.pdf", pdf}});
    QVERIFY(single);
    QCOMPARE(single->status, 200);
}

void TstServerErrors::rawBodies_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    // The body stops right after the content, with no --XyZ-- line to end the part.
    QTest::newRow("multipart without closing boundary")
        << "POST"
        << "/convert/image-to-pdf"
        << "multipart/form-data; boundary=XyZ"
        << QByteArray("--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.png\"\r\n\r\nabc") << 400;
    QTest::newRow("multipart with a broken header")
        << "POST"
        << "/convert/image-to-pdf"
        << "multipart/form-data; boundary=XyZ" << QByteArray("--XyZ\r\nthis is not a header\r\n\r\nabc\r\n--XyZ--\r\n")
        << 400;
    QTest::newRow("multipart without boundary") << "POST"
                                                << "/convert/image-to-pdf"
                                                << "multipart/form-data" << QByteArray("--XyZ\r\n\r\n") << 400;
    QTest::newRow("not multipart at all") << "POST"
                                          << "/convert/image-to-pdf"
                                          << "application/octet-stream" << QByteArray("\x89PNG") << 400;
    // A known path with the wrong method gives 405, the unknown path in the next row 404. Both
    // leave content type and body empty, since rawBodies passes those on only for POST.
    QTest::newRow("GET on an operation") << "GET"
                                         << "/convert/image-to-pdf"
                                         << "" << QByteArray() << 405;
    QTest::newRow("GET on an unknown path") << "GET"
                                            << "/index.html"
                                            << "" << QByteArray() << 404;
}

void TstServerErrors::rawBodies()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, contentType);
    QFETCH(QByteArray, body);
    QFETCH(int, status);

    auto client = m_server->client();
    const httplib::Result result = method == QLatin1String("GET")
                                       ? client->Get(path.toStdString())
                                       : client->Post(path.toStdString(), str(body), contentType.toStdString());
    QVERIFY(result);
    QCOMPARE(result->status, status);
    // The wording is left open here: any non-empty detail passes, and the raw body is printed when
    // there is none.
    QVERIFY2(!detailOf(result).isEmpty(), result->body.c_str());
    QCOMPARE(probeStatus(*m_server), 200);
}

// The class is declared in a .cpp file, so the generated .moc has to be included below for its
// slots to be found and linked.
QTEST_MAIN(TstServerErrors)
#include "tst_server_errors.moc"
