/*
 * Runs ConversionRunner end to end against a local HTTP server, checking both the request that
 * goes out and the file name, bytes and note that come back. init() builds the chain anew for each
 * test row: the service from the network manager and the server's base URL, the runner from the
 * service. A test queues its reply first, then starts the task through run() and lets runTask()
 * turn it into an outcome with a value or an error. The requests recorded by the server are read
 * only after that. Two tests leave this path: reducesNamesToBaseNames() calls plainBaseName()
 * directly, and the last one goes through the app-wide service.
 */
#include "services/conversion/conversion_runner.h"
#include "services/conversion/conversion_service.h"
#include "services/conversion/download_file_name.h"
#include "support/redirecting_manager.h"
#include "support/task_outcome.h"
#include "support/test_http_server.h"
#include "support/zip_entries.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QtTest>

#include <sys/stat.h>

#include <stdexcept>

namespace {

// The path stays unset and the bytes are carried along, so a conversion of this file has nothing
// to read from disk.
PickedFile memoryFile(const QString &name, const QByteArray &bytes)
{
    return PickedFile{name, bytes.size(), std::nullopt, bytes};
}

// Builds a multipart reply with one part per pair. An empty name leaves out the part's
// Content-Disposition header, and an empty list gives a well-formed reply that holds no images.
TestHttpResponse imagesReply(const QList<std::pair<QByteArray, QByteArray>> &parts)
{
    TestHttpResponse response;
    // The boundary has to match the delimiter lines below, where it appears with two leading
    // dashes.
    response.withHeader("Content-Type", "multipart/mixed; boundary=\"page-boundary\"");
    for (const auto &[name, bytes] : parts) {
        // Parts are labelled image/png whatever format the test asks for, so the documentToJpg
        // cases expect .png names too.
        response.body += "--page-boundary\r\nContent-Type: image/png\r\n";
        if (!name.isEmpty())
            response.body += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
        // The blank line ends the part's headers. The line break after the bytes belongs to the
        // next delimiter, not to the image, so the received bytes can be compared exactly.
        response.body += "\r\n" + bytes + "\r\n";
    }
    // Two trailing dashes mark the end of the multipart body; with no parts this line is the whole
    // body.
    response.body += "--page-boundary--\r\n";
    return response;
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows for a slot from the one with the same
// name plus "_data".
class TestConversionRunner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mapsToolsToRequests_data();
    void mapsToolsToRequests();
    void namesFileReplies_data();
    void namesFileReplies();
    void notesRecognitionReports_data();
    void notesRecognitionReports();
    void writesTextReplies_data();
    void writesTextReplies();
    void offersOneImageAsItself();
    void zipsSeveralImages();
    void failsWithoutImages();
    void failsWithoutFiles();
    void reducesNamesToBaseNames_data();
    void reducesNamesToBaseNames();
    void appWideServiceUsesReplaceableManager();

private:
    // Replaces an empty list with two default files, so the "no files" case can't be tested
    // through this helper. The defaults matter to the tests: the bodies "first" and "second" show
    // which files were sent, and the name a.pdf leads to a-pages.zip.
    QCoro::Task<ConversionDownloadData> run(ConversionToolType tool, QList<PickedFile> files = {})
    {
        if (files.isEmpty())
            files = {memoryFile(QStringLiteral("a.pdf"), "first"), memoryFile(QStringLiteral("b.pdf"), "second")};
        return m_runner->run(tool, files);
    }

    // Declared in the order they are built, so that destruction runs the other way round, as in
    // cleanup().
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::unique_ptr<ConversionService> m_service;
    std::unique_ptr<ConversionRunner> m_runner;
};

void TestConversionRunner::init()
{
    m_server = std::make_unique<TestHttpServer>();
    // The base URL is read below, once the server is listening. If listening fails, the macro
    // leaves init() at this point and the members after it stay null.
    QVERIFY(m_server->listen());
    m_manager = std::make_unique<QNetworkAccessManager>();
    m_service = std::make_unique<ConversionService>(ConversionApiClient(m_manager.get(), m_server->baseUrl()));
    m_runner = std::make_unique<ConversionRunner>(*m_service);
}

void TestConversionRunner::cleanup()
{
    // Reverse of init(): the runner goes before the service it was built on, and the service
    // before the manager whose raw pointer it was given.
    m_runner.reset();
    m_service.reset();
    m_manager.reset();
    m_server.reset();
}

// filesSent counts the form parts expected in the request, although run() offers two files each
// time. Image tools that build a document send both; the other tools send only the first.
void TestConversionRunner::mapsToolsToRequests_data()
{
    QTest::addColumn<ConversionToolType>("tool");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<int>("filesSent");
    QTest::addColumn<QString>("fileName");

    using T = ConversionToolType;
    // The reply to the file tools carries no name, so the expected one is "converted" plus the
    // extension of the target format.
    QTest::newRow("docxToPdf") << T::docxToPdf << QByteArray("/convert/docx-to-pdf") << QByteArray() << 1
                               << "converted.pdf";
    QTest::newRow("excelToPdf") << T::excelToPdf << QByteArray("/convert/excel-to-pdf") << QByteArray() << 1
                                << "converted.pdf";
    QTest::newRow("powerpointToPdf") << T::powerpointToPdf << QByteArray("/convert/powerpoint-to-pdf") << QByteArray()
                                     << 1 << "converted.pdf";
    QTest::newRow("imageToPdf") << T::imageToPdf << QByteArray("/convert/image-to-pdf") << QByteArray() << 2
                                << "converted.pdf";
    QTest::newRow("pdfToWord") << T::pdfToWord << QByteArray("/convert/pdf-to-word") << QByteArray() << 1
                               << "converted.docx";
    QTest::newRow("pdfToExcel") << T::pdfToExcel << QByteArray("/convert/pdf-to-excel") << QByteArray() << 1
                                << "converted.xlsx";
    QTest::newRow("pdfToPowerpoint") << T::pdfToPowerpoint << QByteArray("/convert/pdf-to-powerpoint") << QByteArray()
                                     << 1 << "converted.pptx";
    QTest::newRow("pdfToText") << T::pdfToText << QByteArray("/convert/pdf-to-text") << QByteArray("lang=auto") << 1
                               << "converted.txt";
    QTest::newRow("imageToWord") << T::imageToWord << QByteArray("/convert/image-to-word") << QByteArray() << 2
                                 << "converted.docx";
    QTest::newRow("imageToExcel") << T::imageToExcel << QByteArray("/convert/image-to-excel") << QByteArray() << 2
                                  << "converted.xlsx";
    QTest::newRow("imageToPowerpoint") << T::imageToPowerpoint << QByteArray("/convert/image-to-powerpoint")
                                       << QByteArray() << 2 << "converted.pptx";
    // Unlike the other image tools, this one sends a single file, and like pdfToText it adds a
    // language query.
    QTest::newRow("imageToText") << T::imageToText << QByteArray("/convert/image-to-text") << QByteArray("lang=auto")
                                 << 1 << "converted.txt";
    // Both image formats share one path and differ only in the query.
    QTest::newRow("documentToPng") << T::documentToPng << QByteArray("/convert/document-to-images")
                                   << QByteArray("output_format=png") << 1 << "p1.png";
    // The name comes from the part in the reply, not from the requested format, hence .png for a
    // JPG request.
    QTest::newRow("documentToJpg") << T::documentToJpg << QByteArray("/convert/document-to-images")
                                   << QByteArray("output_format=jpg") << 1 << "p1.png";
}

void TestConversionRunner::mapsToolsToRequests()
{
    QFETCH(ConversionToolType, tool);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, query);
    QFETCH(int, filesSent);
    QFETCH(QString, fileName);
    // The end of the path decides the kind of reply: "/convert/image-to-text" gets JSON,
    // "/convert/document-to-images" gets multipart, and "/convert/image-to-pdf" matches neither
    // and gets plain bytes.
    if (path.endsWith("-text"))
        m_server->enqueue(TestHttpResponse::json(200, R"({"text":"words"})"));
    else if (path.endsWith("-images"))
        m_server->enqueue(imagesReply({{"p1.png", "IMG"}}));
    else
        m_server->enqueue(TestHttpResponse::text(200, "file"));

