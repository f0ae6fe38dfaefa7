/*
 * Checks the filters of the blog and of the all-tools page, which combine a fixed category with a
 * typed query. Data rows give both parts, and the tests reduce the filtered result to short text
 * before comparing it. An item has to satisfy category and query together, and an empty query
 * leaves the category alone to decide. The posts and tools are the site's real content, so
 * changing a title, a tag or a label can change the expected rows.
 */
#include "data/content_filters.h"

#include <QtTest>

// Both enums are stored as cells of the data tables, which requires them to be known as meta
// types.
Q_DECLARE_METATYPE(BlogTypeFilter)
Q_DECLARE_METATYPE(ToolsCategoryFilter)

namespace {

// Keeps the text before the first line break, since a title may be set over several lines and its
// first one is enough to recognise the post.
QStringList titles(const QList<ArticleCardInfo> &posts)
{
    QStringList out;
    for (const ArticleCardInfo &p : posts)
        out << p.title.section(QLatin1Char('\n'), 0, 0);
    return out;
}

// "block: label, label | block: …" for a compact comparison of what a page shows.
QString describe(const QList<ToolBlock> &blocks)
{
    // Blocks and entries keep their order, so the resulting text also pins the sequence on the
    // page. No blocks at all give an empty string.
    QStringList parts;
    for (const ToolBlock &b : blocks) {
        QStringList labels;
        for (const ToolEntry &e : b.entries)
            labels << e.label();
        parts << b.text.title + QStringLiteral(": ") + labels.join(QStringLiteral(", "));
    }
    return parts.join(QStringLiteral(" | "));
}

} // namespace

// The blog's and the all-tools page's filters.
class TestContentFilters : public QObject
{
    Q_OBJECT

private slots:
    void blogPosts_data()
    {
        QTest::addColumn<BlogTypeFilter>("type");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        // Expected titles are picked from the unfiltered list by position, so reordering the posts
        // changes which ones the rows below mean.
        const QStringList all = titles(MarketingContent::blogPosts());
        QTest::newRow("all") << BlogTypeFilter::all << QString() << all;
        QTest::newRow("news only") << BlogTypeFilter::news << QString() << QStringList{all.at(5)};
        // Both conditions apply at once. The second title is given by its first line, as titles()
        // returns it.
        QTest::newRow("how-to and sign") << BlogTypeFilter::howTo << "sign"
                                         << QStringList{all.at(1), QStringLiteral("How To Add Text And")};
        // The query is looked for in tags here and in descriptions two rows further on, not just
        // in titles.
        QTest::newRow("tag matches") << BlogTypeFilter::all << "lifestyle" << QStringList{all.at(3), all.at(4)};
        QTest::newRow("trimmed, any case") << BlogTypeFilter::all << "  ELECTRONIC " << QStringList{all.at(1)};
        QTest::newRow("description matches") << BlogTypeFilter::all << "encryption" << QStringList{all.at(2)};
        // The same query finds posts under how-to, so the empty result comes from the type.
        QTest::newRow("type excludes the match") << BlogTypeFilter::news << "sign" << QStringList{};
        QTest::newRow("nothing") << BlogTypeFilter::all << "spreadsheet" << QStringList{};
    }
    void blogPosts()
    {
        QFETCH(BlogTypeFilter, type);
        QFETCH(QString, query);
        // QTEST fetches the "expected" column itself and compares it with the result.
        QTEST(titles(filteredPosts(MarketingContent::blogPosts(), type, query)), "expected");
    }

    void toolBlocks_data()
    {
        QTest::addColumn<ToolsCategoryFilter>("category");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        const QString to = QStringLiteral("Quick & Secure PDF Conversion: ");
        const QString from = QStringLiteral("Powerful PDF To File Conversion: ");
        const QString toAll =
            to + "IMG To PDF, Word To PDF, Excel To PDF, JPG To PDF, PNG To PDF, Text To PDF, PPT To PDF";
        const QString fromAll =
            from + "PDF To IMG, PDF To Word, PDF To Excel, PDF To JPG, PDF To PNG, PDF To Text, PDF To PPT";
        // Blocks without a matching entry disappear with their title, which is why the editing
        // block is missing. "IMG To WORD" matches too, as case is ignored.
        QTest::newRow("word") << ToolsCategoryFilter::all << "word"
                              << to + "Word To PDF | " + from
                                     + "PDF To Word | Others Convert: Word To JPG, "
                                       "Word To PNG, IMG To WORD";
        // The spaces around the query are dropped before matching. Of the other conversions only
        // "OCR PDF" has the word in its label.
        QTest::newRow("padded PDF")
            << ToolsCategoryFilter::all << "  PDF "
            << toAll + " | " + fromAll
                   + " | Others Convert: OCR PDF | Edit & Organize: Edit PDF, Crop PDF, Sign PDF, "
                     "Rotate PDF, Merge PDF, Split PDF, Compress PDF, Protect PDF, Unlock PDF";
        // Many labels contain "IMG", but the category limits the search to its own block.
        QTest::newRow("img in convert-from") << ToolsCategoryFilter::convertFrom << "img" << from + "PDF To IMG";
        QTest::newRow("xyz") << ToolsCategoryFilter::all << "xyz" << QString();
        // "pdf_to" occurs in ids such as pdf_to_img, while the labels have spaces there, so
        // nothing is found.
        QTest::newRow("ids are not searched") << ToolsCategoryFilter::all << "pdf_to" << QString();
        QTest::newRow("category alone") << ToolsCategoryFilter::convertTo << "" << toAll;
        // A chosen category does not keep its block on the page when the query matches none of its
        // entries.
        QTest::newRow("category without a match") << ToolsCategoryFilter::editSign << "word" << QString();
    }
    void toolBlocks()
    {
        QFETCH(ToolsCategoryFilter, category);
        QFETCH(QString, query);
        QTEST(describe(visibleToolBlocks(category, query)), "expected");
    }
};

// The filters are plain functions on lists, so no application object is needed.
QTEST_APPLESS_MAIN(TestContentFilters)
#include "tst_content_filters.moc"
