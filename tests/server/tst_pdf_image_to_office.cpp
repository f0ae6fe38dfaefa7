// PDFs and pictures to Word, Excel and PowerPoint files, and recognised text:
// the files must be packages the office opens again, holding the source's
// words where they belong.

#include "office_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPdfDocument>
#include <QTest>

using namespace fixture;

namespace {

// Sends PDFs and pictures built in memory to the conversion endpoints of a test server and looks
// inside the packages that come back. The helpers at the top draw the input, convert() posts it
// and returns the body, and zipPart, xmlWords and zipNames pick out what is compared. Several
// results then go through reopens(), so one test often crosses two endpoints. The tests share one
// server, which initTestCase starts and cleanupTestCase stops.
const QStringList tableRows{QStringLiteral("Fruit"), QStringLiteral("Apples"), QStringLiteral("Pears")};

// Page 1: a heading and a three-column table; page 2: one paragraph.
QByteArray tablePdf()
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one unit is one point, so the coordinates below are points; the zero
    // margins put the origin at the corner of the sheet.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(QPointF(60, 80), QStringLiteral("Harvest report for the cooperative"));
    const QList<QStringList> rows{{"Fruit", "Crates", "Price"}, {"Apples", "12", "3.50"}, {"Pears", "7", "4.25"}};
    // Columns start at x = 60, 220 and 380, baselines lie at y = 140, 164 and 188. "4.25" (r = 2,
    // c = 2) therefore lands at (380, 188).
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            painter.drawText(QPointF(60 + double(c) * 160, 140 + double(r) * 24), rows[r][c]);
    }
    writer.newPage();
    painter.drawText(QPointF(60, 80), QStringLiteral("Second page closing remarks"));
    // Ending the painter completes the PDF in the buffer. It has to come before the return, as the
    // destructors run only after the return value has been made.
    painter.end();
    return out;
}

// A PDF whose only page is a picture of text: a scan without a text layer.
QByteArray scannedPdf(const QImage &scan)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    // Converts pixels at 300 per inch to millimetres, so that the picture covers its page: 1500
    // pixels are 5 inches, or 127 mm.
    writer.setPageSize(
        QPageSize(QSizeF(scan.width() / 300.0 * 25.4, scan.height() / 300.0 * 25.4), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.drawImage(QRect(0, 0, scan.width(), scan.height()), scan);
    painter.end();
    return out;
}

// The tests look for pieces of these lines, such as "quick brown fox" and "scanned letters", so a
// change here must be followed there.
const QStringList ocrLines{
    QStringLiteral("The quick brown fox jumps over the lazy dog."),
    QStringLiteral("Invoice 4711 was paid on 12 March 2024."),
    QStringLiteral("Paperlane reads scanned letters and receipts."),
};

} // namespace

class TstPdfImageToOffice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pdfToWordKeepsParagraphsInOrder();
    void pdfToExcelPutsTableCellsInColumns();
    void pdfToPowerpointGivesOneSlidePerPage();
    void scannedPdfIsRecognised();
    void imageToTextRecognisesNearlyEveryCharacter();
    void imagesToWordExcelAndPowerpoint();
    void cleanupTestCase();

private:
    // Posts and checks 200; the reply body.
    QByteArray convert(const std::string &path, const std::vector<Upload> &uploads);
    // The office opens `file` again and its PDF holds `words`.
    void reopens(const std::string &endpoint, const std::string &name, const QByteArray &file,
                 const QStringList &words);

    // Lives from initTestCase to cleanupTestCase; a test that stopped it would break those after
    // it.
    std::unique_ptr<TestServer> m_server;
};

void TstPdfImageToOffice::initTestCase()
{
    m_server = std::make_unique<TestServer>(officeOptions());
    QVERIFY(m_server->started());
}

void TstPdfImageToOffice::cleanupTestCase()
{
    m_server->stop();
    // Looks for leftovers of all the tests at once, after the stop and before reset() destroys the
    // object being asked.
    QVERIFY(m_server->tempEntries().isEmpty());
    m_server.reset();
}

// Failure comes back as an empty array and does not fail the test by itself: no reply returns
// silently, a status other than 200 is logged with its body. Callers have to notice it through
// their own checks.
QByteArray TstPdfImageToOffice::convert(const std::string &path, const std::vector<Upload> &uploads)
{
    const auto result = m_server->post(path, uploads);
    if (!result)
        return {};
    if (result->status != 200)
        qWarning("%s -> %d %s", path.c_str(), result->status, result->body.c_str());
    return result->status == 200 ? fixture::bytes(result->body) : QByteArray();
}

// A QVERIFY that fails here marks the test as failed but returns only from this helper; the
// calling test carries on with its next statement.
void TstPdfImageToOffice::reopens(const std::string &endpoint, const std::string &name, const QByteArray &file,
                                  const QStringList &words)
{
    const QByteArray pdf = convert(endpoint, {{"file", name, file}});
    QVERIFY(!pdf.isEmpty());
    const QString text = pdfText(pdf);
    for (const QString &word : words)
        QVERIFY2(text.contains(word), qPrintable(text));
}

