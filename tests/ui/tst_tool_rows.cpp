/*
 * Compares the tool table with what is built from it or keyed to it: the page tables, the routed
 * pages, the menus, the search and the artwork. Most cases take one ToolRow per data row, supplied
 * by addRows(), and look for that tool elsewhere. The remaining cases start from the page tables
 * and look back into the catalogue, which finds entries that no tool row would lead to. Pages are
 * built through the shared router, so initTestCase() has to register them first.
 */
#include "app/paperlane_app.h"
#include "assets/asset_images.h"
#include "data/content.h"
#include "data/search_registry.h"
#include "data/tool_catalogue.h"
#include "pages/convertion_pages/conversion_page.h"
#include "pages/convertion_pages/conversion_page_table.h"
#include "pages/pdf_local_tools/pdf_local_tool_pages.h"
#include "pages/pdf_tools/pdf_tool_pages.h"
#include "router/app_router.h"
#include "services/operations/conversion_operations.h"

#include <QtTest>

#include <memory>

// QFETCH and addColumn carry values by their metatype, so the pointer type has to be declared
// before the first column that uses it.
Q_DECLARE_METATYPE(const ToolRow *)

// Every list of tools the site shows is read from the tool table: each row has
// exactly one page of its kind, one entry in the menus and one in the search,
// and all its artwork; and nothing lists a tool the table does not have.
class TestToolRows : public QObject
{
    Q_OBJECT

    static void addRows()
    {
        QTest::addColumn<const ToolRow *>("tool");
        // Each data row stores the address of a table row, so tools() has to give access to rows
        // that live as long as the test run, not to a temporary copy.
        for (const ToolRow &row : ToolCatalogue::tools())
            QTest::newRow(row.id) << &row;
    }

private slots:
    void initTestCase() { PaperlaneApp::registerPages(appRouter()); }

    void hasOnePageOfItsKind_data() { addRows(); }
    void hasOnePageOfItsKind()
    {
        QFETCH(const ToolRow *, tool);
        int conversions = 0;
        // Each comparison adds 0 or 1, so a tool listed twice in the page table counts 2 and fails
        // below.
        for (const ConversionPageRow &page : conversionPageRows())
            conversions += page.toolId == tool->toolId();
        int editors = 0;
        for (const PdfToolPageRow &page : pdfToolPageRows())
            editors += page.toolId == tool->toolId();
        // This table is asked by id instead of being counted, so the result is 0 or 1.
        const int locals = pdfLocalToolPageRow(tool->toolId()) ? 1 : 0;
        // The three comparisons together allow one kind of page per tool: a conversion tool must
        // give 1, 0, 0 and an editor tool 0, 1, 0.
        QCOMPARE(conversions, tool->page == ToolPageKind::conversion ? 1 : 0);
        QCOMPARE(editors, tool->page == ToolPageKind::editorMode ? 1 : 0);
        QCOMPARE(locals, tool->page == ToolPageKind::localPdf ? 1 : 0);

        // The state is filled in by hand so that the page can be built without navigating. The
        // unique_ptr deletes the page at the end of the data row, also when a check returns early.
        NavigationState state;
        state.path = QLatin1Char('/') + tool->routeName();
        state.name = tool->routeName();
        std::unique_ptr<QWidget> page(appRouter().buildPage(state));
        if (tool->page == ToolPageKind::conversion) {
            // qobject_cast gives null for a page of another class, so the check after it has to
            // come before any use of the pointer.
            auto *conversion = qobject_cast<ConversionPage *>(page.get());
            QVERIFY(conversion);
        } else if (tool->page == ToolPageKind::localPdf) {
            auto *local = qobject_cast<PdfLocalToolPage *>(page.get());
            QVERIFY(local);
            QCOMPARE(local->row().toolId, tool->toolId());
        } else {
            auto *editor = qobject_cast<PdfToolPage *>(page.get());
            QVERIFY(editor);
            QCOMPARE(editor->row().toolId, tool->toolId());
            QCOMPARE(editor->row().iconAsset, tool->heroIconAsset());
        }
    }

