// Page text into table rows and paragraphs, from word boxes alone.

#include "server/layout/page_paragraphs.h"
#include "server/layout/text_layout.h"

#include <QTest>

namespace {

// Boxes are 7 units wide per character, so the gaps in the table cases follow from the left edges:
// "New" at 50 ends at 71, 7 short of "York" at 78. Only text and box are given; the remaining
// LayoutWord fields keep their defaults.
LayoutWord word(const QString &text, double left, double top, double height = 12)
{
    return {text, QRectF(left, top, 7.0 * text.size(), height)};
}

// One block per list of words, one line each: columns of a table often come
// out of the layout analysis as separate blocks.
LayoutPage pageOf(const QList<QList<LayoutWord>> &blocks)
{
    LayoutPage page;
    page.size = QSizeF(595, 842);
    // All words of a list go into one line even when their tops differ, as "Name" at 100 and
    // "Alice" at 120 do. Rows can therefore be found only from the boxes, not from the line
    // grouping. An empty outer list gives a page without blocks.
    for (const QList<LayoutWord> &words : blocks)
        page.blocks.append(LayoutBlock{{LayoutLine{words}}});
    return page;
}

// A line of text set at `size` points from (left, top), one block per line
// as a text layer often gives them; words about half an em wide per letter.
struct TextLine {
    QString text;
    double left;
    double top;
    double size = 11;
    bool bold = false;
};

LayoutPage typeset(const QList<TextLine> &lines)
{
    LayoutPage page;
    page.size = QSizeF(595, 842);
    for (const TextLine &line : lines) {
        LayoutLine out;
        double x = line.left;
        // Skipping empty parts keeps a doubled space from producing an empty word and from
        // widening the gap.
        for (const QString &text : line.text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const double width = text.size() * line.size * 0.5;
            // The box is 1.3 times the font size high, so 11 pt lines set 14.3 apart touch exactly
            // without overlapping.
            out.words.append({text, QRectF(x, line.top, width, line.size * 1.3), line.size, line.bold, false});
            // The gap is 0.3 of the size, 3.3 pt at 11 pt. The hand-placed columns in the table
            // case rely on this figure.
            x += width + line.size * 0.3;
        }
        // Blocks keep the order of the input list, so the caller decides the reading order.
        page.blocks.append(LayoutBlock{{out}});
    }
    return page;
}

// Paragraphs as "kind: text", tables as "table: a|b / c|d".
QStringList described(const QList<PageParagraph> &paragraphs)
{
    QStringList out;
    for (const PageParagraph &p : paragraphs) {
        // Alignment, indent and list level are left out of the description, so comparisons made
        // through it cannot notice a change in them; the last two tests read those fields
        // directly.
        switch (p.kind) {
        case PageParagraph::Kind::body:
            out.append(QStringLiteral("body: ") + p.text());
            break;
        case PageParagraph::Kind::heading:
            out.append(QStringLiteral("h%1: ").arg(p.headingLevel) + p.text());
            break;
        case PageParagraph::Kind::listItem:
            // A numbered item shows its stored number, which lets a test tell a list that begins
            // at 3 from one counted from 1.
            out.append((p.numbered ? QStringLiteral("%1. ").arg(p.number) : QStringLiteral("* ")) + p.text());
            break;
        case PageParagraph::Kind::table: {
            QStringList rows;
            for (const QStringList &row : p.rows)
                rows.append(row.join(QLatin1Char('|')));
            // An empty cell shows as two adjoining bars, so a lost column cannot pass for an empty
            // one.
            out.append(QStringLiteral("table: ") + rows.join(QLatin1String(" / ")));
            break;
        }
        }
    }
    return out;
}

// Body lines fill the column from 72 to about 520, 14.3 pt apart.
const QString full =
    QStringLiteral("aaaaaaa bbbbbbb ccccccc ddddddd eeeeeee fffffff ggggggg hhhhhhh iiiiiii jjjjjjj kkkk");

} // namespace

