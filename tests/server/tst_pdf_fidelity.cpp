// PDF to Word and PowerPoint on a typeset three-page report: the office sets
// a document with headings, justified and indented paragraphs, a bulleted
// and a numbered list and a bordered table; its PDF must come back with the
// same paragraphs, the table as a table and every word in order.

#include "handmade_pdf.h"
#include "office_fixture.h"

#include <QPdfDocument>
#include <QProcess>
#include <QTest>
#include <QXmlStreamReader>

using namespace fixture;

namespace {

// Describes a report as a list of blocks, writes it as OpenDocument XML and has the server set it
// as a PDF, then converts that PDF and measures the result against the same blocks. initTestCase
// builds the blocks and the PDF once, and the later tests only read them. Word output is parsed
// into paragraphs, styles, tables and words, while slides are searched as raw XML. The picture
// test paints its own PDF, and the overlap test sends the slides back through the office to see
// where the words land.
struct SourceBlock {
    // The kind picks the style in reportDocument and the expectation in the Word test: title
    // returns as Title, heading as Heading1, bullet and numbered as ListParagraph. Neighbouring
    // items of the same kind form one list.
    enum Kind { title, heading, body, indented, bullet, numbered, table };
    Kind kind;
    QString text;
    // Filled for a table, whose text stays empty, and empty for the other kinds. The first row
    // sets the number of columns.
    QList<QStringList> rows;
};

// Eleven sentences. The number shares no factor with the step of 3 in prose(), so a paragraph of
// up to eleven sentences repeats none; adding or removing one can change that.
const QStringList sentences{
    QStringLiteral("The river authority inspected every lock between the estuary and the upper weir during the "
                   "spring survey."),
    QStringLiteral("Several gates showed corrosion along their lower hinges, and two of the older sluices no "
                   "longer closed completely."),
    QStringLiteral("Boat traffic rose by almost a fifth compared with the previous season, mostly from small "
                   "pleasure craft."),
    QStringLiteral("Volunteers from the towpath society cleared fallen branches and reported damaged fencing "
                   "near the mill."),
    QStringLiteral("Water quality samples were taken monthly at six stations and sent to the county laboratory "
                   "for analysis."),
    QStringLiteral("The board decided that repairs should be scheduled for the quiet months so that navigation "
                   "is not interrupted."),
    QStringLiteral("Funding for the next three years depends on a grant application that is still under "
                   "review."),
    QStringLiteral("Lock keepers asked for better lighting at night and for a second telephone line at the "
                   "lower basin."),
    QStringLiteral("Fish counts at the ladder beside the weir were higher than in any year since records "
                   "began."),
    QStringLiteral("A public meeting in the village hall drew more residents than expected and ran well past "
                   "its planned end."),
    QStringLiteral("Contractors submitted three tenders for the dredging work, and the lowest was accepted "
                   "after a site visit."),
};

// Builds a paragraph that is the same on every run. Index 1 with a count of 5 starts at sentence 4
// and takes 4, 7, 10, 2 and 5, wrapping round after 10.
QString prose(int index, int count)
{
    QStringList out;
    for (int k = 0; k < count; ++k)
        out.append(sentences.at((index * 4 + k * 3) % sentences.size()));
    return out.join(QLatin1Char(' '));
}

// Yields 25 blocks: the title, 4 headings, 12 paragraphs, 4 bullets, the table and 3 numbered
// items. The tests derive their limits from this number, and initTestCase expects the whole to
// fill three pages.
QList<SourceBlock> report()
{
    QList<SourceBlock> blocks{{SourceBlock::title, QStringLiteral("Annual Report of the River Authority"), {}}};
    const QStringList headings{QStringLiteral("Inspection of the Locks"), QStringLiteral("Traffic and Visitors"),
                               QStringLiteral("Costs of the Year"), QStringLiteral("Outlook")};
    int paragraph = 0;
    for (qsizetype h = 0; h < headings.size(); ++h) {
        blocks.append({SourceBlock::heading, headings[h], {}});
        // The paragraph counter runs on across the sections, so its remainder by 3 equals p and
        // each section gets paragraphs of four, five and six sentences. In the second section the
        // first paragraph keeps the body style and the two after it are indented.
        for (int p = 0; p < 3; ++p, ++paragraph) {
            // The second section is set like a book: no space between
            // paragraphs, the first line indented instead.
            blocks.append(
                {h == 1 && p > 0 ? SourceBlock::indented : SourceBlock::body, prose(paragraph, 4 + paragraph % 3), {}});
        }
        // The third item is a hundred characters long, far longer than the others, and still has
        // to come back as one list paragraph.
        if (h == 0) {
            for (const char *item : {"Replace the hinges of the lower gates", "Rebuild the two oldest sluices",
                                     "Repaint the railings on the footbridge and renew the warning signs that "
                                     "face the water on both banks",
                                     "Clear the overflow channel"})
                blocks.append({SourceBlock::bullet, QString::fromLatin1(item), {}});
        }
        // The numbered list follows the table directly, so the converter has to end the table
        // before the list starts.
        if (h == 2) {
            blocks.append({SourceBlock::table,
                           {},
                           {{"Work", "Contractor", "Cost", "Finished"},
                            {"Dredging", "Marsh and Sons", "48200", "March"},
                            {"Lock gates", "Weir Works", "31750", "June"},
                            {"Lighting", "County Electric", "6400", "August"},
                            {"Fencing", "Towpath Society", "1900", "October"}}});
            for (const char *item :
                 {"Apply for the second grant", "Hire two seasonal lock keepers", "Publish the water samples"})
                blocks.append({SourceBlock::numbered, QString::fromLatin1(item), {}});
        }
    }
    return blocks;
}

// The HTML escapes for angle brackets, ampersand and double quote are also predefined in XML, so
// the result fits into the document's markup.
QByteArray escaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

// The report as an OpenDocument text with its own paragraph, list and
// table styles.
QByteArray reportDocument(const QList<SourceBlock> &blocks)
{
    // The style names are the ones the switch below refers to. The sizes of 20, 15 and 11 pt are
    // looked for again in the PowerPoint test, so the two have to change together. In both lists
    // the margin of 1.2 cm and the indent of -0.6 cm put the label at 0.6 cm and the text at 1.2
    // cm.
    const QByteArray styles =
        "<office:automatic-styles>"
        "<style:style style:name=\"Title\" style:family=\"paragraph\"><style:paragraph-properties "
        "fo:margin-bottom=\"0.4cm\"/><style:text-properties fo:font-size=\"20pt\" "
        "fo:font-weight=\"bold\"/></style:style>"
        "<style:style style:name=\"Head\" style:family=\"paragraph\"><style:paragraph-properties "
        "fo:margin-top=\"0.4cm\" fo:margin-bottom=\"0.2cm\"/><style:text-properties fo:font-size=\"15pt\" "
        "fo:font-weight=\"bold\"/></style:style>"
        "<style:style style:name=\"Body\" style:family=\"paragraph\"><style:paragraph-properties "
        "fo:margin-bottom=\"0.25cm\" fo:text-align=\"justify\"/><style:text-properties "
        "fo:font-size=\"11pt\"/></style:style>"
        "<style:style style:name=\"Book\" style:family=\"paragraph\"><style:paragraph-properties "
        "fo:margin-bottom=\"0cm\" fo:text-indent=\"0.8cm\" fo:text-align=\"justify\"/><style:text-properties "
        "fo:font-size=\"11pt\"/></style:style>"
        "<style:style style:name=\"Item\" style:family=\"paragraph\"><style:paragraph-properties "
        "fo:margin-bottom=\"0.1cm\"/><style:text-properties fo:font-size=\"11pt\"/></style:style>"
        "<style:style style:name=\"Cell\" style:family=\"table-cell\"><style:table-cell-properties "
        "fo:padding=\"0.1cm\" fo:border=\"0.5pt solid #000000\"/></style:style>"
        "<text:list-style style:name=\"Bullets\"><text:list-level-style-bullet text:level=\"1\" "
        "text:bullet-char=\"\u2022\"><style:list-level-properties "
        "text:list-level-position-and-space-mode=\"label-alignment\"><style:list-level-label-alignment "
        "text:label-followed-by=\"listtab\" text:list-tab-stop-position=\"1.2cm\" fo:text-indent=\"-0.6cm\" "
        "fo:margin-left=\"1.2cm\"/></style:list-level-properties></text:list-level-style-bullet></text:list-style>"
        "<text:list-style style:name=\"Numbers\"><text:list-level-style-number text:level=\"1\" "
        "style:num-suffix=\".\" style:num-format=\"1\"><style:list-level-properties "
        "text:list-level-position-and-space-mode=\"label-alignment\"><style:list-level-label-alignment "
        "text:label-followed-by=\"listtab\" text:list-tab-stop-position=\"1.2cm\" fo:text-indent=\"-0.6cm\" "
        "fo:margin-left=\"1.2cm\"/></style:list-level-properties></text:list-level-style-number></text:list-style>"
        "</office:automatic-styles>";
    QByteArray body;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const SourceBlock &block = blocks[i];
        const QByteArray text = escaped(block.text);
        switch (block.kind) {
        case SourceBlock::title:
            body += "<text:h text:style-name=\"Title\" text:outline-level=\"1\">" + text + "</text:h>";
            break;
        case SourceBlock::heading:
            body += "<text:h text:style-name=\"Head\" text:outline-level=\"2\">" + text + "</text:h>";
            break;
        case SourceBlock::body:
            body += "<text:p text:style-name=\"Body\">" + text + "</text:p>";
            break;
        case SourceBlock::indented:
            body += "<text:p text:style-name=\"Book\">" + text + "</text:p>";
            break;
        case SourceBlock::bullet:
        case SourceBlock::numbered: {
            // Items carry no list of their own; a list opens where the kind changes and closes
            // where it changes again. An item must not be the first block, since the block before
            // it is read here; report() starts with the title.
            const bool first = blocks[i - 1].kind != block.kind;
            // The end of the list of blocks is tested first, so the next block is read only when
            // there is one.
            const bool last = i + 1 == blocks.size() || blocks[i + 1].kind != block.kind;
            if (first)
                body += QByteArray("<text:list text:style-name=\"")
                        + (block.kind == SourceBlock::bullet ? "Bullets" : "Numbers") + "\">";
            body += "<text:list-item><text:p text:style-name=\"Item\">" + text + "</text:p></text:list-item>";
            if (last)
                body += "</text:list>";
            break;
        }
        case SourceBlock::table:
            // The column count comes from the first row, so a table block needs at least one row,
            // and the rows should be equally long. The report's table gives 4.
            body += "<table:table table:name=\"Costs\"><table:table-column table:number-columns-repeated=\""
                    + QByteArray::number(block.rows.front().size()) + "\"/>";
            for (const QStringList &row : block.rows) {
                body += "<table:table-row>";
                for (const QString &cell : row)
                    body += "<table:table-cell table:style-name=\"Cell\" office:value-type=\"string\"><text:p>"
                            + escaped(cell) + "</text:p></table:table-cell>";
                body += "</table:table-row>";
            }
            body += "</table:table>";
            break;
        }
    }
    QByteArray document = openDocumentText(body);
    // openDocumentText makes a bare body; this report brings its styles.
    const QByteArray content =
        zipPart(document, "content.xml")
            .replace("office:version=\"1.2\">",
                     " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
                     " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
                     " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" office:version=\"1.2\">"
                         + styles);
    return package({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
                    {QStringLiteral("META-INF/manifest.xml"), zipPart(document, "META-INF/manifest.xml")},
                    {QStringLiteral("content.xml"), content}});
}