void TstPdfImageToOffice::pdfToWordKeepsParagraphsInOrder()
{
    // Posted directly, because convert() returns only the body and the file name in the header is
    // checked too: harvest.pdf must come back as harvest.docx.
    const auto result = m_server->post("/convert/pdf-to-word", {{"file", "harvest.pdf", tablePdf()}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    QCOMPARE(QString::fromStdString(result->get_header_value("Content-Disposition")),
             QStringLiteral("attachment; filename=\"harvest.docx\""));
    const QByteArray docx = fixture::bytes(result->body);
    const QByteArray document = zipPart(docx, "word/document.xml");
    const QString words = xmlWords(document);
    const qsizetype heading = words.indexOf(QLatin1String("Harvest report for the cooperative"));
    const qsizetype table = words.indexOf(QLatin1String("Apples"));
    const qsizetype second = words.indexOf(QLatin1String("Second page closing remarks"));
    // indexOf gives -1 for missing text. With heading at 0 or more, the two comparisons also prove
    // that the other texts were found.
    QVERIFY2(heading >= 0 && table > heading && second > table, qPrintable(words));
    // The page break is markup, not a word, so it is looked for in the raw XML.
    QVERIFY(document.contains("w:type=\"page\""));
    reopens("/convert/docx-to-pdf", "harvest.docx", docx,
            {"Harvest report for the cooperative", "Second page closing remarks"});
}

void TstPdfImageToOffice::pdfToExcelPutsTableCellsInColumns()
{
    const QByteArray xlsx = convert("/convert/pdf-to-excel", {{"file", "harvest.pdf", tablePdf()}});
    QVERIFY(!xlsx.isEmpty());
    QVERIFY(zipPart(xlsx, "xl/workbook.xml").contains("name=\"Page 2\""));
    // The heading takes row 1, which moves the table down by one: the header is row 2, Apples row
    // 3 and Pears row 4, so the price of the pears is in C4.
    const QByteArray sheet = zipPart(xlsx, "xl/worksheets/sheet1.xml");
    // The table's columns stay columns: the header and the values line up.
    QVERIFY2(sheet.contains("<c r=\"A3\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Apples</t>"), sheet.constData());
    // A cell without a t attribute holds a number. The same digits stored as an inline string
    // would fail here.
    QVERIFY2(sheet.contains("<c r=\"B3\"><v>12</v></c>"), sheet.constData());
    QVERIFY2(sheet.contains("<c r=\"C4\"><v>4.25</v></c>"), sheet.constData());
    QVERIFY2(sheet.contains("<c r=\"C2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Price</t>"), sheet.constData());
    QVERIFY(xmlWords(zipPart(xlsx, "xl/worksheets/sheet2.xml")).contains(QLatin1String("Second page closing remarks")));
    reopens("/convert/excel-to-pdf", "harvest.xlsx", xlsx, {"Apples", "4.25", "Second page closing remarks"});
}

void TstPdfImageToOffice::pdfToPowerpointGivesOneSlidePerPage()
{
    const QByteArray pptx = convert("/convert/pdf-to-powerpoint", {{"file", "harvest.pdf", tablePdf()}});
    QVERIFY(!pptx.isEmpty());
    const QStringList names = zipNames(pptx);
    // Two pages must give a second slide and no third, which pins the count from both sides.
    QVERIFY(names.contains(QStringLiteral("ppt/slides/slide2.xml")));
    QVERIFY(!names.contains(QStringLiteral("ppt/slides/slide3.xml")));
    QVERIFY(
        xmlWords(zipPart(pptx, "ppt/slides/slide1.xml")).contains(QLatin1String("Harvest report for the cooperative")));
    reopens("/convert/powerpoint-to-pdf", "harvest.pptx", pptx,
            {"Harvest report for the cooperative", "Pears", "Second page closing remarks"});
}

void TstPdfImageToOffice::scannedPdfIsRecognised()
{
    const QByteArray pdf = scannedPdf(scannedText(ocrLines));
    const QByteArray json = convert("/convert/pdf-to-text?lang=auto", {{"file", "scan.pdf", pdf}});
    // An empty or malformed reply parses to a null document, whose "text" reads as an empty
    // string, so a failed conversion shows up in the next check.
    const QString text = QJsonDocument::fromJson(json).object().value(QStringLiteral("text")).toString();
    QVERIFY2(text.contains(QLatin1String("quick brown fox")), qPrintable(text));

    const QByteArray docx = convert("/convert/pdf-to-word", {{"file", "scan.pdf", pdf}});
    QVERIFY(xmlWords(zipPart(docx, "word/document.xml")).contains(QLatin1String("scanned letters")));
    // A scan stays a picture on its slide, its text in the notes.
    const QByteArray pptx = convert("/convert/pdf-to-powerpoint", {{"file", "scan.pdf", pdf}});
    QVERIFY(zipNames(pptx).contains(QStringLiteral("ppt/media/image1.png")));
    QVERIFY(xmlWords(zipPart(pptx, "ppt/notesSlides/notesSlide1.xml")).contains(QLatin1String("quick brown fox")));
}

void TstPdfImageToOffice::imageToTextRecognisesNearlyEveryCharacter()
{
    // PNG is lossless, so the encoding adds no errors of its own to the recognition measured
    // below.
    const QByteArray png = encodeImage(scannedText(ocrLines), "PNG");
    // The part is declared as application/octet-stream, so its content type does not tell the
    // server that it is a picture.
    const auto result = m_server->client()->Post(
        "/convert/image-to-text?lang=auto",
        httplib::MultipartFormDataItems{{"file", str(png), "scan.png", "application/octet-stream"}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    const QJsonObject json = QJsonDocument::fromJson(fixture::bytes(result->body)).object();
    QVERIFY(json.value(QStringLiteral("success")).toBool());
    // Several languages are joined by a plus sign. Splitting compares whole codes, and "eng"
    // passes alone or among others.
    QVERIFY(json.value(QStringLiteral("lang_used")).toString().split(QLatin1Char('+')).contains(QStringLiteral("eng")));
    const QString expected = squeezed(ocrLines.join(QString()));
    const QString recognised = squeezed(json.value(QStringLiteral("text")).toString());
    const int errors = editDistance(expected, recognised);
    // Allows errors of up to 2 percent without integer division. For 108 expected characters two
    // errors pass (200 <= 216) and three do not (300).
    QVERIFY2(errors * 100 <= expected.size() * 2,
             qPrintable(QStringLiteral("%1 errors: %2").arg(errors).arg(recognised)));
}

void TstPdfImageToOffice::imagesToWordExcelAndPowerpoint()
{
    const QByteArray first = encodeImage(scannedText({QStringLiteral("Receipt one for coffee")}), "PNG");
    const QByteArray second = encodeImage(scannedText({QStringLiteral("Receipt two for bread")}), "JPEG", 90);
    // The order matters: the coffee receipt must become the first picture, sheet and slide, the
    // bread receipt the second.
    const std::vector<Upload> uploads{{"file", "one.png", first}, {"file", "two.jpg", second}};

    // Each picture followed by its text.
    const QByteArray docx = convert("/convert/image-to-word", uploads);
    QVERIFY(zipNames(docx).contains(QStringLiteral("word/media/image1.png")));
    QVERIFY(zipNames(docx).contains(QStringLiteral("word/media/image2.jpeg")));
    // The uploaded PNG must be embedded byte for byte; encoding it again would fail here even if
    // the picture looked the same.
    QCOMPARE(zipPart(docx, "word/media/image1.png"), first);
    const QString words = xmlWords(zipPart(docx, "word/document.xml"));
    QVERIFY2(words.indexOf(QLatin1String("coffee")) >= 0
                 && words.indexOf(QLatin1String("bread")) > words.indexOf(QLatin1String("coffee")),
             qPrintable(words));
    reopens("/convert/docx-to-pdf", "images.docx", docx, {"Receipt one for coffee", "Receipt two for bread"});

    const QByteArray xlsx = convert("/convert/image-to-excel", uploads);
    // Each picture gets a sheet of its own, so the second receipt is looked for on sheet 2.
    QVERIFY(xmlWords(zipPart(xlsx, "xl/worksheets/sheet2.xml")).contains(QLatin1String("Receipt two for bread")));
    reopens("/convert/excel-to-pdf", "images.xlsx", xlsx, {"Receipt one for coffee"});

    // One slide per picture, the picture filling it, the text in the notes.
    const QByteArray pptx = convert("/convert/image-to-powerpoint", uploads);
    QVERIFY(zipNames(pptx).contains(QStringLiteral("ppt/slides/slide2.xml")));
    QVERIFY(
        xmlWords(zipPart(pptx, "ppt/notesSlides/notesSlide2.xml")).contains(QLatin1String("Receipt two for bread")));
    const QByteArray slide = zipPart(pptx, "ppt/slides/slide1.xml");
    QVERIFY(slide.contains("<a:off x=\"0\" y=\"0\"/>"));
    // Two slides must print as exactly two pages, so the notes may not add pages to the PDF.
    const QByteArray pdf = convert("/convert/powerpoint-to-pdf", {{"file", "images.pptx", pptx}});
    // Parent of the two stack objects below. It must be declared before them: locals go in reverse
    // order, so both have left it by the time it is destroyed and it does not try to delete them.
    QObject scope;
    QPdfDocument document(&scope);
    QBuffer buffer(&scope);
    // QBuffer ignores setData() while it is open, so the data goes in first.
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    document.load(&buffer);
    QCOMPARE(document.pageCount(), 2);
}

QTEST_MAIN(TstPdfImageToOffice)
#include "tst_pdf_image_to_office.moc"
