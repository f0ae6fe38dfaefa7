// PDF to Word and PowerPoint keep every word the text layer holds: next to a
// boxed table whose cells use a symbol glyph, and on every page of a long
// document, which must convert as its pages do alone and never be read from
// its pictures; tightly set lines keep their spaces and kerned words stay
// whole, on turned and offset pages too.

#include "handmade_pdf.h"
#include "office_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QXmlStreamReader>

using namespace fixture;

namespace {

const QList<QByteArray> sentences{
    "The pump house was inspected after the winter floods and found dry.",
    "Two valves on the eastern main were replaced by the night shift.",
    "Meter readings agree with the figures the district office sent.",
    "A new fence keeps grazing cattle away from the settling ponds.",
    "The standby generator started within four seconds on every test.",
};

// Lines of prose from the top of `y`, 14 points apart; returns where the next line would go.
double addProse(HandmadePage &page, double y, int first, int lines)
{
    for (int i = 0; i < lines; ++i, y -= 14)
        page.text(72, y, 11, sentences[(first + i) % sentences.size()]);
    return y;
}

// A heading, prose, a table inside a drawn box whose last column holds a
// check mark from a symbol face, and three paragraphs under the box.
HandmadePage boxedTablePage(int seed)
{
    HandmadePage page;
    page.text(72, 740, 16, "Maintenance schedule");
    double y = addProse(page, 712, seed, 3);
    const QList<QList<QByteArray>> rows{{"Task", "Crew", "Week", "Done"},
                                        {"Valves", "North", "12", "\x01"},
                                        {"Filters", "South", "14", "\x01"},
                                        {"Fencing", "Contract", "15", "no"},
                                        {"Generator", "North", "18", "\x01"}};
    const double top = y - 6;
    const double rowHeight = 20;
    page.rectangle(66, top - rowHeight * rows.size(), 480, rowHeight * rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const double baseline = top - rowHeight * r - 14;
        if (r > 0)
            page.rule(66, top - rowHeight * r, 546, top - rowHeight * r);
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            page.text(80 + 120 * c, baseline, 11, rows[r][c]);
    }
    y = top - rowHeight * rows.size() - 24;
    for (int p = 0; p < 3; ++p)
        y = addProse(page, y, seed + p + 1, 3) - 10;
    return page;
}

// Page `n` of a long report: a heading, prose, and a word only the text
// layer holds.
HandmadePage reportPage(int n)
{
    if (n == 2)
        return boxedTablePage(n).hiddenText(72, 120, 11, "layermark" + QByteArray::number(n));
    HandmadePage page;
    page.text(72, 740, 16, "Section " + QByteArray::number(n + 1));
    double y = 712;
    for (int p = 0; p < 4; ++p)
        y = addProse(page, y, n + p, 4) - 10;
    page.hiddenText(72, 120, 11, "layermark" + QByteArray::number(n));
    return page;
}

// The words pdftotext finds, without the control characters that show nothing.
QStringList layerWords(const QByteArray &pdf)
{
    QString text = pdfText(pdf);
    text.removeIf([](QChar c) { return c.unicode() < 0x20; });
    return wordsOf(text);
}

// The words of the paragraphs of an OOXML part, in document order: `paragraph`
// is the paragraph element, `run` the text element.
QStringList partWords(const QByteArray &xmlBytes, QLatin1String paragraph, QLatin1String run)
{
    QStringList words;
    QXmlStreamReader xml(xmlBytes);
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.qualifiedName() == run)
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.qualifiedName() == paragraph) {
            words += wordsOf(text);
            text.clear();
        }
    }
    return words;
}

QStringList wordWords(const QByteArray &docx)
{
    return partWords(zipPart(docx, "word/document.xml"), QLatin1String("w:p"), QLatin1String("w:t"));
}

QStringList slideWords(const QByteArray &pptx)
{
    QStringList words;
    for (int n = 1;; ++n) {
        const QByteArray slide = zipPart(pptx, QStringLiteral("ppt/slides/slide%1.xml").arg(n).toLatin1().constData());
        if (slide.isEmpty())
            return words;
        words += partWords(slide, QLatin1String("a:p"), QLatin1String("a:t"));
    }
}