class TstTextLayout : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test, except that a slot ending in _data supplies the
    // rows for the slot it is named after. Renaming one of a pair without the other breaks the
    // link.
    void tableRows_data();
    void tableRows();
    void blockTextJoinsHyphenatedLines();
    void paragraphs_data();
    void paragraphs();
    void paragraphRunsOnToNextPage();
    void levelsFollowTheDocument();
    void alignmentAndIndentsAgainstTheColumn();
};

void TstTextLayout::tableRows_data()
{
    // The column names and types must match the QFETCH calls in the test, since they are looked up
    // by name at run time.
    QTest::addColumn<LayoutPage>("page");
    QTest::addColumn<QList<QStringList>>("rows");

    QTest::newRow("columns from separate blocks")
        << pageOf({{word("Name", 50, 100), word("Alice", 50, 120)}, {word("Age", 200, 100), word("31", 200, 120)}})
        << QList<QStringList>{{"Name", "Age"}, {"Alice", "31"}};
    // The gap of 7 between "New" and "York" must stay inside a cell, while the jump from 106 to
    // 200 must split.
    QTest::newRow("close words form one cell")
        << pageOf({{word("New", 50, 100), word("York", 78, 100), word("8", 200, 100)}})
        << QList<QStringList>{{"New York", "8"}};
    // "f" lines up with "c" at 250, so it belongs in the third column. Simply appending cells
    // would put it in the second.
    QTest::newRow("missing middle cell stays empty") << pageOf(
        {{word("a", 50, 100), word("b", 150, 100), word("c", 250, 100)}, {word("d", 50, 130), word("f", 250, 130)}})
                                                     << QList<QStringList>{{"a", "b", "c"}, {"d", "", "f"}};
    // The tops differ by 3 in boxes 12 high, so they still overlap by 9 and count as one row.
    QTest::newRow("uneven baselines share a row")
        << pageOf({{word("left", 50, 100)}, {word("right", 200, 103)}}) << QList<QStringList>{{"left", "right"}};
    // "x" ends at 57 and "y" starts at 67, a gap of 10 that must split where 7 did not. "y" also
    // lies far nearer to the first column than to "q" at 200, yet must take the second because "x"
    // holds the first.
    QTest::newRow("cells never share a column")
        << pageOf({{word("x", 50, 100), word("y", 67, 100)}, {word("p", 50, 130), word("q", 200, 130)}})
        << QList<QStringList>{{"x", "y"}, {"p", "q"}};
    // One marker is the ordinary bullet and the other a private-use character; both must vanish
    // without leaving an empty leading column.
    QTest::newRow("bullets are no cells")
        << pageOf({{word("\u2022", 50, 100), word("Valves", 62, 100), word("12", 200, 100)},
                   {word("\uF0B7", 50, 130), word("Pumps", 62, 130), word("4", 200, 130)}})
        << QList<QStringList>{{"Valves", "12"}, {"Pumps", "4"}};
    QTest::newRow("a table's left rule is no column")
        << pageOf({{word("|", 20, 100), word("Tank", 50, 100), word("900", 200, 100)},
                   {word("|", 20, 130), word("Pond", 50, 130), word("40", 200, 130)}})
        << QList<QStringList>{{"Tank", "900"}, {"Pond", "40"}};
    // No words must give no rows at all, rather than one empty row.
    QTest::newRow("empty page") << pageOf({}) << QList<QStringList>{};
}

void TstTextLayout::tableRows()
{
    QFETCH(LayoutPage, page);
    QFETCH(QList<QStringList>, rows);
    // The leading colons are needed: inside the class the plain name finds this slot, which takes
    // no arguments, and hides the free function.
    QCOMPARE(::tableRows(page), rows);
}

void TstTextLayout::blockTextJoinsHyphenatedLines()
{
    // The hyphen goes when the next line continues in lower case, "exam-" and "ple" giving
    // "example". Before the capital of "Known" it stays and the lines join with a space.
    const LayoutBlock block{{LayoutLine{{word("An", 0, 0), word("exam-", 20, 0)}},
                             LayoutLine{{word("ple", 0, 14), word("of", 30, 14)}}, LayoutLine{{word("well-", 0, 28)}},
                             LayoutLine{{word("Known", 0, 42)}}}};
    QCOMPARE(block.text(), QStringLiteral("An example of well- Known"));
    // Separate blocks are parted by a blank line, unlike the lines within a block, which join with
    // a space.
    LayoutPage page = pageOf({{word("one", 0, 0)}, {word("two", 0, 40)}});
    QCOMPARE(page.plainText(), QStringLiteral("one\n\ntwo"));
    QVERIFY(page.hasText());
    QVERIFY(!pageOf({}).hasText());
}

