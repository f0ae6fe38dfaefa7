// PDF to Word, PowerPoint and Excel on a manual set like the ones users
// bring: a title, numbered section headings in two sizes, bullets from a
// symbol face set apart from their text, a nested list, a code block, a
// boxed table, a running title and a revision line at the top of the pages
// and a page number at their foot. The figures the closing note quotes are printed.

#include "handmade_pdf.h"
#include "office_fixture.h"

#include <QTest>
#include <QXmlStreamReader>

using namespace fixture;

namespace {

const QList<QByteArray> prose{
    "The treatment plant draws raw water from the river intake and passes it through three stages.",
    "Operators check the chlorine dose every four hours and record the readings in the log book.",
    "Sludge from the settling tanks is pumped to the drying beds on the north side of the site.",
    "A standby generator keeps the pumps running when the supply from the grid is interrupted.",
    "Samples for the laboratory are taken at the outlet before the water enters the reservoir.",
};

constexpr double left = 72;

struct Manual {
    QList<HandmadePage> pages;
    int bullets = 0;  // list items set with a bullet or dash
    QStringList code; // the code block's lines
};

double paragraph(HandmadePage &page, double y, int seed, int lines = 3)
{
    for (int i = 0; i < lines; ++i, y -= 14)
        page.text(left, y, 10, prose[(seed + i) % prose.size()]);
    return y - 10;
}

Manual manual()
{
    Manual out;
    constexpr int pageCount = 6;
    for (int n = 0; n < pageCount; ++n) {
        HandmadePage page;
        if (n > 0) {
            page.text(left, 760, 9, "Water Works Operating Manual");
            // A second running line of its own, above the title at the right.
            page.text(440, 772, 8, "Revision 4");
        }
        page.text(300, 40, 9, QByteArray::number(n + 1));
        double y = 720;
        if (n == 0) {
            page.text(left, y, 24, "Water Works Operating Manual", HandmadePage::bold);
            y -= 44;
        }
        page.text(left, y, 16, QByteArray::number(n + 1) + ". Section " + QByteArray::number(n + 1),
                  HandmadePage::bold);
        y = paragraph(page, y - 26, n);
        page.text(left, y, 13, QByteArray::number(n + 1) + ".1 Daily checks", HandmadePage::bold);
        y = paragraph(page, y - 22, n + 1);
        // Bullets from a symbol face, the glyph set apart from its text.
        for (const char *item : {"Inspect the intake screens", "Read the flow meters", "Test the alarm bell"}) {
            page.text(left + 8, y, 10, "\x02").text(left + 26, y, 10, item);
            y -= 14;
            ++out.bullets;
        }
        // A list with a level inside it.
        page.text(left + 8, y, 10, "\x95").text(left + 26, y, 10, "Pumps");
        page.text(left + 30, y - 14, 10, "\x96").text(left + 48, y - 14, 10, "Raw water pump");
        page.text(left + 30, y - 28, 10, "\x96").text(left + 48, y - 28, 10, "Backwash pump");
        out.bullets += 3;
        y = paragraph(page, y - 52, n + 2, 2);
        if (n == 2) {
            // A code block in a monospaced face, lined up like a table.
            for (const char *line : {"valve open   --line 3", "pump  start  --rate 40", "log   write  --all"}) {
                page.text(left + 10, y, 9, line, HandmadePage::mono);
                y -= 12;
                out.code.append(QString::fromLatin1(line));
            }
            y -= 14;
        }
        if (n == 3) {
            // A boxed table.
            const QList<QList<QByteArray>> rows{
                {"Tank", "Volume", "Checked"}, {"North", "1200", "Monday"}, {"South", "900", "Tuesday"}};
            const double top = y + 8;
            page.rectangle(left - 4, top - 20 * rows.size(), 400, 20 * rows.size());
            for (qsizetype r = 0; r < rows.size(); ++r) {
                for (qsizetype c = 0; c < rows[r].size(); ++c)
                    page.text(left + 130 * c, top - 20 * r - 14, 10, rows[r][c]);
            }
            y = top - 20 * rows.size() - 20;
        }
        paragraph(page, y, n + 3);
        out.pages.append(page);
    }
    return out;
}

struct WordParagraph {
    QString style;
    QString font; // the first run's family
    bool list = false;
    int level = 0;
    QString text;
};

// The body's paragraphs outside tables; `tables` counts the tables and
// `words` gets every word, in tables too, in document order.
QList<WordParagraph> wordParagraphs(const QByteArray &documentXml, int *tables, QStringList *words)
{
    QList<WordParagraph> out;
    QXmlStreamReader xml(documentXml);
    WordParagraph current;
    int depth = 0;
    *tables = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.qualifiedName();
        if (xml.isStartElement()) {
            if (name == QLatin1String("w:tbl") && depth++ == 0)
                ++*tables;
            else if (name == QLatin1String("w:p"))
                current = {};
            else if (name == QLatin1String("w:pStyle"))
                current.style = xml.attributes().value(QLatin1String("w:val")).toString();
            else if (name == QLatin1String("w:rFonts") && current.font.isEmpty())
                current.font = xml.attributes().value(QLatin1String("w:ascii")).toString();
            else if (name == QLatin1String("w:numPr"))
                current.list = true;
            else if (name == QLatin1String("w:ilvl"))
                current.level = xml.attributes().value(QLatin1String("w:val")).toInt();
            else if (name == QLatin1String("w:t"))
                current.text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (name == QLatin1String("w:tbl"))
                --depth;
            else if (name == QLatin1String("w:p")) {
                *words += wordsOf(current.text);
                if (depth == 0 && !current.text.trimmed().isEmpty())
                    out.append(current);
            }
        }
    }
    return out;
}