// Helvetica's advances from 32 to 126, given in the file so that the text
// tool and the service measure the same glyphs.
const QByteArray helveticaWidths =
    "278 278 355 556 556 889 667 222 333 333 389 584 278 333 278 278 556 556 556 556 556 556 556 556 556 556 "
    "278 278 584 584 584 556 1015 667 667 722 722 667 611 778 722 278 500 667 556 833 722 778 667 778 722 667 "
    "611 722 667 944 667 667 611 278 278 278 469 556 222 556 556 500 556 556 278 556 556 222 222 500 222 833 "
    "556 556 556 556 333 500 278 556 500 722 500 500 500 334 260 334 584";

// Lines set word by word with TJ adjustments, in thousandths of an em: -80
// is a word gap the text tool takes for none (it wants a tenth of an em),
// -120 one it sees, -300 an ordinary space; small values inside a word are
// kerning. F2 is a second upright face, F3 an italic one. `page` gives the
// page's boxes and turn, and `toUser` maps the page as shown (y upwards) to
// its user space, so that the text stands upright.
QByteArray tightlySetPdf(const QByteArray &page, const QByteArray &toUser)
{
    const QList<QByteArray> lines{
        "[(Let) -80 (R) -80 (as) -80 (a) -120 (set) -120 (of) -80 (points)] TJ",
        "[(The) -120 (sub) -30 (ject) -80 (of) -120 (Col) -30 (lision) -120 (tests)] TJ",
        "[(Each) -280 (ob) -50 (ject) -280 (is) -300 (ke) 40 (pt) -300 (whole) -290 (here)] TJ",
        // A letter of another face, then a tight space.
        "[(Take) -120] TJ /F2 12 Tf (R) Tj /F1 12 Tf [-80 (as) -80 (a) -120 (set)] TJ",
        // Tight spaces inside italics, and an italic letter's correction
        // before an upright bracket, which is none.
        "/F3 12 Tf [(so) -80 (that)] TJ /F1 12 Tf [-120] TJ /F3 12 Tf (f) Tj /F1 12 Tf [-80 (\\(x\\)) -120 (holds)] TJ",
        // A listing on a grid of columns: a word whose letters are evenly
        // spread, on a line whose other words are set solid.
        "[(if) -110 (x) -110 (is) -110 (D,) -110 (t) -95 (h) -95 (e) -95 (n)] TJ",
        // Brackets and a contents line's leader dots hang on their words.
        "[(sizeof) -120 (\\() -80 (Word) -80 (\\)) -120 (/) -120 (8)] TJ",
        "[(Contents) -80 (.) -120 (.) -120 (.) -120 (7)] TJ",
        // One word in two faces and sizes (small capitals), which the text
        // tool cuts where they change: no space comes between its pieces.
        "[(Mode) -280] TJ (\\() Tj /F2 10 Tf (XTS) Tj /F1 12 Tf (-) Tj /F2 10 Tf (AES) Tj /F1 12 Tf (\\)) Tj",
    };
    QByteArray content = toUser + " cm BT /F1 12 Tf 72 500 Td 14 TL\n";
    for (const QByteArray &line : lines)
        content += line + " T*\n";
    content += "ET";
    const auto font = [](const char *name, const QByteArray &extra) {
        return "<< /Type /Font /Subtype /Type1 /BaseFont /" + QByteArray(name)
               + " /Encoding /WinAnsiEncoding /FirstChar 32 /LastChar 126 /Widths [" + helveticaWidths + "]" + extra
               + " >>";
    };
    return assemblePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                        "<< /Type /Page /Parent 2 0 R " + page
                            + " /Resources << /Font << /F1 5 0 R /F2 6 0 R /F3 7 0 R >> >> /Contents 4 0 R >>",
                        pdfStream({}, content), font("Helvetica", {}), font("Helvetica-Bold", {}),
                        font("Helvetica-Oblique", " /FontDescriptor 8 0 R"),
                        "<< /Type /FontDescriptor /FontName /Helvetica-Oblique /Flags 96 /ItalicAngle -12 "
                        "/FontBBox [-170 -225 1116 931] /Ascent 718 /Descent -207 /CapHeight 718 /StemV 88 >>"});
}

} // namespace

class TstPdfTextLayer : public QObject
{
    Q_OBJECT

private slots:
    void everyWordNextToABoxedTable_data();
    void everyWordNextToABoxedTable();
    void pagesConvertAsTheyDoAlone();
    void spacesFromTheGlyphGaps_data();
    void spacesFromTheGlyphGaps();
};

void TstPdfTextLayer::everyWordNextToABoxedTable_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("word") << QByteArray("/convert/pdf-to-word");
    QTest::newRow("powerpoint") << QByteArray("/convert/pdf-to-powerpoint");
}