    const auto outcome = runTask(run(tool));
    // A failed check returns from the slot, so the value is not dereferenced when the task ended
    // in an error.
    QVERIFY2(outcome.value, outcome.errorText().c_str());
    QCOMPARE(outcome.value->fileName, fileName);

    const TestHttpRequest request = m_server->requests().constFirst();
    QCOMPARE(request.path, path);
    QCOMPARE(request.query, query);
    const auto parts = request.formParts();
    // Has to come before the indexing below, which relies on the number of parts.
    QCOMPARE(parts.size(), filesSent);
    QCOMPARE(parts[0].body, QByteArray("first"));
    // The order counts as well: pages must follow the order in which the files were given.
    if (filesSent == 2)
        QCOMPARE(parts[1].body, QByteArray("second"));
}

void TestConversionRunner::namesFileReplies_data()
{
    QTest::addColumn<QByteArray>("disposition"); // empty: no header
    QTest::addColumn<QString>("fileName");

    QTest::newRow("named by the reply") << QByteArray("attachment; filename=\"report.docx\"") << "report.docx";
    QTest::newRow("no header") << QByteArray() << "converted.docx";
    // Only a quoted file name is taken from the header; without quotes the default name applies.
    QTest::newRow("unquoted name") << QByteArray("attachment; filename=report.docx") << "converted.docx";
    QTest::newRow("parent directories dropped") << QByteArray("attachment; filename=\"../../evil.sh\"") << "evil.sh";
    // C++ escaping leaves two backslashes at each separator in the header, which inside a quoted
    // string stand for one.
    QTest::newRow("backslash directories dropped")
        << QByteArray("attachment; filename=\"C:\\\\temp\\\\x.docx\"") << "x.docx";
    // Nothing usable is left of "..", nor of the blank name below, so both end at the default
    // name.
    QTest::newRow("only a parent reference") << QByteArray("attachment; filename=\"..\"") << "converted.docx";
    QTest::newRow("blank name") << QByteArray("attachment; filename=\"   \"") << "converted.docx";
}