// The buffer is declared before the document and so destroyed after it, which matters because the
// document reads from the device without owning it.
int pdfPageCount(const QByteArray &pdf)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    return document.pageCount();
}

// Table cells are joined with spaces so that neighbours do not melt into one word. They are taken
// row by row, the order in which readWordBody meets them.
QStringList sourceWords(const QList<SourceBlock> &blocks)
{
    QStringList words;
    for (const SourceBlock &block : blocks) {
        words += wordsOf(block.text);
        for (const QStringList &row : block.rows)
            words += wordsOf(row.join(QLatin1Char(' ')));
    }
    return words;
}

// A Word body read back: its text paragraphs with their styles, and its
// tables.
struct WordBody {
    // Text outside tables, without the blank paragraphs.
    QStringList paragraphs;
    // Runs parallel to paragraphs: the same index gives the style of that paragraph, empty if it
    // names none.
    QStringList styles;
    // Tables, then rows, then the text of each cell, the same shape as the rows of a source block.
    QList<QList<QStringList>> tables;
    // All words in document order, including those in table cells, which paragraphs leaves out.
    QStringList words;
};

// Reads the XML in one pass. Text and style are gathered from the start of a paragraph and stored
// at its end, in the current cell inside a table and in the paragraph lists outside.
WordBody readWordBody(const QByteArray &documentXml)
{
    WordBody body;
    QXmlStreamReader xml(documentXml);
    int tableDepth = 0;
    QString text;
    QString style;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.qualifiedName();
        if (xml.isStartElement()) {
            if (name == QLatin1String("w:tbl")) {
                // Only an outermost table starts a new entry; the rows of a nested one are added
                // to the table around it.
                if (tableDepth++ == 0)
                    body.tables.append(QList<QStringList>());
            } else if (name == QLatin1String("w:tr")) {
                // Relies on the nesting of WordprocessingML: a row lies inside a table and a cell
                // inside a row, so last() has something to return.
                body.tables.last().append(QStringList());
            } else if (name == QLatin1String("w:tc")) {
                body.tables.last().last().append(QString());
            } else if (name == QLatin1String("w:p")) {
                text.clear();
                // Without this a paragraph that names no style would inherit the one of the
                // paragraph before.
                style.clear();
            } else if (name == QLatin1String("w:pStyle")) {
                style = xml.attributes().value(QLatin1String("w:val")).toString();
            } else if (name == QLatin1String("w:t")) {
                // Runs are joined without a separator, so a word split over two runs is whole
                // again. The call also consumes the end tag of the element.
                text += xml.readElementText();
            }
        } else if (xml.isEndElement()) {
            if (name == QLatin1String("w:tbl")) {
                --tableDepth;
            } else if (name == QLatin1String("w:p")) {
                body.words += wordsOf(text);
                if (tableDepth > 0) {
                    // Added rather than assigned, because a cell may hold several paragraphs. They
                    // join without a space: "Lock" and "gates" in two paragraphs would read
                    // "Lockgates" and differ from the source.
                    body.tables.last().last().last() += text;
                } else if (!text.trimmed().isEmpty()) {
                    // Blank paragraphs that merely make space would otherwise distort the
                    // paragraph count.
                    body.paragraphs.append(text);
                    body.styles.append(style);
                }
            }
        }
    }
    return body;
}

} // namespace

