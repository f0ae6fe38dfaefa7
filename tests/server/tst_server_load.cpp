// 200 requests, 8 at a time, valid and invalid mixed: every one is answered,
// every valid reply is the right document, and no scratch file is left.

#include "server_fixture.h"

#include "services/conversion/multipart_mixed_parser.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPdfDocument>
#include <QTest>

#include <mutex>
#include <thread>

using namespace fixture;

// Eight client threads draw request numbers from one atomic counter, and the number alone decides
// what is sent and what must come back. Each thread checks its replies and writes the outcome to
// the slot of that number. Only after all threads are joined does the main thread compare the
// outcomes with the expected statuses, stop the server and look for scratch files.
class TstServerLoad : public QObject
{
    Q_OBJECT

private slots:
    void twoHundredMixedRequests();
};

namespace {

// The order matters: it is the index into expectedStatus at the end of the test. The last entry is
// only the number of kinds, 5, so 200 requests make 40 of each.
enum class Kind { imageToPdf, pdfToText, documentToImages, garbage, emptyFile, count };

struct Outcome {
    // Stays 0 when no reply arrives, which matches none of the expected statuses.
    int status = 0;
    QString problem; // empty when the reply is right
};

// Gives -1 for a body that is not a readable PDF, such as a JSON error, so it can never equal an
// expected count of 1 to 3. The buffer is declared before the document because the document reads
// from it and must be destroyed first.
int pageCount(const QByteArray &pdf)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    return document.status() == QPdfDocument::Status::Ready ? document.pageCount() : -1;
}

} // namespace

void TstServerLoad::twoHundredMixedRequests()
{
    ServerOptions options;
    // Eight clients keep more requests open than the 2 workers, yet fewer than the queue length of
    // 16.
    options.workers = 2;
    options.queueLength = 16;
    TestServer server(options);
    QVERIFY(server.started());

    const int total = 200;
    const int concurrency = 8;
    const QStringList pageTexts{QStringLiteral("alpha page"), QStringLiteral("beta page")};
    const QByteArray textDoc = textPdf(pageTexts);
    const QByteArray threePages = colouredPdf({Qt::red, Qt::green, Qt::blue}, QSizeF(25.4, 25.4));

    // Sized before the threads start, so the references they take stay valid. Each index is handed
    // out once, so no two threads write the same slot and no lock is needed.
    std::vector<Outcome> outcomes(total);
    std::atomic<int> next = 0;
    const auto worker = [&] {
        // Each thread ends when it draws a number of 200 or more.
        for (int i = next++; i < total; i = next++) {
            Outcome &out = outcomes[size_t(i)];
            // Request 5 is an image-to-pdf request (5 % 5 = 0) with 1 + 5 % 3 = 3 images, and
            // request 10 is one with 2. A reply handed to the wrong client is therefore likely to
            // show a wrong page count.
            const auto kind = Kind(i % int(Kind::count));
            // Each image-to-pdf request has its own number of pages.
            const int images = 1 + i % 3;
            const auto send = [&]() -> httplib::Result {
                switch (kind) {
                case Kind::imageToPdf: {
                    std::vector<Upload> uploads;
                    for (int k = 0; k < images; ++k)
                        uploads.push_back({"file", "p.png",
                                           solidImage(QSize(20 + i, 10 + k), QColor::fromHsv(i % 360, 200, 200),
                                                      k % 2 ? "JPEG" : "PNG")});
                    return server.post("/convert/image-to-pdf", uploads);
                }
                case Kind::pdfToText:
                    return server.post("/convert/pdf-to-text?lang=auto", {{"file", "t.pdf", textDoc}});
                case Kind::documentToImages:
                    return server.post("/convert/document-to-images?output_format=jpg",
                                       {{"file", "d.pdf", threePages}});
                case Kind::garbage:
                    return server.post("/convert/image-to-pdf", {{"file", "g.png", QByteArray(64 + i, char(i))}});
                case Kind::emptyFile:
                case Kind::count:
                    break;
                }
                // Reached by the empty-file kind, whose case only breaks out of the switch.
                return server.post("/convert/pdf-to-text", {{"file", "e.pdf", QByteArray()}});
            };
            const httplib::Result result = send();
            // Problems are stored, not asserted: QVERIFY2 in here would only return from the
            // lambda and end this thread early. The continue still draws the next number.
            if (!result) {
                out.problem = QStringLiteral("no reply");
                continue;
            }
            out.status = result->status;
            const QByteArray body = bytes(result->body);
            switch (kind) {
            case Kind::imageToPdf:
                if (pageCount(body) != images)
                    out.problem = QStringLiteral("expected %1 pages").arg(images);
                break;
            case Kind::pdfToText: {
                const QString text = QJsonDocument::fromJson(body).object().value(QStringLiteral("text")).toString();
                if (!text.contains(pageTexts[0]) || !text.contains(pageTexts[1]))
                    out.problem = QStringLiteral("text was: ") + text;
                break;
            }
            case Kind::documentToImages: {
                const auto parts =
                    parseMultipartMixed(body, QString::fromStdString(result->get_header_value("Content-Type")));
                // The size is tested first, so parts[2] is read only when it exists.
                if (parts.size() != 3 || QImage::fromData(parts[2].bytes()).isNull())
                    out.problem = QStringLiteral("expected 3 decodable pages");
                break;
            }
            default:
                if (detailOf(result).isEmpty())
                    out.problem = QStringLiteral("no JSON detail");
                break;
            }
        }
    };

    std::vector<std::thread> clients;
    for (int c = 0; c < concurrency; ++c)
        clients.emplace_back(worker);
    for (std::thread &t : clients)
        t.join();

    // One status per kind, in the order of the enum.
    const int expectedStatus[] = {200, 200, 200, 415, 400};
    for (int i = 0; i < total; ++i) {
        const Outcome &out = outcomes[size_t(i)];
        const int expected = expectedStatus[i % int(Kind::count)];
        QVERIFY2(out.status == expected && out.problem.isEmpty(),
                 qPrintable(QStringLiteral("request %1: status %2 (expected %3) %4")
                                .arg(i)
                                .arg(out.status)
                                .arg(expected)
                                .arg(out.problem)));
    }
    // The server is stopped before the directory is listed, so no request can still be using a
    // scratch file.
    server.stop();
    QVERIFY2(server.tempEntries().isEmpty(), qPrintable(server.tempEntries().join(QLatin1Char(' '))));
}

QTEST_MAIN(TstServerLoad)
#include "tst_server_load.moc"
