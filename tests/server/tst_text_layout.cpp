// Page text into table rows and paragraphs, from word boxes alone.

#include "server/layout/text_layout.h"

#include <QTest>

namespace {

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
    for (const QList<LayoutWord> &words : blocks)
        page.blocks.append(LayoutBlock{{LayoutLine{words}}});
    return page;
}

} // namespace

class TstTextLayout : public QObject
{
    Q_OBJECT

private slots:
    void tableRows_data();
    void tableRows();
    void blockTextJoinsHyphenatedLines();
};

void TstTextLayout::tableRows_data()
{
    QTest::addColumn<LayoutPage>("page");
    QTest::addColumn<QList<QStringList>>("rows");

    QTest::newRow("columns from separate blocks")
        << pageOf({{word("Name", 50, 100), word("Alice", 50, 120)}, {word("Age", 200, 100), word("31", 200, 120)}})
        << QList<QStringList>{{"Name", "Age"}, {"Alice", "31"}};
    QTest::newRow("close words form one cell")
        << pageOf({{word("New", 50, 100), word("York", 78, 100), word("8", 200, 100)}})
        << QList<QStringList>{{"New York", "8"}};
    QTest::newRow("missing middle cell stays empty") << pageOf(
        {{word("a", 50, 100), word("b", 150, 100), word("c", 250, 100)}, {word("d", 50, 130), word("f", 250, 130)}})
                                                     << QList<QStringList>{{"a", "b", "c"}, {"d", "", "f"}};
    QTest::newRow("uneven baselines share a row")
        << pageOf({{word("left", 50, 100)}, {word("right", 200, 103)}}) << QList<QStringList>{{"left", "right"}};
    QTest::newRow("cells never share a column")
        << pageOf({{word("x", 50, 100), word("y", 67, 100)}, {word("p", 50, 130), word("q", 200, 130)}})
        << QList<QStringList>{{"x", "y"}, {"p", "q"}};
    QTest::newRow("empty page") << pageOf({}) << QList<QStringList>{};
}

void TstTextLayout::tableRows()
{
    QFETCH(LayoutPage, page);
    QFETCH(QList<QStringList>, rows);
    QCOMPARE(::tableRows(page), rows);
}

void TstTextLayout::blockTextJoinsHyphenatedLines()
{
    const LayoutBlock block{{LayoutLine{{word("An", 0, 0), word("exam-", 20, 0)}},
                             LayoutLine{{word("ple", 0, 14), word("of", 30, 14)}}, LayoutLine{{word("well-", 0, 28)}},
                             LayoutLine{{word("Known", 0, 42)}}}};
    QCOMPARE(block.text(), QStringLiteral("An example of well- Known"));
    LayoutPage page = pageOf({{word("one", 0, 0)}, {word("two", 0, 40)}});
    QCOMPARE(page.plainText(), QStringLiteral("one\n\ntwo"));
    QVERIFY(page.hasText());
    QVERIFY(!pageOf({}).hasText());
}

QTEST_GUILESS_MAIN(TstTextLayout)
#include "tst_text_layout.moc"