// Uses pdfToWord for each row, which makes converted.docx the fallback. The bytes must arrive
// unchanged whichever name is chosen.
void TestConversionRunner::namesFileReplies()
{
    QFETCH(QByteArray, disposition);
    QFETCH(QString, fileName);
    TestHttpResponse response = TestHttpResponse::text(200, "DOCX BYTES");
    if (!disposition.isEmpty())
        response.withHeader("Content-Disposition", disposition);
    m_server->enqueue(response);

    const auto outcome = runTask(run(ConversionToolType::pdfToWord));
    QVERIFY2(outcome.value, outcome.errorText().c_str());
    QCOMPARE(outcome.value->fileName, fileName);
    QCOMPARE(outcome.value->bytes, QByteArray("DOCX BYTES"));
}

// What OCR PDF says in its headers becomes the sentence under the result.
void TestConversionRunner::notesRecognitionReports_data()
{
    QTest::addColumn<QByteArray>("language"); // X-Ocr-Language
    QTest::addColumn<QByteArray>("withText"); // X-Ocr-Pages-With-Text; empty: no headers at all
    QTest::addColumn<QByteArray>("pages");    // X-Ocr-Pages
    QTest::addColumn<QString>("note");

    QTest::newRow("every page") << QByteArray("eng") << QByteArray("3") << QByteArray("3")
                                << "Text was added to all 3 pages, read in English.";
    // Codes joined by "+" and the entry after the comma end up in one list: "deu+eng, Latin" reads
    // as German, English and Latin-script languages. With 2 of 5 pages the note gives both counts;
    // when they are equal it says "all 3 pages", or "the page" for 1 of 1.
    QTest::newRow("some pages, several languages")
        << QByteArray("deu+eng, Latin") << QByteArray("2") << QByteArray("5")
        << "Text was added to 2 of 5 pages, read in German, English and Latin-script languages.";
    QTest::newRow("one page") << QByteArray("fra+eng") << QByteArray("1") << QByteArray("1")
                              << "Text was added to the page, read in French and English.";
    // A code with no known name is shown as it came instead of suppressing the note.
    QTest::newRow("a pack without a name")
        << QByteArray("xyz") << QByteArray("1") << QByteArray("2") << "Text was added to 1 of 2 pages, read in xyz.";
    // This row and the next both report 0 of 2 pages. The language tells them apart: if one was
    // used, the pages were read without result; if it is empty, there was nothing to read.
    QTest::newRow("read, nothing found") << QByteArray("eng") << QByteArray("0") << QByteArray("2")
                                         << "No text was found on the pages.";
    QTest::newRow("nothing to read") << QByteArray() << QByteArray("0") << QByteArray("2")
                                     << "Every page already had text; nothing was added.";
    // 4 pages out of 2 can't be right, so the note stays empty. The conversion itself still
    // succeeds, as it does for a count that doesn't parse.
    QTest::newRow("counts that disagree") << QByteArray("eng") << QByteArray("4") << QByteArray("2") << QString();
    QTest::newRow("a count that is no number")
        << QByteArray("eng") << QByteArray("two") << QByteArray("2") << QString();
    QTest::newRow("no report") << QByteArray() << QByteArray() << QByteArray() << QString();
}