void TstTextLayout::paragraphs_data()
{
    QTest::addColumn<QList<TextLine>>("lines");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("lines of a paragraph join, a hyphenated word too")
        << QList<TextLine>{{full, 72, 100},
                           {QStringLiteral("one exam-"), 72, 114.3},
                           {QStringLiteral("ple end."), 72, 128.6}}
        << QStringList{QStringLiteral("body: ") + full + QStringLiteral(" one example end.")};
    // The step from 114.3 to 140 is 25.7, against 14.3 between lines of the same paragraph.
    QTest::newRow("a wider gap starts a paragraph")
        << QList<TextLine>{{full, 72, 100},
                           {QStringLiteral("first ends."), 72, 114.3},
                           {full, 72, 140},
                           {QStringLiteral("second"), 72, 154.3}}
        << QStringList{QStringLiteral("body: ") + full + QStringLiteral(" first ends."),
                       QStringLiteral("body: ") + full + QStringLiteral(" second")};
    // The line spacing is even throughout, so only the 18 pt step from 72 to 90 can mark the
    // second paragraph. The first line is filled out nearly to the right edge, so that it does not
    // look like a short closing line.
    QTest::newRow("an indented first line starts a paragraph")
        << QList<TextLine>{{QStringLiteral("Opening words") + full.mid(20), 90, 100},
                           {full, 72, 114.3},
                           {QStringLiteral("Next one"), 90, 128.6},
                           {full, 72, 142.9}}
        << QStringList{QStringLiteral("body: Opening words") + full.mid(20) + QLatin1Char(' ') + full,
                       QStringLiteral("body: Next one ") + full};
    // The body size is 11, so the third heading stands out by weight alone. It also sits one
    // normal line step above the text and must still not merge with it.
    QTest::newRow("larger or bold short lines are headings")
        << QList<TextLine>{{QStringLiteral("Big title"), 72, 60, 20, true},
                           {QStringLiteral("Section"), 72, 90, 15, true},
                           {QStringLiteral("Bold label"), 72, 110, 11, true},
                           {full, 72, 124.3},
                           {full, 72, 138.6}}
        << QStringList{QStringLiteral("h1: Big title"), QStringLiteral("h2: Section"), QStringLiteral("h3: Bold label"),
                       QStringLiteral("body: ") + full + QLatin1Char(' ') + full};
    // The wrapped line starts at 92, right of the bullet at 80, and joins the item above. The
    // numbers 3 and 4 must come from the text itself.
    QTest::newRow("bullets and numbers are list items, wrapped lines kept with them")
        << QList<TextLine>{{QStringLiteral("\u2022 first item that wraps"), 80, 100},
                           {QStringLiteral("onto a second line"), 92, 114.3},
                           {QStringLiteral("\u2022 second"), 80, 128.6},
                           {QStringLiteral("3. third"), 80, 142.9},
                           {QStringLiteral("4. fourth"), 80, 157.2}}
        << QStringList{QStringLiteral("* first item that wraps onto a second line"), QStringLiteral("* second"),
                       QStringLiteral("3. third"), QStringLiteral("4. fourth")};
    // Marker and text share a top but arrive as separate blocks, so they must be paired by
    // position.
    QTest::newRow("a bullet on a line of its own goes with the text beside it")
        << QList<TextLine>{{QStringLiteral("\uF0B7"), 80, 100},
                           {QStringLiteral("first item"), 98, 100},
                           {QStringLiteral("\u2022"), 80, 114.3},
                           {QStringLiteral("second item"), 98, 114.3}}
        << QStringList{QStringLiteral("* first item"), QStringLiteral("* second item")};
    // These begin like the list items "3. third" and "4. fourth" but are bold, and the number
    // stays in the heading text. Size 15 gives h2 here even with no larger heading on the page.
    QTest::newRow("numbered headings stay headings")
        << QList<TextLine>{{QStringLiteral("1. Introduction"), 72, 60, 15, true},
                           {full, 72, 90},
                           {QStringLiteral("2. Methods"), 72, 130, 11, true},
                           {full, 72, 150}}
        << QStringList{QStringLiteral("h2: 1. Introduction"), QStringLiteral("body: ") + full,
                       QStringLiteral("h3: 2. Methods"), QStringLiteral("body: ") + full};
    // "Dredging" is 44 wide from 72 and ends at 116; adding 3.3 puts "48200" at 119.3, and its
    // 27.5 plus 3.3 puts "2023" at 150.1. Both match the columns above exactly, so changing a
    // word's length or the gap in typeset() breaks the case.
    QTest::newRow("aligned columns are a table, prose after it is not")
        // The last row is one line whose narrow gaps only the columns above explain.
        << QList<TextLine>{{QStringLiteral("Work"), 72, 100},
                           {QStringLiteral("Cost"), 119.3, 100},
                           {QStringLiteral("Year"), 150.1, 100},
                           {QStringLiteral("Gates"), 72, 118},
                           {QStringLiteral("31750"), 119.3, 118},
                           {QStringLiteral("2024"), 150.1, 118},
                           {QStringLiteral("Dredging 48200 2023"), 72, 136},
                           {full, 72, 170}}
        << QStringList{QStringLiteral("table: Work|Cost|Year / Gates|31750|2024 / Dredging|48200|2023"),
                       QStringLiteral("body: ") + full};
    // Each piece is five whole words, 205.7 wide, so the left column ends at 277.7 and the right
    // starts at 320. Rows line up across that gutter just as table cells would.
    QTest::newRow("two columns of prose are no table")
        << QList<TextLine>{{full.left(39), 72, 100},
                           {full.left(39), 320, 100},
                           {full.left(39), 72, 114.3},
                           {full.left(39), 320, 114.3}}
        << QStringList{QStringLiteral("body: ") + full.left(39) + QLatin1Char(' ') + full.left(39),
                       QStringLiteral("body: ") + full.left(39) + QLatin1Char(' ') + full.left(39)};
}

