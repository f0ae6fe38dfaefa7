// Office documents to PDF (and to page images) through the warm office, and
// how refused or broken documents are answered.

#include "office_fixture.h"

#include "server/ooxml/docx_writer.h"
#include "server/ooxml/pptx_writer.h"
#include "server/ooxml/xlsx_writer.h"
#include "services/conversion/multipart_mixed_parser.h"

#include <QTest>

using namespace fixture;

// Starts one server before the first test, posts documents to it over HTTP and judges the answers.
// The data functions fill rows of endpoint, file name, bytes and expectation, and the matching
// test function runs once per row. Accepted documents are checked by reading the text back out of
// the PDF, refused ones by status code and a fragment of the error detail. Because the server is
// shared, whatever one row does to the office is met by the rows after it, and the refusal test
// makes use of that by converting a good file straight after each bad one.
class TstOfficeToPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void documentBecomesPdf_data();
    void documentBecomesPdf();
    void wordDocumentToPageImages();
    void officeTemporaryFilesStayInTheScratchFolder();
    void badDocumentIsRefused_data();
    void badDocumentIsRefused();
    void cleanupTestCase();

private:
    // Created in initTestCase rather than with the test object, because the server needs its
    // options and its start has to be checked inside a test function.
    std::unique_ptr<TestServer> m_server;
};

// A failed check here makes Qt Test skip the test functions, so they use m_server without testing
// it for null.
void TstOfficeToPdf::initTestCase()
{
    m_server = std::make_unique<TestServer>(officeOptions());
    QVERIFY(m_server->started());
}

void TstOfficeToPdf::cleanupTestCase()
{
    // The server is stopped while the object still exists; after the reset the pointer is null and
    // no test may run any more.
    m_server->stop();
    m_server.reset();
}

// Used whole for the docx row and cut short for the truncated one. The ampersand has to be escaped
// inside the document's XML, and the docx row expects it back as a plain character.
static QByteArray sampleDocx()
{
    DocxWriter writer;
    writer.addParagraph(QStringLiteral("Quarterly summary for the board"));
    writer.addParagraph(QStringLiteral("Revenue grew & costs fell"));
    return writer.finish();
}

// Each phrase in the words column is looked for separately, so where the page breaks between two
// phrases does not matter. The download name is the uploaded name with its extension replaced by
// pdf.
void TstOfficeToPdf::documentBecomesPdf_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("downloadName");

    QTest::newRow("txt") << "/convert/docx-to-pdf"
                         << "memo.txt" << QByteArray("Paperlane converts plain text\nSecond line of the memo\n")
                         << QStringList{"Paperlane converts plain text", "Second line of the memo"} << "memo.pdf";
    // The space in the file name has to survive into the quoted name of the Content-Disposition
    // header.
    QTest::newRow("docx") << "/convert/docx-to-pdf"
                          << "Board Report.docx" << sampleDocx()
                          << QStringList{"Quarterly summary for the board", "Revenue grew & costs fell"}
                          << "Board Report.pdf";
    QTest::newRow("odt") << "/convert/docx-to-pdf"
                         << "minutes.odt" << openDocumentText("<text:p>Minutes of the annual meeting</text:p>")
                         << QStringList{"Minutes of the annual meeting"} << "minutes.pdf";
    QTest::newRow("rtf") << "/convert/docx-to-pdf"
                         << "letter.rtf" << QByteArray("{\\rtf1\\ansi Rich text letter body\\par}")
                         << QStringList{"Rich text letter body"} << "letter.pdf";

    // Cells are expected one by one, since the extracted text need not keep the cells of a row
    // next to each other.
    XlsxWriter workbook;
    workbook.addSheet(QStringLiteral("Stock"), {{"Fruit", "Count"}, {"Apples", "12"}, {"Pears", "7"}});
    QTest::newRow("xlsx") << "/convert/excel-to-pdf"
                          << "stock.xlsx" << workbook.finish() << QStringList{"Fruit", "Apples", "12", "Pears"}
                          << "stock.pdf";
    // The fields are separated by semicolons. The prices are left out of the expected words, so
    // the row does not depend on how the office formats numbers.
    QTest::newRow("csv") << "/convert/excel-to-pdf"
                         << "prices.csv" << QByteArray("Item;Price\nTea;3.5\nCoffee;4\n")
                         << QStringList{"Item", "Price", "Coffee"} << "prices.pdf";

    // The slide is 720 by 405, a ratio of 16 to 9. The text boxes run from 40 to 540 across and
    // from 40 to 100 down, well inside it.
    PptxWriter deck(QSizeF(720, 405));
    PptxWriter::Slide first;
    first.texts.append({QRectF(40, 40, 500, 60), {TextRun{QStringLiteral("Launch plan for spring")}}, 28});
    // The notes are not among the expected words; the row asks that the slide texts come through
    // when a slide carries notes.
    first.notes = QStringLiteral("speaker notes");
    deck.addSlide(first);
    PptxWriter::Slide second;
    second.texts.append({QRectF(40, 40, 500, 60), {TextRun{QStringLiteral("Budget and timeline")}}, 28});
    deck.addSlide(second);
    QTest::newRow("pptx") << "/convert/powerpoint-to-pdf"
                          << "deck.pptx" << deck.finish()
                          << QStringList{"Launch plan for spring", "Budget and timeline"} << "deck.pdf";
}