void TestConversionRunner::notesRecognitionReports()
{
    QFETCH(QByteArray, language);
    QFETCH(QByteArray, withText);
    QFETCH(QByteArray, pages);
    QFETCH(QString, note);
    TestHttpResponse response = TestHttpResponse::text(200, "%PDF-1.7");
    // withText switches all three headers together. The "nothing to read" row therefore sends an
    // empty X-Ocr-Language header rather than none.
    if (!withText.isEmpty()) {
        response.withHeader("X-Ocr-Language", language);
        response.withHeader("X-Ocr-Pages-With-Text", withText);
        response.withHeader("X-Ocr-Pages", pages);
    }
    m_server->enqueue(response);

    const auto outcome = runTask(run(ConversionToolType::ocrPdf));
    QVERIFY2(outcome.value, outcome.errorText().c_str());
    QCOMPARE(outcome.value->note, note);
    // Checked for each row: a missing or unusable report costs the note, not the file or its name.
    QCOMPARE(outcome.value->fileName, QStringLiteral("searchable.pdf"));
}

void TestConversionRunner::writesTextReplies_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("text as UTF-8 without BOM") << QByteArray(R"({"text":"Gr\u00fc\u00dfe\nline 2","success":true})")
                                               << QString::fromUtf8("Gr\u00fc\u00dfe\nline 2").toUtf8();
    // Empty and missing text both give an empty file, not an error.
    QTest::newRow("empty text") << QByteArray(R"({"text":""})") << QByteArray();
    QTest::newRow("missing text") << QByteArray(R"({"success":true})") << QByteArray();
}

void TestConversionRunner::writesTextReplies()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, bytes);
    // The reply suggests x.pdf on purpose: for text replies the header is ignored and the name
    // stays converted.txt.
    m_server->enqueue(
        TestHttpResponse::json(200, json).withHeader("Content-Disposition", "attachment; filename=\"x.pdf\""));

    const auto outcome = runTask(run(ConversionToolType::imageToText));
    QVERIFY2(outcome.value, outcome.errorText().c_str());
    QCOMPARE(outcome.value->fileName, QStringLiteral("converted.txt"));
    QCOMPARE(outcome.value->bytes, bytes);
}

// A single image is handed over unzipped, under its own name reduced to the last path component,
// or as page.png if the part has no name.
void TestConversionRunner::offersOneImageAsItself()
{
    m_server->enqueue(imagesReply({{"../../evil.sh", "ONLY"}}));
    auto outcome = runTask(run(ConversionToolType::documentToPng));
    QVERIFY2(outcome.value, outcome.errorText().c_str());
    QCOMPARE(outcome.value->fileName, QStringLiteral("evil.sh"));
    QCOMPARE(outcome.value->bytes, QByteArray("ONLY"));

    m_server->enqueue(imagesReply({{"", "UNNAMED"}}));
    outcome = runTask(run(ConversionToolType::documentToJpg));
    QVERIFY2(outcome.value, outcome.errorText().c_str());
    QCOMPARE(outcome.value->fileName, QStringLiteral("page.png"));
}

void TestConversionRunner::zipsSeveralImages()
{
    // The length is given because the literal holds a non-ASCII byte: 1 + 3 for "PNG" + 11 for "
    // first page" makes 15, without the closing NUL.
    const QByteArray first = QByteArray("\x89PNG first page", 15);
    // Much longer than the other entries and highly compressible, so it shows that a large entry
    // unpacks to its full length.
    const QByteArray second(300000, '\x07');
    const QByteArray third = "third";
    const QByteArray fourth = "fourth";
    // Traced through the naming: "a/b.png" becomes b.png, the unnamed part becomes page.png, and
    // PAGE.png then clashes with it and becomes PAGE_2.png.
    m_server->enqueue(imagesReply({{"page-1.png", first}, {"a/b.png", second}, {"", third}, {"PAGE.png", fourth}}));

    const auto outcome = runTask(run(ConversionToolType::documentToPng));
    QVERIFY2(outcome.value, outcome.errorText().c_str());
    QCOMPARE(outcome.value->fileName, QStringLiteral("a-pages.zip")); // named after the first source

    const QList<ZipEntry> entries = zipEntries(outcome.value->bytes);
    // Stops the test before the loop if the count is off, since names and contents are indexed by
    // entry.
    QCOMPARE(entries.size(), 4);
    // Names repeat only in letter case here; unpacked on a case-blind system
    // they would overwrite each other, so the later one is numbered.
    const QStringList names{"page-1.png", "b.png", "page.png", "PAGE_2.png"};
    const QList<QByteArray> contents{first, second, third, fourth};
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries[i].name, names[i]);
        QCOMPARE(entries[i].bytes, contents[i]);
        // The permission bits in a ZIP entry only have a meaning together with the host system, so
        // both are checked: a regular file, writable by its owner and readable by others.
        QCOMPARE(entries[i].system, quint8(ZIP_OPSYS_UNIX));
        QCOMPARE(entries[i].mode, quint32(S_IFREG | 0644));
    }
}