void TstTextLayout::paragraphs()
{
    QFETCH(QList<TextLine>, lines);
    QFETCH(QStringList, expected);
    // The case lists its lines row by row, so they need regrouping. A stable sort keeps the
    // top-to-bottom order within each column, which the joining of lines depends on.
    QList<TextLine> ordered = lines;
    // Reading order: a two-column page reads the left column first.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TextLine &a, const TextLine &b) { return (a.left >= 300) < (b.left >= 300); });
    const LayoutPage page = typeset(ordered);
    QCOMPARE(described(pageParagraphs(page, bodyFontSize({page}))), expected);
}

void TstTextLayout::paragraphRunsOnToNextPage()
{
    // The first page stops without a full stop and the second goes on in lower case, so the text
    // must join across the break. The third page ends with a full stop and the fourth opens with a
    // capital, so those stay apart.
    const std::vector<LayoutPage> pages{
        typeset({{full, 72, 700}, {full + QStringLiteral(" runs"), 72, 714.3}}),
        typeset({{QStringLiteral("on here."), 72, 72}, {QStringLiteral("Heading"), 72, 100, 16, true}}),
        typeset({{QStringLiteral("Ends here."), 72, 72}}), typeset({{QStringLiteral("New start"), 72, 72}})};
    const QList<QList<PageParagraph>> paragraphs = documentParagraphs(pages);
    // There is still one list per page after text has moved between pages, so indices keep
    // matching page numbers. The continued text belongs to the page where its paragraph began.
    QCOMPARE(paragraphs.size(), 4);
    QCOMPARE(described(paragraphs[0]),
             QStringList{QStringLiteral("body: ") + full + QLatin1Char(' ') + full + QStringLiteral(" runs on here.")});
    // The document's only heading size is its first level.
    QCOMPARE(described(paragraphs[1]), QStringList{QStringLiteral("h1: Heading")});
    QCOMPARE(paragraphs[3].size(), 1); // after a sentence's end a capital starts afresh
}