    // What a conversion page lets the user pick is what its operation takes,
    // so the service never refuses a kind the page offered.
    void conversionPagesOfferWhatTheirOperationTakes()
    {
        for (const ConversionPageRow &page : conversionPageRows()) {
            const ToolRow *tool = ToolCatalogue::find(page.toolId);
            // find() is tested for null first, so a page row with an unknown id fails with that id
            // as its message instead of crashing on tool->page.
            QVERIFY2(tool && tool->page == ToolPageKind::conversion, qPrintable(page.toolId));
            QCOMPARE(page.routeName, tool->routeName());
            QCOMPARE(page.toolType, tool->operation);
            const QStringList accepted = acceptedKinds(conversionOperation(page.toolType));
            // A page's own extension list takes precedence; without one, the extensions of its
            // file type are what the user can pick.
            const QStringList offered = page.allowedExtensions.value_or(PickableFileTypeX::extensions(page.fileType));
            // The check goes one way only: the operation may accept kinds that the page does not
            // offer.
            for (const QString &kind : offered)
                QVERIFY2(accepted.contains(kind), qPrintable(page.toolId + u' ' + kind));
        }
    }

    void isInTheMenusOnce_data() { addRows(); }
    void isInTheMenusOnce()
    {
        QFETCH(const ToolRow *, tool);
        QList<ToolEntry> menus = Content::editSignTools();
        for (const ToolCategory &category : Content::converterCategories())
            menus += category.entries;
        // The whole entry is compared here and the id alone further down. Two entries with the
        // same id but different labels would still count 1 here, and only the second count would
        // show 2.
        const ToolEntry expected(tool->iconAsset(), tool->toolId(), QString::fromUtf8(tool->menuLabel));
        QCOMPARE(menus.count(expected), 1);
        int sameId = 0;
        for (const ToolEntry &entry : menus)
            sameId += entry.id() == tool->toolId();
        QCOMPARE(sameId, 1);
    }

    void isInTheSearchOnce_data() { addRows(); }
    void isInTheSearchOnce()
    {
        QFETCH(const ToolRow *, tool);
        QList<SearchItem> found;
        for (const SearchItem &item : SearchRegistry::items()) {
            if (item.id == tool->toolId())
                found.append(item);
        }
        // The size is checked before first() is used, because first() on an empty list is not
        // allowed.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().title, QString::fromUtf8(tool->searchTitle));
        QCOMPARE(found.first().routeName, tool->routeName());
        QCOMPARE(found.first().iconAsset, std::optional<QString>(tool->iconAsset()));
        // Searching for the exact title must rank the tool first. value(0) gives a default item
        // when nothing is found, so an empty result fails the comparison instead of reading past
        // the list.
        QCOMPARE(SearchRegistry::search(QString::fromUtf8(tool->searchTitle)).value(0).id, tool->toolId());
    }

    void hasAllItsArtwork_data() { addRows(); }
    void hasAllItsArtwork()
    {
        QFETCH(const ToolRow *, tool);
        QStringList pictures{tool->iconAsset(), tool->pictureAsset(), tool->howItWorksAsset()};
        // Conversion tools are not asked for a hero icon; only the other two kinds of page need
        // one.
        if (tool->page != ToolPageKind::conversion)
            pictures << tool->heroIconAsset();
        for (const QString &picture : pictures) {
            QVERIFY2(Assets::exists(picture), qPrintable(picture));
            // A file that exists may still not decode, so the picture is also loaded at 48 by 48.
            QVERIFY2(Assets::image(picture, QSize(48, 48)).has_value(), qPrintable(picture));
        }
    }

    // Goes from the page tables back to the catalogue. A page row whose id is in no tool row would
    // go unseen by the cases driven by addRows(), since those visit only ids the catalogue has.
    void pageTablesNameOnlyToolsOfTheirKind()
    {
        for (const PdfToolPageRow &page : pdfToolPageRows()) {
            const ToolRow *tool = ToolCatalogue::find(page.toolId);
            QVERIFY2(tool && tool->page == ToolPageKind::editorMode, qPrintable(page.toolId));
            QCOMPARE(page.routeName, tool->routeName());
        }
        for (const PdfLocalToolPageRow &page : pdfLocalToolPageRows()) {
            const ToolRow *tool = ToolCatalogue::find(page.toolId);
            QVERIFY2(tool && tool->page == ToolPageKind::localPdf, qPrintable(page.toolId));
        }
    }
};

QTEST_MAIN(TestToolRows)
#include "tst_tool_rows.moc"