class TstPdfFidelity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wordKeepsParagraphsListsAndTable();
    void powerpointKeepsParagraphsSizesAndTable();
    void picturesStayInPlace();
    void slideTextNeverOverlaps_data();
    void slideTextNeverOverlaps();
    void cleanupTestCase();

private:
    std::unique_ptr<TestServer> m_server;
    // What the report was written from, and so the expectation for the converted files. Tests that
    // need a variation work on a copy.
    QList<SourceBlock> m_source;
    // The report as set by the office, the input of the Word and PowerPoint tests and of one row
    // of the overlap test.
    QByteArray m_pdf;
};

void TstPdfFidelity::initTestCase()
{
    m_server = std::make_unique<TestServer>(officeOptions());
    QVERIFY(m_server->started());
    m_source = report();
    // The report goes through the same server that is tested afterwards, so a failure to set it
    // stops the test functions before they begin.
    const auto result = m_server->post("/convert/docx-to-pdf", {{"file", "report.odt", reportDocument(m_source)}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    m_pdf = fixture::bytes(result->body);
    // Later tests count on three pages: the PowerPoint test reads slides 1 to 3, and the overlap
    // test expects three pages back.
    QCOMPARE(pdfPageCount(m_pdf), 3);
}

void TstPdfFidelity::cleanupTestCase()
{
    m_server->stop();
    m_server.reset();
}

// Checks the paragraph count with some slack, but the words, the table and the styles of title,
// headings and list items exactly.
void TstPdfFidelity::wordKeepsParagraphsListsAndTable()
{
    const auto result = m_server->post("/convert/pdf-to-word", {{"file", "report.pdf", m_pdf}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    const WordBody body = readWordBody(zipPart(fixture::bytes(result->body), "word/document.xml"));

    const qsizetype sourceParagraphs = m_source.size() - 1; // the table is not a paragraph
    const QStringList expected = sourceWords(m_source);
    const qsizetype inOrder = wordsInOrder(expected, body.words);
    qInfo("paragraphs %lld of %lld in the source, %lld table(s), words in order %lld of %lld",
          qlonglong(body.paragraphs.size()), qlonglong(sourceParagraphs), qlonglong(body.tables.size()),
          qlonglong(inOrder), qlonglong(expected.size()));
    // Up to a tenth may be missing or too many. With 24 source paragraphs a difference of 2 gives
    // 20 and passes, one of 3 gives 30 and fails, so 22 to 26 are accepted.
    QVERIFY2(std::abs(body.paragraphs.size() - sourceParagraphs) * 10 <= sourceParagraphs,
             qPrintable(body.paragraphs.join(QLatin1String("\n"))));
    QCOMPARE(inOrder, expected.size());

    // Has to hold before front() is used below. The table is then compared cell by cell, row and
    // column counts included.
    QCOMPARE(body.tables.size(), 1);
    for (const SourceBlock &block : m_source) {
        if (block.kind == SourceBlock::table)
            QCOMPARE(body.tables.front(), block.rows);
    }

    // The title is Title, the headings the first level below it; list items
    // are list paragraphs.
    for (const SourceBlock &block : m_source) {
        // The text has to match in full. For a missing one the index is -1 and value() returns an
        // empty string, so a lost title or heading fails at its style comparison.
        const qsizetype at = body.paragraphs.indexOf(block.text);
        switch (block.kind) {
        case SourceBlock::title:
            QCOMPARE(body.styles.value(at), QStringLiteral("Title"));
            break;
        case SourceBlock::heading:
            QCOMPARE(body.styles.value(at), QStringLiteral("Heading1"));
            break;
        case SourceBlock::bullet:
        case SourceBlock::numbered:
            // Checked separately so that a lost item is reported with its text and not as an empty
            // style.
            QVERIFY2(at >= 0, qPrintable(block.text));
            QCOMPARE(body.styles.value(at), QStringLiteral("ListParagraph"));
            break;
        // Body and indented paragraphs are not looked up by text; the paragraph count and the word
        // order above cover them.
        default:
            break;
        }
    }
}

void TstPdfFidelity::powerpointKeepsParagraphsSizesAndTable()
{
    const auto result = m_server->post("/convert/pdf-to-powerpoint", {{"file", "report.pdf", m_pdf}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    const QByteArray pptx = fixture::bytes(result->body);
    qsizetype boxes = 0;
    qsizetype tables = 0;
    QStringList words;
    QByteArray slides;
    // One slide is expected for each of the three pages, numbered from 1.
    for (int n = 1; n <= 3; ++n) {
        const QByteArray slide = zipPart(pptx, QStringLiteral("ppt/slides/slide%1.xml").arg(n).toLatin1().constData());
        QVERIFY(!slide.isEmpty());
        boxes += slide.count("txBox=\"1\"");
        tables += slide.count("<a:tbl>");
        // The table is checked on its own; text boxes hold the rest in order.
        QString boxesOnly = QString::fromUtf8(slide);
        // The dot does not match a line break, so this relies on the table's XML having none. The
        // match runs from the first table start to the last table end on the slide, which is exact
        // while a slide holds a single table.
        boxesOnly.remove(QRegularExpression(QStringLiteral("<a:tbl>.*</a:tbl>")));
        words += wordsOf(xmlWords(boxesOnly.toUtf8()));
        slides += slide;
    }
    // One box per paragraph; a paragraph that runs on to the next page has
    // a box on each of its slides.
    const qsizetype sourceParagraphs = m_source.size() - 1;
    qInfo("text boxes %lld for %lld paragraphs, %lld table(s)", qlonglong(boxes), qlonglong(sourceParagraphs),
          qlonglong(tables));
    // Three pages have two page breaks, so at most two paragraphs can run on and need a second
    // box: 24 to 26 boxes for 24 paragraphs.
    QVERIFY(boxes >= sourceParagraphs && boxes <= sourceParagraphs + 2);
    QCOMPARE(tables, 1);
    // Works on a copy, since m_source is shared with the other tests.
    QList<SourceBlock> withoutTable = m_source;
    withoutTable.removeIf([](const SourceBlock &block) { return block.kind == SourceBlock::table; });
    QCOMPARE(wordsInOrder(sourceWords(withoutTable), words), sourceWords(withoutTable).size());
    // The rows are empty for anything but the table, so the inner loops run for that block alone.
    // A cell has to stand whole in a single run to be found.
    for (const SourceBlock &block : m_source) {
        for (const QStringList &row : block.rows) {
            for (const QString &cell : row)
                QVERIFY2(slides.contains("<a:t>" + cell.toUtf8() + "</a:t>"), qPrintable(cell));
        }
    }
    // The sizes the PDF states: 11 pt body, 15 pt headings, 20 pt title.
    QVERIFY(slides.contains("sz=\"1100\""));
    // Sizes are in hundredths of a point, so 1500 is 15 pt. The bold mark has to follow the size
    // directly, as the two are searched for as one string.
    QVERIFY(slides.contains("sz=\"1500\" b=\"1\""));
    QVERIFY(slides.contains("sz=\"2000\" b=\"1\""));
    // Nothing in the report is set in 13 pt, the mean of 11 and 15, so this size would mean that
    // body and heading sizes had been mixed.
    QVERIFY(!slides.contains("sz=\"1300\""));
    // Bullets and numbers have to be list properties of the paragraph, with the numbering starting
    // at 1, not characters typed into the text.
    QVERIFY(slides.contains("<a:buChar"));
    QVERIFY(slides.contains("<a:buAutoNum type=\"arabicPeriod\" startAt=\"1\""));
}

void TstPdfFidelity::picturesStayInPlace()
{
    // A heading, a green picture and a paragraph under it.
    const QByteArray pdf = paintedPdf(1, QSizeF(210, 297), [](QPainter &painter, QPdfWriter &, int) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        painter.setFont(font);
        painter.drawText(QPointF(72, 80), QStringLiteral("Survey of the upper basin"));
        // The rectangle spans 72 to 272 across and 110 to 230 down, between the text baselines at
        // 80 and 260, so the right order is text, picture, text.
        painter.fillRect(QRectF(72, 110, 200, 120), QColor(20, 160, 60));
        painter.drawText(QPointF(72, 260), QStringLiteral("The basin was drained in the autumn."));
    });

    const auto word = m_server->post("/convert/pdf-to-word", {{"file", "basin.pdf", pdf}});
    QVERIFY(word);
    QCOMPARE(word->status, 200);
    const QByteArray docx = fixture::bytes(word->body);
    const QByteArray document = zipPart(docx, "word/document.xml");
    const qsizetype picture = document.indexOf("<w:drawing>");
    // A search without a result gives -1, so a missing picture fails here and a missing second
    // paragraph fails at the next check.
    QVERIFY(picture > document.indexOf("upper basin"));
    QVERIFY(picture < document.indexOf("drained"));
    QImage image = QImage::fromData(zipPart(docx, "word/media/image1.png"));
    QVERIFY(!image.isNull());
    // The middle of the picture is sampled, away from edges that may be blended. PNG is lossless,
    // so the colour can be compared exactly.
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(20, 160, 60));

    // On the slide the page without its text is the background, under the text boxes.
    const auto slides = m_server->post("/convert/pdf-to-powerpoint", {{"file", "basin.pdf", pdf}});
    QVERIFY(slides);
    QCOMPARE(slides->status, 200);
    const QByteArray pptx = fixture::bytes(slides->body);
    const QByteArray slide = zipPart(pptx, "ppt/slides/slide1.xml");
    // Shapes that come later in the slide's XML are drawn on top, so the picture has to precede
    // the first text box.
    QVERIFY(slide.indexOf("<p:pic>") >= 0 && slide.indexOf("<p:pic>") < slide.indexOf("txBox"));
    image = QImage::fromData(zipPart(pptx, "ppt/media/image1.png"));
    QVERIFY(!image.isNull());
    // An A4 page is 595 points wide, so this is pixels per point. For an image 1190 pixels wide it
    // is 2, and the point (170, 170), inside the green rectangle, becomes pixel (340, 340).
    const double scale = image.width() / 595.0;
    QCOMPARE(image.pixelColor((QPointF(170, 170) * scale).toPoint()), QColor(20, 160, 60));
    // Counts dark pixels in the strip where the heading was painted, its baseline at 80. One left
    // in the background would mean that the heading shows twice, once in the picture and once in
    // its text box.
    int dark = 0;
    for (int y = int(65 * scale); y < int(85 * scale); ++y) {
        for (int x = int(70 * scale); x < int(260 * scale); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    }
    QCOMPARE(dark, 0);
}

void TstPdfFidelity::slideTextNeverOverlaps_data()
{
    QTest::addColumn<bool>("standardFaces");
    QTest::newRow("report in installed faces") << false;
    // Helvetica is not installed: the slides show a wider face.
    QTest::newRow("manual in standard faces") << true;
}

// Converts a PDF to slides and the slides back to a PDF, then compares the boxes of all words on a
// page pair by pair.
void TstPdfFidelity::slideTextNeverOverlaps()
{
    QFETCH(bool, standardFaces);
    QByteArray pdf = m_pdf;
    if (standardFaces) {
        // The vertical positions fall going down the page. The first paragraph stands at 650, 636
        // and 622 and leaves y at 608, so the second heading goes to 598 and the next paragraph
        // starts at 576.
        HandmadePage page;
        page.text(72, 720, 24, "Water Works Operating Manual", HandmadePage::bold);
        page.text(72, 676, 16, "1. Section 1", HandmadePage::bold);
        double y = 650;
        for (int line = 0; line < 3; ++line, y -= 14)
            page.text(72, y, 10, "Operators check the chlorine dose every four hours and record the readings in it.");
        page.text(72, y - 10, 13, "1.1 Daily checks", HandmadePage::bold);
        y -= 32;
        for (int line = 0; line < 3; ++line, y -= 14)
            page.text(72, y, 10, "Sludge from the settling tanks is pumped to the drying beds on the north side.");
        // The same page three times, to match the page count that is checked below for both rows.
        pdf = handmadePdf({page, page, page});
    }
    // The slides as the office sets them: a box that grew past the one
    // below it (a heading wrapped in another font) puts text over text.
    const auto slides = m_server->post("/convert/pdf-to-powerpoint", {{"file", "report.pdf", pdf}});
    QVERIFY(slides);
    QCOMPARE(slides->status, 200);
    const auto shown =
        m_server->post("/convert/powerpoint-to-pdf", {{"file", "report.pptx", fixture::bytes(slides->body)}});
    QVERIFY(shown);
    QCOMPARE(shown->status, 200);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("slides.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(fixture::bytes(shown->body));
    // Closing writes out what is still buffered, so the tool started next finds the complete file.
    file.close();
    QProcess tool;
    // With -bbox pdftotext writes XHTML in which each word carries its bounding box, and the dash
    // sends it to standard output. The tool has to be installed; if it cannot be started, the wait
    // below fails.
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file.fileName(), QStringLiteral("-")});
    QVERIFY(tool.waitForFinished(60000));
    QXmlStreamReader xml(tool.readAllStandardOutput());
    QList<QList<std::pair<QString, QRectF>>> pages;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("page")) {
            pages.append(QList<std::pair<QString, QRectF>>());
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            // The attributes are taken before the element's text is read, because reading the text
            // moves the reader past the start tag.
            const auto a = xml.attributes();
            const QRectF box(
                QPointF(a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble()),
                QPointF(a.value(QLatin1String("xMax")).toDouble(), a.value(QLatin1String("yMax")).toDouble()));
            pages.last().append({xml.readElementText(), box});
        }
    }
    // Guards the check below: output without pages would otherwise count as having no overlaps.
    QCOMPARE(pages.size(), 3);
    int overlaps = 0;
    QStringList seen;
    for (const auto &words : pages) {
        for (qsizetype i = 0; i < words.size(); ++i) {
            // Starting after i visits each pair once and never compares a word with itself. Words
            // on different pages are not compared.
            for (qsizetype j = i + 1; j < words.size(); ++j) {
                const QRectF common = words[i].second.intersected(words[j].second);
                const double smaller = std::min(words[i].second.width() * words[i].second.height(),
                                                words[j].second.width() * words[j].second.height());
                // Boxes of neighbouring lines may touch slightly, so more than a fifth of the
                // smaller box has to be covered. For boxes of 40 by 12 and 20 by 12 the limit is
                // 48: a shared strip of 20 by 2 passes, one of 20 by 3 counts. Boxes that do not
                // meet share an area of 0.
                if (common.width() * common.height() > smaller * 0.2) {
                    ++overlaps;
                    // The first six pairs are enough for the failure message; the counter goes on
                    // with the rest.
                    if (seen.size() < 6)
                        seen.append(words[i].first + QLatin1Char('/') + words[j].first);
                }
            }
        }
    }
    qInfo("words over other words on the slides: %d", overlaps);
    QVERIFY2(overlaps == 0, qPrintable(seen.join(QLatin1String(", "))));
}

// Needs a GUI application, unlike a test of plain requests, because painting text with QFont and
// QPainter relies on the font system it sets up.
QTEST_MAIN(TstPdfFidelity)
#include "tst_pdf_fidelity.moc"