void TstTextLayout::levelsFollowTheDocument()
{
    // A title, headings in two sizes (the larger not the first), and a list
    // nested by its indent.
    const std::vector<LayoutPage> pages{typeset({{QStringLiteral("Operating Manual"), 72, 60, 24, true},
                                                 {QStringLiteral("1.1 Valves"), 72, 100, 13, true},
                                                 {full, 72, 130},
                                                 {QStringLiteral("\u2022 outer item"), 80, 160},
                                                 {QStringLiteral("\u25E6 inner item"), 100, 174.3},
                                                 {QStringLiteral("\u2022 outer again"), 80, 188.6}}),
                                        typeset({{QStringLiteral("2 Pumps"), 72, 60, 17, true}, {full, 72, 90}})};
    const QList<QList<PageParagraph>> paragraphs = documentParagraphs(pages);
    QList<int> headings;
    QList<int> items;
    for (const QList<PageParagraph> &page : paragraphs) {
        for (const PageParagraph &paragraph : page) {
            if (paragraph.kind == PageParagraph::Kind::heading)
                headings.append(paragraph.headingLevel);
            if (paragraph.kind == PageParagraph::Kind::listItem)
                items.append(paragraph.listLevel);
        }
    }
    // The sizes in reading order are 24, 13 and 17. The title gets level 0, and 17 outranks 13
    // although it comes a page later, so levels cannot be settled page by page.
    QCOMPARE(headings, (QList<int>{0, 2, 1}));
    // The left edges are 80, 100 and 80; coming back to 80 must return to the outer level.
    QCOMPARE(items, (QList<int>{0, 1, 0}));
}

void TstTextLayout::alignmentAndIndentsAgainstTheColumn()
{
    // The width typeset() gives a line, so that lines can be placed on the column.
    const auto width = [](const QString &text, double size = 11) {
        const QStringList words = text.split(QLatin1Char(' '));
        // Characters less the spaces count as letters, which assumes single spaces. Both factors
        // must stay equal to those in typeset(), or the lines below miss their places.
        return double(text.size() - words.size() + 1) * size * 0.5 + double(words.size() - 1) * size * 0.3;
    };
    // 74 letters at 5.5 and ten gaps at 3.3 make 440, so the column runs from 72 to 512.
    const double right = 72 + width(full);
    const QString centred = QStringLiteral("A centred line");
    const QString flush = QStringLiteral("Signed at the works");
    const QString quoted = QStringLiteral("An indented note");
    // The full lines define the column the others are measured against. The centred line starts at
    // 255.7 and the flush one at 414.1, ending at 512. The two quoted lines, 14.3 apart, form one
    // paragraph, so seven lines give five results.
    const LayoutPage page = typeset({{full, 72, 100},
                                     {full, 72, 114.3},
                                     {centred, (72 + right - width(centred)) / 2, 140},
                                     {flush, right - width(flush), 166},
                                     {quoted, 72 + 40, 192},
                                     {quoted, 72 + 40, 206.3},
                                     {full, 72, 232}});
    QList<std::pair<PageParagraph::Align, int>> found;
    // Rounding keeps floating-point noise in the computed edges out of the exact comparison.
    for (const PageParagraph &paragraph : pageParagraphs(page, 11))
        found.append({paragraph.align, qRound(paragraph.leftIndent)});
    using A = PageParagraph::Align;
    // Centred and right-aligned lines report no indent although they start far from 72; only the
    // quoted paragraph, at 112, has its 40.
    QCOMPARE(found,
             (QList<std::pair<A, int>>{{A::left, 0}, {A::centre, 0}, {A::right, 0}, {A::left, 40}, {A::left, 0}}));
}

// The guiless main creates only a core application, so the test runs without a display. The moc
// include after it is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstTextLayout)
#include "tst_text_layout.moc"