void TstPdfTextLayer::everyWordNextToABoxedTable()
{
    QFETCH(QByteArray, path);
    TestServer server;
    QVERIFY(server.started());
    const QByteArray pdf = handmadePdf({boxedTablePage(0), reportPage(1)});
    const QStringList expected = layerWords(pdf);
    QVERIFY(expected.contains(QStringLiteral("Generator")));

    const auto result = server.post(path.toStdString(), {{"file", "schedule.pdf", pdf}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    const QByteArray out = bytes(result->body);
    const bool word = path.endsWith("word");
    const QStringList found = word ? wordWords(out) : slideWords(out);
    QVERIFY2(wordsInOrder(expected, found) == expected.size(),
             qPrintable(found.join(QLatin1Char(' ')) + QStringLiteral("\n---\n") + expected.join(QLatin1Char(' '))));
    if (word) {
        // The box and its rules are the table's frame, not pictures.
        QVERIFY(!zipPart(out, "word/document.xml").contains("<w:drawing>"));
    }
}

void TstPdfTextLayer::pagesConvertAsTheyDoAlone()
{
    TestServer server;
    QVERIFY(server.started());
    constexpr int pageCount = 12;
    QList<HandmadePage> pages;
    QStringList alone;
    for (int n = 0; n < pageCount; ++n) {
        pages.append(reportPage(n));
        const auto result = server.post("/convert/pdf-to-word", {{"file", "page.pdf", handmadePdf({pages.last()})}});
        QVERIFY(result);
        QCOMPARE(result->status, 200);
        alone += wordWords(bytes(result->body));
    }
    const QByteArray pdf = handmadePdf(pages);
    const auto result = server.post("/convert/pdf-to-word", {{"file", "report.pdf", pdf}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    const QStringList whole = wordWords(bytes(result->body));
    QCOMPARE(whole, alone);
    // Every page was read from its text layer: recognition cannot find the
    // words that draw nothing.
    for (int n = 0; n < pageCount; ++n)
        QVERIFY2(whole.contains(QStringLiteral("layermark%1").arg(n)), qPrintable(QString::number(n)));
    QCOMPARE(wordsInOrder(layerWords(pdf), whole), layerWords(pdf).size());
}

void TstPdfTextLayer::spacesFromTheGlyphGaps_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("toUser");
    const QByteArray word("/convert/pdf-to-word");
    QTest::newRow("upright") << word << QByteArray("/MediaBox [0 0 612 792]") << QByteArray("1 0 0 1 0 0");
    QTest::newRow("slides") << QByteArray("/convert/pdf-to-powerpoint") << QByteArray("/MediaBox [0 0 612 792]")
                            << QByteArray("1 0 0 1 0 0");
    QTest::newRow("text") << QByteArray("/convert/pdf-to-text") << QByteArray("/MediaBox [0 0 612 792]")
                          << QByteArray("1 0 0 1 0 0");
    QTest::newRow("media box off the origin, cropped")
        << word << QByteArray("/MediaBox [100 200 712 992] /CropBox [130 260 690 950]")
        << QByteArray("1 0 0 1 100 200");
    QTest::newRow("turned a quarter") << word << QByteArray("/MediaBox [0 0 612 792] /Rotate 90")
                                      << QByteArray("0 1 -1 0 612 0");
    QTest::newRow("turned three quarters")
        << word << QByteArray("/MediaBox [0 0 612 792] /Rotate 270") << QByteArray("0 -1 1 0 0 792");
}

void TstPdfTextLayer::spacesFromTheGlyphGaps()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, toUser);
    TestServer server;
    QVERIFY(server.started());
    const auto result = server.post(path.toStdString(), {{"file", "tight.pdf", tightlySetPdf(page, toUser)}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    const QByteArray out = bytes(result->body);
    const QStringList found =
        path.endsWith("word") ? wordWords(out)
        : path.endsWith("text")
            ? wordsOf(QJsonDocument::fromJson(out).object().value(QStringLiteral("text")).toString())
            : slideWords(out);
    const QStringList expected =
        wordsOf(QStringLiteral("Let R as a set of points The subject of Collision tests Each object is kept whole here "
                               "Take R as a set so that f(x) holds if x is D, then "
                               "sizeof (Word) / 8 Contents. . . 7 Mode (XTS-AES)"));
    QCOMPARE(found, expected);
}

QTEST_MAIN(TstPdfTextLayer)
#include "tst_pdf_text_layer.moc"
