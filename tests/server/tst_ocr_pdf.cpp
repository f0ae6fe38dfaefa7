// OCR PDF end to end: scans come back as the same PDF with an invisible text
// layer that pdftotext reads, its words over the words of the picture; the
// picture's bytes untouched, pages with text left alone, turned pages set
// upright. Multi-page TIFFs give every page to the image operations.

#include "ocr_fixture.h"

#include "server/ocr/ocr_engine.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

using namespace fixture;

namespace {

const QStringList letterLines{
    QStringLiteral("Dear customer, thank you for your letter of the fourth of May."),
    QStringLiteral("We have checked the account and found the payment in full."),
    QStringLiteral("The remaining parts will be delivered at the end of the month."),
};

const QStringList noticeLines{
    QStringLiteral("Please keep this notice with your records for seven years."),
    QStringLiteral("Questions about the invoice go to the billing office."),
};

std::shared_ptr<QPDF> openQpdf(const QByteArray &pdf)
{
    auto qpdf = QPDF::create();
    qpdf->processMemoryFile("test", pdf.constData(), size_t(pdf.size()));
    return qpdf;
}

QByteArray bufferBytes(const std::shared_ptr<Buffer> &buffer)
{
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

// A picture stream's data as its format stores it: a JPEG with the lossless
// Flate layer around it undone.
QByteArray pictureData(QPDFObjectHandle stream)
{
    const std::shared_ptr<Buffer> raw = stream.getRawStreamData();
    QPDFObjectHandle filter = stream.getDict().getKey("/Filter");
    if (!filter.isArray() || !filter.getArrayItem(0).isNameAndEquals("/FlateDecode"))
        return bufferBytes(raw);
    Pl_Buffer out("picture");
    Pl_Flate inflate("inflate", &out, Pl_Flate::a_inflate);
    inflate.write(raw->getBuffer(), raw->getSize());
    inflate.finish();
    return bufferBytes(out.getBufferSharedPointer());
}

// The data of every image XObject as its picture format stores it (a
// lossless Flate layer around a JPEG undone), in object order.
QList<QByteArray> rawImageStreams(const QByteArray &pdf)
{
    const auto qpdf = openQpdf(pdf);
    QList<QByteArray> out;
    for (QPDFObjectHandle object : qpdf->getAllObjects()) {
        if (object.isStream() && object.getDict().getKey("/Subtype").isNameAndEquals("/Image"))
            out.append(pictureData(object));
    }
    return out;
}

QList<int> rotations(const QByteArray &pdf)
{
    const auto qpdf = openQpdf(pdf);
    QList<int> out;
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(*qpdf).getAllPages()) {
        QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
        out.append(rotate.isInteger() ? int(rotate.getIntValue()) : 0);
    }
    return out;
}

// The decoded content of page `index` (0-based), all its streams joined.
QByteArray pageContents(const QByteArray &pdf, int index)
{
    const auto qpdf = openQpdf(pdf);
    QPDFPageObjectHelper page = QPDFPageDocumentHelper(*qpdf).getAllPages().at(size_t(index));
    QByteArray out;
    for (QPDFObjectHandle stream : page.getPageContents())
        out += bufferBytes(stream.getStreamData());
    return out;
}

// The same PDF with every page's rotation set to `degrees`.
QByteArray rotated(const QByteArray &pdf, int degrees)
{
    const auto qpdf = openQpdf(pdf);
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(*qpdf).getAllPages())
        page.getObjectHandle().replaceKey("/Rotate", QPDFObjectHandle::newInteger(degrees));
    QPDFWriter writer(*qpdf);
    writer.setOutputMemory();
    writer.write();
    return bufferBytes(writer.getBufferSharedPointer());
}

int characterErrors(const QStringList &lines, const QString &text)
{
    return editDistance(squeezed(lines.join(QString())), squeezed(text));
}

} // namespace

class TstOcrPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scanBecomesSearchable_data();
    void scanBecomesSearchable();
    void picturesBecomeSearchablePdf();
    void pagesWithTextAreKept();
    void redoReplacesAnEarlierLayer();
    void readsSideBySideWithinATightPixelBudget_data();
    void readsSideBySideWithinATightPixelBudget();
    void stopsWhenTheTimeRunsOut();
    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();
    void everyTiffPageIsAPage_data();
    void everyTiffPageIsAPage();
    void singlePictureOperationsReadEveryTiffPage();
    void cleanupTestCase();

private:
    httplib::Result postOcr(const std::vector<Upload> &uploads, const std::string &query = {}) const
    {
        return m_server->post("/convert/ocr-pdf" + query, uploads);
    }

    std::unique_ptr<TestServer> m_server;
};

