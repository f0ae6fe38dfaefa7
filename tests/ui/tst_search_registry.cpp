/*
 * Pins the table of searchable items and the scores and order that a query gives. The search rows
 * compare title and score together, with the score asked for again through score(), so both the
 * ranking and the numbers behind it are held. Changing the table, its keywords or the scoring
 * means updating the expected values here.
 */
#include "data/search_registry.h"

#include <QtTest>

class TstSearchRegistry : public QObject
{
    Q_OBJECT

private slots:
    void fixedList()
    {
        const QVector<SearchItem> &items = SearchRegistry::items();
        // The size and the positions below are fixed, so an item added or moved in the table shows
        // up here.
        QCOMPARE(items.size(), 37);
        // The same address twice: items() hands out one lasting list and not a fresh copy per
        // call.
        QCOMPARE(&items, &SearchRegistry::items());
        QCOMPARE(items.at(3).routeName, QStringLiteral("contact-us"));
        QVERIFY(!items.at(3).iconAsset.has_value());
        QCOMPARE(items.at(30).id, QStringLiteral("sign_pdf"));
        QCOMPARE(items.at(30).iconAsset.value_or(QString()), QStringLiteral("assets/icons/sign_icon.png"));
        // An empty keyword would match every token; one in upper case or padded, none.
        for (const SearchItem &item : items) {
            for (const QString &keyword : item.keywords)
                QVERIFY2(!keyword.isEmpty() && keyword == keyword.toLower().trimmed(), qPrintable(item.title));
        }
    }

    // Each row: the query, then "title=score" for every result, best first.
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("word") << "word"
                              << QStringList{"Word to PDF=130", "Word to JPG=130", "Word to PNG=130", "PDF to Word=110",
                                             "Image to Word=110"};
        // Every tool carries its group's name "Edit & Organize"; a word of it finds the whole group.
        const QStringList wholeGroup{"Edit PDF=10",     "Crop PDF=10",    "Sign PDF=10",
                                     "Rotate PDF=10",   "Merge PDF=10",   "Split PDF=10",
                                     "Compress PDF=10", "Protect PDF=10", "Unlock PDF=10"};
        // All nine results score 10, so this row also fixes the order among equal scores.
        QTest::newRow("group name") << "organize" << wholeGroup;
        QTest::newRow("sign") << "sign" << QStringList{"Sign PDF=190"};
        QTest::newRow("ocr") << "ocr"
                             << QStringList{"OCR PDF=130", "PDF to Text=20", "Image to Word=20", "Image to Text=20"};
        QTest::newRow("tools") << "tools" << QStringList{"Explore All Tools=130"};
        // Two characters find nothing, although "pd" is part of many titles.
        QTest::newRow("too short") << "pd" << QStringList{};
        QTest::newRow("nothing matches") << "xyz" << QStringList{};
        QTest::newRow("upper case") << "SIGN" << QStringList{"Sign PDF=190"};
        QTest::newRow("password") << "password" << QStringList{"Protect PDF=20", "Unlock PDF=20"};
        QTest::newRow("compress") << "compress" << QStringList{"Compress PDF=130"};
        QTest::newRow("two tokens") << "pdf word" << QStringList{"Word to PDF=110", "PDF to Word=110"};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        QStringList actual;
        // A result becomes text such as "Sign PDF=190", so a failed comparison shows title and
        // score at once.
        for (const SearchItem &item : SearchRegistry::search(query))
            actual << QStringLiteral("%1=%2").arg(item.title).arg(SearchRegistry::score(item, query));
        if (QTest::currentDataTag() == QByteArray("two tokens"))
            actual = actual.mid(0, expected.size()); // only the head of this long list is pinned
        QCOMPARE(actual, expected);
    }

    void blankQueryListsEverythingInTableOrder()
    {
        // Three spaces count as no query at all, not as one that is too short.
        const QVector<SearchItem> results = SearchRegistry::search(QStringLiteral("   "));
        QCOMPARE(results, SearchRegistry::items());
        // Every item gets the same score for a blank query, so the scores give no reason to leave
        // table order.
        for (const SearchItem &item : results)
            QCOMPARE(SearchRegistry::score(item, QStringLiteral("   ")), 80);
    }

    void leadingSpaceIsTrimmedAfterTheLengthTest()
    {
        QCOMPARE(SearchRegistry::search(QStringLiteral(" PDF")), SearchRegistry::search(QStringLiteral("pdf")));
        // " pd" passes the length test with its space and is then trimmed to "pd", which typed
        // alone finds nothing.
        QVERIFY(SearchRegistry::search(QStringLiteral(" pd")).size() > 0); // 3 characters as typed
    }
};

// The registry is plain data, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstSearchRegistry)
#include "tst_search_registry.moc"