void TstOfficeToPdf::documentBecomesPdf()
{
    QFETCH(QString, endpoint);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, words);
    QFETCH(QString, downloadName);

    const auto result = m_server->post(endpoint.toStdString(), {{"file", fileName.toStdString(), bytes}});
    QVERIFY(result);
    // The body is printed on failure because an error answer carries its explanation there.
    QVERIFY2(result->status == 200, result->body.c_str());
    QCOMPARE(QString::fromStdString(result->get_header_value("Content-Type")), QStringLiteral("application/pdf"));
    // The whole header is compared, so an additional parameter or a different quoting would fail
    // too.
    QCOMPARE(QString::fromStdString(result->get_header_value("Content-Disposition")),
             QStringLiteral("attachment; filename=\"%1\"").arg(downloadName));
    const QString text = pdfText(fixture::bytes(result->body));
    for (const QString &word : words)
        QVERIFY2(text.contains(word), qPrintable(text));
}

// Converts a note of its own first, so an office has been at work whichever tests ran before. It
// has to look while the server is still running.
void TstOfficeToPdf::officeTemporaryFilesStayInTheScratchFolder()
{
    const auto result =
        m_server->post("/convert/docx-to-pdf", {{"file", "note.txt", QByteArray("A short note for the office\n")}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    // The office made its temporary folder (lu….tmp) in its instance's
    // scratch folder, which goes when the service stops, not in /tmp.
    QStringList found;
    const QDir root(m_server->tempDir());
    // Several instance folders may match, so the finds of all of them are added up. AllEntries
    // accepts the temporary entry whether it is a file or a folder.
    for (const QString &office : root.entryList({QStringLiteral("paperlane-office-*")}, QDir::Dirs))
        found +=
            QDir(root.filePath(office + QStringLiteral("/tmp"))).entryList({QStringLiteral("lu*")}, QDir::AllEntries);
    QVERIFY2(!found.isEmpty(), qPrintable(root.entryList().join(QLatin1Char(' '))));
}

// The page break makes two pages, and the answer has to hold one image part for each.
void TstOfficeToPdf::wordDocumentToPageImages()
{
    DocxWriter writer;
    writer.addParagraph(QStringLiteral("First page"));
    writer.addPageBreak();
    writer.addParagraph(QStringLiteral("Second page"));
    // The upload is declared as application/octet-stream, so the declared type does not say that
    // it is a Word document.
    const auto result = m_server->client()->Post(
        "/convert/document-to-images?output_format=png",
        httplib::MultipartFormDataItems{{"file", str(writer.finish()), "two.docx", "application/octet-stream"}});
    QVERIFY(result);
    QVERIFY2(result->status == 200, result->body.c_str());
    // The boundary between the parts is stated in the Content-Type header, so the parser needs the
    // header as well as the body.
    const auto parts = parseMultipartMixed(fixture::bytes(result->body),
                                           QString::fromStdString(result->get_header_value("Content-Type")));
    // This has to come before the indexing below: a failed comparison leaves the function, so
    // parts[1] is read only when it exists. File names count from 1, so the second part is
    // page-2.png.
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts[1].fileName(), QStringLiteral("page-2.png"));
    QVERIFY(!QImage::fromData(parts[0].bytes()).isNull());
}

// The rows show three kinds of refusal: 400 for an empty upload, 415 when the content is not the
// kind the endpoint takes, and 422 when the kind fits but the document is damaged or locked.
void TstOfficeToPdf::badDocumentIsRefused_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("detail");

    const QByteArray docx = sampleDocx();
    QTest::newRow("empty") << "/convert/docx-to-pdf"
                           << "empty.docx" << QByteArray() << 400 << "empty";
    QTest::newRow("random bytes") << "/convert/docx-to-pdf"
                                  << "junk.docx" << QByteArray(3000, '\x01') << 415 << "is not a Word document";
    // A zip keeps its directory at the end, so losing the last third removes it while the start
    // still looks like a zip. That is why 422 is expected here and not the 415 of the random
    // bytes.
    QTest::newRow("truncated docx") << "/convert/docx-to-pdf"
                                    << "cut.docx" << docx.left(docx.size() * 2 / 3) << 422 << "could not be opened";
    // Both names have the same length, so the offsets and sizes recorded in the zip still fit. The
    // archive stays readable but has no part called word/document.xml.
    QTest::newRow("zip without a document")
        << "/convert/docx-to-pdf"
        << "fake.docx" << wordDocument({}).replace("word/document.xml", "word/documenX.xml") << 422
        << "could not be opened";

    // Encrypted parts are listed in the manifest; their bytes are useless without the password.
    const QByteArray manifest =
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
        "<manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\" "
        "manifest:size=\"900\">"
        "<manifest:encryption-data manifest:checksum-type=\"SHA1/1K\" manifest:checksum=\"AAAA\">"
        "<manifest:algorithm manifest:algorithm-name=\"Blowfish CFB\" manifest:initialisation-vector=\"AAAAAAAAAAA=\"/>"
        "<manifest:key-derivation manifest:key-derivation-name=\"PBKDF2\" manifest:iteration-count=\"1024\" "
        "manifest:salt=\"AAAAAAAAAAAAAAAAAAAAAA==\"/>"
        "</manifest:encryption-data></manifest:file-entry></manifest:manifest>";
    // The 900 filler bytes match the manifest:size stated for content.xml above.
    const QByteArray lockedOdt = package({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
                                          {QStringLiteral("META-INF/manifest.xml"), manifest},
                                          {QStringLiteral("content.xml"), QByteArray(900, '\x5a')}});
    QTest::newRow("password odt") << "/convert/docx-to-pdf"
                                  << "locked.odt" << lockedOdt << 422 << "password-protected";
    // An encrypted OOXML file is a compound file holding the encrypted package.
    QByteArray lockedDocx("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8);
    // The lengths are given explicitly because the literals contain zero bytes, at which a plain C
    // string would end. The 8 bytes above and these 504 zeros make 512, then come the 14 letters
    // of EncryptionInfo at two bytes each, 28 in all, and 1024 zeros.
    lockedDocx +=
        QByteArray(504, '\0') + QByteArray("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28) + QByteArray(1024, '\0');
    QTest::newRow("password docx") << "/convert/docx-to-pdf"
                                   << "locked.docx" << lockedDocx << 422 << "password-protected";

    // A valid picture under a .docx name: the refusal has to come from the content, as the
    // extension is an accepted one.
    QTest::newRow("picture as document") << "/convert/docx-to-pdf"
                                         << "photo.docx" << solidImage(QSize(20, 20), Qt::red, "PNG") << 415
                                         << "is not a Word document";
    QTest::newRow("text as presentation") << "/convert/powerpoint-to-pdf"
                                          << "notes.pptx" << QByteArray("just text") << 415 << "is not a presentation";
    QTest::newRow("text as picture") << "/convert/image-to-text"
                                     << "scan.png" << QByteArray("not an image at all") << 415 << "is not an image";
    QTest::newRow("text as picture for word")
        << "/convert/image-to-word"
        << "scan.jpg" << QByteArray("not an image at all") << 415 << "is not an image";
}

void TstOfficeToPdf::badDocumentIsRefused()
{
    QFETCH(QString, endpoint);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, detail);

    const auto result = m_server->post(endpoint.toStdString(), {{"file", fileName.toStdString(), bytes}});
    QVERIFY(result);
    QCOMPARE(result->status, status);
    // Only a fragment is compared, so the wording around it may change without breaking the row.
    QVERIFY2(detailOf(result).contains(detail), qPrintable(detailOf(result)));

    // The office is still there for the next document.
    const auto next = m_server->post("/convert/docx-to-pdf", {{"file", "ok.txt", QByteArray("still working")}});
    QVERIFY(next);
    QCOMPARE(next->status, 200);
}

// A core application without a GUI is enough, because QImage, unlike QPixmap, works without one.
QTEST_GUILESS_MAIN(TstOfficeToPdf)
#include "tst_office_to_pdf.moc"