void TstOcrPdf::initTestCase()
{
    QString why;
    if (!PdfInspect::available(&why))
        QSKIP(qPrintable(why));
    if (installedOcrLanguages().isEmpty())
        QSKIP("no text recognition installed");
    m_server = std::make_unique<TestServer>();
    QVERIFY(m_server->started());
}

void TstOcrPdf::cleanupTestCase()
{
    if (!m_server)
        return;
    QVERIFY(m_server->tempEntries().isEmpty());
    m_server->stop();
}

void TstOcrPdf::scanBecomesSearchable_data()
{
    QTest::addColumn<int>("scanTurn");     // how the scanner turned the picture, clockwise
    QTest::addColumn<int>("pageRotation"); // the rotation the scan's page has
    QTest::addColumn<int>("rotation");     // what the page's rotation must then be

    QTest::newRow("upright") << 0 << 0 << 0;
    QTest::newRow("upside down") << 180 << 0 << 180;
    QTest::newRow("sideways") << 90 << 0 << 270;
    QTest::newRow("stored sideways, shown upright") << 270 << 90 << 90;
    QTest::newRow("stored sideways, shown upside down") << 90 << 90 << 270;
}

// The layer's text reads as the page does and its word boxes lie over the
// words of the picture as the page is shown (upright once turned).
void TstOcrPdf::scanBecomesSearchable()
{
    QFETCH(int, scanTurn);
    QFETCH(int, pageRotation);
    QFETCH(int, rotation);
    const QImage upright = scannedText(letterLines);
    const QImage scan = upright.transformed(QTransform().rotate(scanTurn));
    const QByteArray input = pageRotation == 0 ? scanPdf({scan}) : rotated(scanPdf({scan}), pageRotation);

    const auto result = postOcr({{"file", "scan.pdf", input}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    QCOMPARE(result->get_header_value("Content-Type"), "application/pdf");
    QCOMPARE(result->get_header_value("X-Ocr-Pages-With-Text"), "1");
    QVERIFY(!result->get_header_value("X-Ocr-Language").empty());
    const QByteArray output = bytes(result->body);

    QCOMPARE(rotations(output), QList<int>{rotation});
    QCOMPARE(rawImageStreams(output), rawImageStreams(input));

    const QString text = PdfInspect::text(output);
    const int errors = characterErrors(letterLines, text);
    const qsizetype total = squeezed(letterLines.join(QString())).size();
    qInfo("character accuracy %.1f%% (%d of %lld wrong)", 100.0 * double(total - errors) / double(total), errors,
          qlonglong(total));
    QVERIFY2(errors * 50 <= total, qPrintable(text)); // 98% at least

    // Every drawn word the layer has, where it was drawn: its centre inside
    // the drawn box and its width close to the drawn one.
    const double scale = 72.0 / 300.0;
    QList<PdfInspect::Word> found = PdfInspect::words(output);
    int matched = 0;
    const QList<DrawnWord> drawn = drawnWords(letterLines);
    for (const DrawnWord &word : drawn) {
        const QRectF expected(word.box.topLeft() * scale, word.box.size() * scale);
        for (qsizetype i = 0; i < found.size(); ++i) {
            if (found[i].text != word.text)
                continue;
            const QRectF box = found[i].box;
            if (!expected.adjusted(-2, -2, 2, 2).contains(box.center()))
                continue;
            QVERIFY2(std::abs(box.width() - expected.width()) <= 0.15 * expected.width() + 2, qPrintable(word.text));
            QVERIFY2(box.top() >= expected.top() - 4 && box.bottom() <= expected.bottom() + 4, qPrintable(word.text));
            ++matched;
            found.removeAt(i);
            break;
        }
    }
    QVERIFY2(matched * 10 >= drawn.size() * 9, qPrintable(QStringLiteral("%1 of %2").arg(matched).arg(drawn.size())));
}

// Pictures are made into pages first, a JPEG kept byte for byte.
void TstOcrPdf::picturesBecomeSearchablePdf()
{
    const QByteArray jpeg = encodeImage(scannedText(letterLines), "JPG", 90);
    const QByteArray png = encodeImage(scannedText(noticeLines), "PNG");
    const auto result = postOcr({{"file", "letter.jpg", jpeg}, {"file", "notice.png", png}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    QCOMPARE(result->get_header_value("X-Ocr-Pages-With-Text"), "2");
    const QByteArray output = bytes(result->body);
    QCOMPARE(PdfInspect::pageCount(output), 2);
    QCOMPARE(PdfInspect::jpegStreams(output), QList<QByteArray>{jpeg});
    const QString text = PdfInspect::text(output);
    QVERIFY2(characterErrors(letterLines + noticeLines, text) * 50
                 <= squeezed((letterLines + noticeLines).join(QString())).size(),
             qPrintable(text));
    QVERIFY(text.indexOf(QLatin1String("fourth of May")) < text.indexOf(QLatin1String("billing office")));
}

// The first page has its own text: its contents stay as they were and its
// text is there once; only the scanned second page is read.
void TstOcrPdf::pagesWithTextAreKept()
{
    QByteArray input;
    {
        QBuffer buffer(&input);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QSizeF(2480, 470) * 72.0 / 300.0, QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(50);
        painter.setFont(font);
        painter.drawText(QPointF(150, 150), QStringLiteral("Typed text that is already searchable."));
        writer.newPage();
        painter.drawImage(QPointF(0, 0), scannedText(noticeLines));
    }
    const QByteArray firstBefore = pageContents(input, 0);

    const auto result = postOcr({{"file", "mixed.pdf", input}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    QCOMPARE(result->get_header_value("X-Ocr-Pages-With-Text"), "1");
    const QByteArray output = bytes(result->body);
    QCOMPARE(pageContents(output, 0), firstBefore);
    const QString text = PdfInspect::text(output);
    QCOMPARE(text.count(QLatin1String("already searchable")), 1);
    QVERIFY2(text.contains(QLatin1String("billing office")), qPrintable(text));
}

// Asked to read pages with text again, the service replaces the layer it
// made before instead of laying a second one over it.
void TstOcrPdf::redoReplacesAnEarlierLayer()
{
    const auto first = postOcr({{"file", "scan.pdf", scanPdf({scannedText(noticeLines)})}});
    QVERIFY(first);
    QCOMPARE(first->status, 200);
    const QByteArray once = bytes(first->body);

    const auto kept = postOcr({{"file", "scan.pdf", once}});
    QVERIFY(kept);
    QCOMPARE(kept->status, 200);
    QCOMPARE(kept->get_header_value("X-Ocr-Pages-With-Text"), "0");

    const auto redone = postOcr({{"file", "scan.pdf", once}}, "?redo=1");
    QVERIFY(redone);
    QCOMPARE(redone->status, 200);
    QCOMPARE(redone->get_header_value("X-Ocr-Pages-With-Text"), "1");
    const QString text = PdfInspect::text(bytes(redone->body));
    QCOMPARE(text.count(QLatin1String("billing")), 1);
    QCOMPARE(rawImageStreams(bytes(redone->body)), rawImageStreams(once));
}

// Pages are read side by side, yet never more pixels held than the budget:
// with room for little more than one page at a time every page is still
// read, well within the time limit (a reading that waited for room the job
// itself holds would only end there).
void TstOcrPdf::readsSideBySideWithinATightPixelBudget_data()
{
    QTest::addColumn<bool>("pictures"); // else one scanned PDF
    QTest::newRow("pictures") << true;
    QTest::newRow("scanned PDF") << false;
}

void TstOcrPdf::readsSideBySideWithinATightPixelBudget()
{
    QFETCH(bool, pictures);
    QList<QImage> pages;
    for (const QString &line : noticeLines)
        pages.append(scannedText({line}));
    pages.append(scannedText(letterLines));
    const qint64 onePage = qint64(pages.last().width()) * pages.last().height();
    ServerOptions options;
    options.pixelBudget = onePage * 3 / 2;
    options.conversionTimeout = std::chrono::seconds(60);
    TestServer server(options);
    QVERIFY(server.started());

    std::vector<Upload> uploads;
    if (pictures) {
        for (qsizetype i = 0; i < pages.size(); ++i)
            uploads.push_back({"file", "page" + std::to_string(i) + ".png", encodeImage(pages[i], "PNG")});
    } else {
        uploads.push_back({"file", "scan.pdf", scanPdf(pages)});
    }
    QElapsedTimer timer;
    timer.start();
    const auto result = server.post("/convert/ocr-pdf", uploads);
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(result->get_header_value("X-Ocr-Pages-With-Text"), "3");
    QVERIFY2(PdfInspect::text(bytes(result->body)).contains(QLatin1String("billing office")),
             qPrintable(PdfInspect::text(bytes(result->body))));
}

// Past its time limit the request is answered at once, and the readings still
// running side by side stop soon after: the job's scratch files go with them.
void TstOcrPdf::stopsWhenTheTimeRunsOut()
{
    ServerOptions options;
    options.conversionTimeout = std::chrono::milliseconds(1500);
    TestServer server(options);
    QVERIFY(server.started());
    QList<QImage> pages;
    for (int i = 0; i < 60; ++i)
        pages.append(scannedText(letterLines + noticeLines));
    QElapsedTimer timer;
    timer.start();
    const auto result = server.post("/convert/ocr-pdf", {{"file", "long.pdf", scanPdf(pages)}});
    QVERIFY(result);
    QCOMPARE(result->status, 504);
    QVERIFY2(timer.elapsed() < 6000, qPrintable(QString::number(timer.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(server.tempEntries().isEmpty(), 3000);
}

void TstOcrPdf::refusesWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("second"); // a second upload, when not empty
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("detail"); // part of the message

    const QByteArray scan = scanPdf({scannedText(noticeLines)});
    QTest::newRow("not a document") << QByteArray("plain words, no picture") << QByteArray() << QString() << 415
                                    << "is not an image";
    QTest::newRow("a broken PDF") << QByteArray("%PDF-1.7\nnothing else") << QByteArray() << QString() << 422
                                  << "could not be read";
    QTest::newRow("a locked PDF") << makePasswordProtectedTestPdf() << QByteArray() << QString() << 422
                                  << "password-protected";
    QTest::newRow("two PDFs") << scan << scan << QString() << 400 << "one PDF at a time";
    QTest::newRow("unknown language") << scan << QByteArray() << "?lang=xyz" << 400 << "\"xyz\" is not available";
}

void TstOcrPdf::refusesWhatItCannotRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, second);
    QFETCH(QString, query);
    QFETCH(int, status);
    QFETCH(QString, detail);
    std::vector<Upload> uploads{{"file", "upload.pdf", bytes}};
    if (!second.isEmpty())
        uploads.push_back({"file", "second.pdf", second});
    const auto result = postOcr(uploads, query.toStdString());
    QVERIFY(result);
    QCOMPARE(result->status, status);
    QVERIFY2(detailOf(result).contains(detail), qPrintable(detailOf(result)));
}

void TstOcrPdf::everyTiffPageIsAPage_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("image to PDF") << "/convert/image-to-pdf";
    QTest::newRow("OCR PDF") << "/convert/ocr-pdf";
}

void TstOcrPdf::everyTiffPageIsAPage()
{
    QFETCH(QString, path);
    const QStringList pages{QStringLiteral("First page of the contract."), QStringLiteral("Second page: the terms."),
                            QStringLiteral("Third page: the signatures.")};
    QList<QImage> pictures;
    for (const QString &line : pages)
        pictures.append(scannedText({line}));
    const auto result = m_server->post(path.toStdString(), {{"file", "contract.tif", multiPageTiff(pictures)}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    const QByteArray pdf = bytes(result->body);
    QCOMPARE(PdfInspect::pageCount(pdf), 3);
    if (path.contains(QLatin1String("ocr"))) {
        const QString text = PdfInspect::text(pdf);
        QVERIFY2(text.indexOf(QLatin1String("First")) < text.indexOf(QLatin1String("Second"))
                     && text.indexOf(QLatin1String("Second")) < text.indexOf(QLatin1String("Third")),
                 qPrintable(text));
    }
}

// Image to text reads the pages in order; image to Word holds one picture
// per page and the text of all of them.
void TstOcrPdf::singlePictureOperationsReadEveryTiffPage()
{
    const QList<QImage> pictures{scannedText({QStringLiteral("Alpha page of the report.")}),
                                 scannedText({QStringLiteral("Bravo page of the report.")}),
                                 scannedText({QStringLiteral("Charlie page of the report.")})};
    const QByteArray tiff = multiPageTiff(pictures);

    const auto text = m_server->post("/convert/image-to-text", {{"file", "report.tif", tiff}});
    QVERIFY(text);
    QCOMPARE(text->status, 200);
    const QString read = QJsonDocument::fromJson(bytes(text->body)).object().value(QStringLiteral("text")).toString();
    QVERIFY2(read.indexOf(QLatin1String("Alpha")) >= 0
                 && read.indexOf(QLatin1String("Alpha")) < read.indexOf(QLatin1String("Bravo"))
                 && read.indexOf(QLatin1String("Bravo")) < read.indexOf(QLatin1String("Charlie")),
             qPrintable(read));

    const auto word = m_server->post("/convert/image-to-word", {{"file", "report.tif", tiff}});
    QVERIFY(word);
    QCOMPARE(word->status, 200);
    const QByteArray docx = bytes(word->body);
    const QStringList media = zipNames(docx).filter(QStringLiteral("word/media/"));
    QCOMPARE(media.size(), 3);
    const QString words = xmlWords(zipPart(docx, "word/document.xml"));
    for (const char *name : {"Alpha", "Bravo", "Charlie"})
        QVERIFY2(words.contains(QLatin1String(name)), qPrintable(words));
}

QTEST_MAIN(TstOcrPdf)
#include "tst_ocr_pdf.moc"