bool glyphOnly(const QString &text)
{
    const QString t = text.trimmed();
    return t.size() == 1 && !t.at(0).isLetterOrNumber();
}

} // namespace

class TstManualFidelity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wordKeepsListsHeadingsAndRunningText();
    void slidesAndSheetsHoldNoBareBullets();
    void cleanupTestCase();

private:
    std::unique_ptr<TestServer> m_server;
    Manual m_manual;
    QByteArray m_pdf;
};

void TstManualFidelity::initTestCase()
{
    m_server = std::make_unique<TestServer>();
    QVERIFY(m_server->started());
    m_manual = manual();
    m_pdf = handmadePdf(m_manual.pages);
}

void TstManualFidelity::cleanupTestCase()
{
    m_server->stop();
    m_server.reset();
}

void TstManualFidelity::wordKeepsListsHeadingsAndRunningText()
{
    const auto result = m_server->post("/convert/pdf-to-word", {{"file", "manual.pdf", m_pdf}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    const QByteArray docx = bytes(result->body);
    int tables = 0;
    QStringList found;
    const QList<WordParagraph> paragraphs = wordParagraphs(zipPart(docx, "word/document.xml"), &tables, &found);

    // Every word of the body in order: the text layer's words without the
    // running title, the page numbers and the symbol glyphs.
    QString layer = pdfText(m_pdf);
    layer.remove(QStringLiteral("Water Works Operating Manual"));
    layer.remove(QStringLiteral("Revision"));
    layer.remove(QRegularExpression(QStringLiteral("[\\x{F0B7}\\x{2022}\\x{2013}]")));
    QStringList expected = QStringList{QStringLiteral("Water"), QStringLiteral("Works"), QStringLiteral("Operating"),
                                       QStringLiteral("Manual")}
                           + wordsOf(layer);
    // Numbers aside (page numbers), and the code's words: the text layer
    // reads its lined-up columns one after the other, the code is checked
    // line by line below.
    QStringList codeWords;
    for (const QString &line : m_manual.code)
        codeWords += wordsOf(line);
    const auto skipped = [&codeWords](const QString &word) {
        bool number = false;
        word.toInt(&number);
        return number || codeWords.contains(word);
    };
    expected.removeIf(skipped);
    found.removeIf(skipped);
    const qsizetype inOrder = wordsInOrder(expected, found);

    int lists = 0, glyphs = 0, nested = 0;
    QMap<QString, QStringList> headings;
    for (const WordParagraph &paragraph : paragraphs) {
        lists += paragraph.list;
        nested += paragraph.list && paragraph.level == 1;
        glyphs += glyphOnly(paragraph.text);
        if (paragraph.style == QStringLiteral("Title") || paragraph.style.startsWith(QStringLiteral("Heading")))
            headings[paragraph.style].append(paragraph.text);
    }
    const QByteArray header = zipPart(docx, "word/header1.xml");
    const QByteArray footer = zipPart(docx, "word/footer1.xml");
    qInfo("words in order %lld of %lld; list paragraphs %d of %d (%d nested); glyph-only paragraphs %d; tables %d; "
          "Title %lld, Heading1 %lld, Heading2 %lld; header %s, footer page field %s",
          qlonglong(inOrder), qlonglong(expected.size()), lists, m_manual.bullets, nested, glyphs, tables,
          qlonglong(headings.value(QStringLiteral("Title")).size()),
          qlonglong(headings.value(QStringLiteral("Heading1")).size()),
          qlonglong(headings.value(QStringLiteral("Heading2")).size()),
          header.contains("Water Works Operating Manual") ? "found" : "missing",
          footer.contains("PAGE") ? "found" : "missing");

    QCOMPARE(inOrder, expected.size());
    QCOMPARE(glyphs, 0);
    QCOMPARE(lists, m_manual.bullets);
    QCOMPARE(nested, 2 * int(m_manual.pages.size()));
    QCOMPARE(headings.value(QStringLiteral("Title")), QStringList{QStringLiteral("Water Works Operating Manual")});
    QCOMPARE(headings.value(QStringLiteral("Heading1")).size(), m_manual.pages.size());
    QCOMPARE(headings.value(QStringLiteral("Heading1")).front(), QStringLiteral("1. Section 1"));
    QCOMPARE(headings.value(QStringLiteral("Heading2")).size(), m_manual.pages.size());
    QCOMPARE(headings.value(QStringLiteral("Heading2")).front(), QStringLiteral("1.1 Daily checks"));
    // The running title and the page numbers are not in the body.
    for (const WordParagraph &paragraph : paragraphs)
        QVERIFY2(paragraph.style == QStringLiteral("Title") || !paragraph.text.contains(QStringLiteral("Water Works")),
                 qPrintable(paragraph.text));
    // Both running lines are in the header, the upper one first.
    QVERIFY(header.contains("Water Works Operating Manual"));
    QVERIFY(header.indexOf("Revision 4") >= 0);
    QVERIFY(header.indexOf("Revision 4") < header.indexOf("Water Works"));
    for (const WordParagraph &paragraph : paragraphs)
        QVERIFY2(!paragraph.text.contains(QStringLiteral("Revision")), qPrintable(paragraph.text));
    QVERIFY(footer.contains("w:instr=\" PAGE \""));
    QVERIFY(footer.contains("w:val=\"center\""));
    // The boxed table is the only table: the code block stays text, a line
    // to a paragraph in a monospaced family; the prose keeps a sans-serif.
    QCOMPARE(tables, 1);
    QStringList code;
    for (const WordParagraph &paragraph : paragraphs) {
        if (paragraph.text.contains(QStringLiteral("--"))) {
            // A line to a paragraph, its columns spaced as they were.
            code.append(paragraph.text);
            QVERIFY2(paragraph.font.contains(QStringLiteral("Mono")), qPrintable(paragraph.font));
        } else if (paragraph.style.isEmpty() && !paragraph.list) {
            QVERIFY2(paragraph.font.contains(QStringLiteral("Sans")), qPrintable(paragraph.text + paragraph.font));
        }
    }
    QCOMPARE(code, m_manual.code);
}

void TstManualFidelity::slidesAndSheetsHoldNoBareBullets()
{
    const auto slides = m_server->post("/convert/pdf-to-powerpoint", {{"file", "manual.pdf", m_pdf}});
    QVERIFY(slides);
    QCOMPARE(slides->status, 200);
    const QByteArray pptx = bytes(slides->body);
    int bulletBoxes = 0;
    for (int n = 1; n <= m_manual.pages.size(); ++n) {
        const QByteArray slide = zipPart(pptx, QStringLiteral("ppt/slides/slide%1.xml").arg(n).toLatin1().constData());
        bulletBoxes += int(slide.count("<a:buChar"));
        // No text holds a symbol face's private glyph, which shows as a box.
        QVERIFY2(!QString::fromUtf8(slide).contains(QChar(0xF0B7)), qPrintable(QString::number(n)));
    }
    QCOMPARE(bulletBoxes, m_manual.bullets);

    const auto sheets = m_server->post("/convert/pdf-to-excel", {{"file", "manual.pdf", m_pdf}});
    QVERIFY(sheets);
    QCOMPARE(sheets->status, 200);
    const QByteArray xlsx = bytes(sheets->body);
    for (int n = 1; n <= m_manual.pages.size(); ++n) {
        const QString sheet =
            QString::fromUtf8(zipPart(xlsx, QStringLiteral("xl/worksheets/sheet%1.xml").arg(n).toLatin1().constData()));
        QVERIFY(sheet.contains(QStringLiteral("Inspect the intake screens")));
        for (const QChar glyph : {QChar(0xF0B7), QChar(0x2022), QChar(0x2013)})
            QVERIFY2(!sheet.contains(glyph), qPrintable(QString::number(n)));
    }
}

QTEST_MAIN(TstManualFidelity)
#include "tst_manual_fidelity.moc"