// A valid reply without any image must end in an error rather than in an empty archive.
void TestConversionRunner::failsWithoutImages()
{
    m_server->enqueue(imagesReply({}));
    const auto outcome = runTask(run(ConversionToolType::documentToPng));
    QCOMPARE(QString::fromStdString(outcome.errorText()), QStringLiteral("Conversion produced no images."));
    QVERIFY(outcome.errorAs<std::runtime_error>());
}

void TestConversionRunner::failsWithoutFiles()
{
    // Calls the runner directly, because run() would fill the empty list with the default files.
    const auto outcome = runTask(m_runner->run(ConversionToolType::pdfToWord, {}));
    QVERIFY(outcome.errorAs<std::invalid_argument>());
    QCOMPARE(QString::fromStdString(outcome.errorText()), QStringLiteral("No file selected."));
    // The empty list is turned down before anything is sent.
    QCOMPARE(m_server->requests().size(), 0);
}

void TestConversionRunner::reducesNamesToBaseNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "report final.pdf"
                           << "report final.pdf";
    QTest::newRow("dot files kept") << ".hidden"
                                    << ".hidden";
    // Both kinds of slash separate directories, and only what follows the last one is kept.
    QTest::newRow("traversal") << "../../etc/passwd"
                               << "passwd";
    QTest::newRow("mixed separators") << "a\\b/c\\d.png"
                                      << "d.png";
    // Nothing follows the last separator, so the fallback is used, not "dir".
    QTest::newRow("trailing separator") << "dir/"
                                        << "fallback";
    // Tab, line breaks, 0x01 and 0x7f are dropped and the rest closes up to "ab.png".
    QTest::newRow("control characters") << QString::fromUtf8("a\x01\tb\r\n\x7f.png") << "ab.png";
    QTest::newRow("dot") << "."
                         << "fallback";
    // Surrounding spaces don't hide a parent reference.
    QTest::newRow("dot dot with spaces") << " .. "
                                         << "fallback";
    QTest::newRow("empty") << ""
                           << "fallback";
}

void TestConversionRunner::reducesNamesToBaseNames()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(plainBaseName(name, QStringLiteral("fallback")), expected);
}

void TestConversionRunner::appWideServiceUsesReplaceableManager()
{
    // Compares addresses: repeated calls must return the same service object.
    QCOMPARE(&conversionService(), &conversionService());
    // Built with the port of the test server; the last check of this test confirms that the
    // app-wide service's request arrived there.
    RedirectingManager manager(m_server->port());
    setConversionNetworkManager(&manager);
    m_server->enqueue(
        TestHttpResponse::text(200, "docx").withHeader("Content-Disposition", "attachment; filename=\"r.docx\""));

    const ConversionRunner runner(conversionService());
    const auto outcome =
        runTask(runner.run(ConversionToolType::pdfToWord, {memoryFile(QStringLiteral("a.pdf"), "pdf")}));
    // Taken out before the checks, since a failing one returns early and would leave the app-wide
    // setting pointing at a destroyed local.
    setConversionNetworkManager(nullptr);
    QVERIFY2(outcome.value, outcome.errorText().c_str());
    QCOMPARE(outcome.value->fileName, QStringLiteral("r.docx"));
    QCOMPARE(m_server->requests().constFirst().path, QByteArray("/convert/pdf-to-word"));
}

// Starts a core application without a GUI, so the tests have an event loop but need no display.
QTEST_GUILESS_MAIN(TestConversionRunner)
#include "tst_conversion_runner.moc"
