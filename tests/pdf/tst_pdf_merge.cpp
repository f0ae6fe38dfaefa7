/*
 * Builds small PDFs in memory, merges them with mergePdfs and reads the resulting bytes back
 * through separate check helpers, so the merge is judged by what a reader finds in its output. The
 * table-driven tests pair a _data slot, which fills the rows, with the slot of the same name,
 * which Qt Test runs once per row. Successful merges are compared by page text, outline, link
 * targets and form fields, and refusals by exception kind, message and input index. The last test
 * drives the progress callback, whose return value decides whether the merge goes on.
 */
#include "pdf_tool_fixtures.h"
#include "pdf_tool_links.h"
#include "services/pdf/pdf_tools.h"

#include <QtTest>

using fixture::Bookmark;

namespace {

// Pages A1 and A2. Details has a child on its own page, so a merge must shift nested bookmarks as
// well as top-level ones.
QByteArray withBookmarks()
{
    return fixture::textPdf(
        fixture::numberedPages(QStringLiteral("A"), 2),
        {{QStringLiteral("Intro"), 1, {}}, {QStringLiteral("Details"), 2, {{QStringLiteral("Part"), 2, {}}}}});
}

// Pages C1 to C3 with links and no bookmarks, so in an outline this file can appear just as its
// own entry.
QByteArray withLinks()
{
    return fixture::textPdf(fixture::numberedPages(QStringLiteral("C"), 3), {}, {{1, 3, false}, {2, 1, true}});
}

} // namespace

class TestPdfMerge : public QObject
{
    Q_OBJECT

private slots:
    void mergesPagesAndBookmarks_data()
    {
        // The columns must be added before the first row, in the order in which the rows stream
        // their values.
        QTest::addColumn<QList<PdfToolInput>>("inputs");
        QTest::addColumn<QStringList>("pages");
        // Outline notation: title@page, with children in square brackets and siblings separated by
        // commas. Pages are those of the merged file.
        QTest::addColumn<QString>("outline");

        const QByteArray plain = fixture::textPdf(fixture::numberedPages(QStringLiteral("B"), 1));
        // The entry is the file name without its suffix, in either letter case: b.PDF gives b.
        // Each entry points at its file's first merged page: a has two pages, so b starts at 3,
        // and b has one, so c starts at 4.
        QTest::newRow("bookmarks nested under their file; a file without any still gets its entry")
            << QList<PdfToolInput>{{"a.pdf", withBookmarks(), {}}, {"b.PDF", plain, {}}, {"c.pdf", withLinks(), {}}}
            << QStringList{"A1", "A2", "B1", "C1", "C2", "C3"}
            << QStringLiteral("a@1[Intro@1,Details@2[Part@2]],b@3,c@4");
        // The second copy is shifted by the two pages of the first: Intro goes from 1 to 3,
        // Details and Part from 2 to 4. Equal names and titles must not be folded together.
        QTest::newRow("the same file twice keeps two sets of bookmarks on their own pages")
            << QList<PdfToolInput>{{"a.pdf", withBookmarks(), {}}, {"a.pdf", withBookmarks(), {}}}
            << QStringList{"A1", "A2", "A1", "A2"}
            << QStringLiteral("a@1[Intro@1,Details@2[Part@2]],a@3[Intro@3,Details@4[Part@4]]");
        // The locked file comes second, so its decrypted bookmarks are shifted too, by b's single
        // page: Intro 1 to 2, Details 2 to 3.
        QTest::newRow("a locked input opened with its password")
            << QList<PdfToolInput>{{"b.pdf", plain, {}}, {"a.pdf", check::lockedWithQpdf(withBookmarks(), "pw"), "pw"}}
            << QStringList{"B1", "A1", "A2"} << QStringLiteral("b@1,a@2[Intro@2,Details@3[Part@3]]");
    }

    void mergesPagesAndBookmarks()
    {
        QFETCH(QList<PdfToolInput>, inputs);
        QFETCH(QStringList, pages);
        QFETCH(QString, outline);

        const QByteArray merged = mergePdfs(inputs);
        QString report;
        // The structure is checked before the contents, and the checker's report becomes the
        // failure text.
        QVERIFY2(check::qpdfCheck(merged, {}, &report), qPrintable(report));
        QCOMPARE(check::pageTexts(merged), pages);
        QCOMPARE(check::outline(merged), outline);
        // A locked input must not pass its encryption on to the merged file.
        QCOMPARE(check::encryption(merged), QStringLiteral("no"));
    }

    void linksLeadToTheMergedPages()
    {
        const QByteArray merged = mergePdfs({{"b.pdf", fixture::textPdf({"B1"}), {}}, {"c.pdf", withLinks(), {}}});
        // c's page 1 links to its page 3 (an explicit destination), its page 2
        // to its page 1 (a named one): pages 2 -> 4 and 3 -> 2 once b comes first.
        QCOMPARE(linkTargets(merged, 2), QList<int>{4});
        // The whole list is compared, so a lost link fails as surely as one that leads to the
        // wrong page.
        QCOMPARE(linkTargets(merged, 3), QList<int>{2});
    }

    void formsKeepTheirFieldsApart()
    {
        // Two copies of one form: merged, each keeps its own value.
        const QByteArray merged = mergePdfs(
            {{"alice.pdf", fixture::formPdf("name", "Alice"), {}}, {"bob.pdf", fixture::formPdf("name", "Bob"), {}}});
        const QStringList fields = check::formFields(merged);
        // Must come before the indexing below: QCOMPARE leaves the test on a mismatch, so
        // fields[1] is not reached with fewer than two entries.
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields[0], QStringLiteral("name=Alice@1"));
        // PDF fields with the same full name are one field with one value, so Bob's has to be
        // renamed. The new name is left open; it just may not be "name".
        QVERIFY2(fields[1].endsWith(QLatin1String("=Bob@2")) && !fields[1].startsWith(QLatin1String("name=")),
                 qPrintable(fields[1]));
        QString problems;
        QVERIFY2(check::qpdfCheck(merged, {}, &problems), qPrintable(problems));
    }

    void refusesWhatItCannotRead_data()
    {
        QTest::addColumn<QList<PdfToolInput>>("inputs");
        // Held as int so that one column can carry either an enum value or -1.
        QTest::addColumn<int>("kind"); // PdfStructureError::Kind, or -1 for PdfToolError
        QTest::addColumn<QString>("message");

        const QByteArray good = fixture::textPdf({"B1"});
        const QByteArray locked = check::lockedWithQpdf(good, "secret");
        // The first third keeps the start of the file but loses its end, where a PDF reader looks
        // for the cross-reference position.
        const QByteArray truncated = good.left(good.size() / 3);
        QTest::newRow("not a PDF") << QList<PdfToolInput>{{"a.pdf", good, {}}, {"notes.pdf", "hello", {}}}
                                   << int(PdfStructureError::Kind::damaged)
                                   << QStringLiteral("Could not read \"notes.pdf\": it is damaged or not a PDF.");
        QTest::newRow("cut short") << QList<PdfToolInput>{{"a.pdf", good, {}}, {"half.pdf", truncated, {}}}
                                   << int(PdfStructureError::Kind::damaged)
                                   << QStringLiteral("Could not read \"half.pdf\": it is damaged or not a PDF.");
        QTest::newRow("locked, no password") << QList<PdfToolInput>{{"a.pdf", good, {}}, {"l.pdf", locked, {}}}
                                             << int(PdfStructureError::Kind::passwordRequired)
                                             << QStringLiteral("A password is needed to open \"l.pdf\".");
        QTest::newRow("locked, wrong password") << QList<PdfToolInput>{{"a.pdf", good, {}}, {"l.pdf", locked, "nope"}}
                                                << int(PdfStructureError::Kind::wrongPassword)
                                                << QStringLiteral("The password for \"l.pdf\" is not correct.");
        QTest::newRow("one file") << QList<PdfToolInput>{{"a.pdf", good, {}}} << -1
                                  << QStringLiteral("Choose at least two PDFs to merge.");
    }

    void refusesWhatItCannotRead()
    {
        QFETCH(QList<PdfToolInput>, inputs);
        QFETCH(int, kind);
        QFETCH(QString, message);
        try {
            mergePdfs(inputs);
            // Reached when mergePdfs returns normally, which is a failure for each of these rows.
            QFAIL("merged");
        } catch (const PdfToolInputError &e) {
            QCOMPARE(int(e.kind()), kind);
            QCOMPARE(e.message(), message);
            // The index counts from 0, so 1 is the second file.
            QCOMPARE(e.inputIndex(), 1); // each row's second file is the bad one
        } catch (const PdfToolError &e) {
            // A row that expects a kind fails here if its error arrives as a plain PdfToolError.
            QCOMPARE(kind, -1);
            QCOMPARE(e.message(), message);
        }
    }

    void progressCountsPagesAndCancels()
    {
        const QList<PdfToolInput> inputs{{"a.pdf", withBookmarks(), {}}, {"c.pdf", withLinks(), {}}};
        QList<int> seen;
        int lastTotal = 0;
        mergePdfs(inputs, [&](int done, int total) {
            seen << done;
            lastTotal = total;
            return true;
        });
        // Sorted allows the same count twice in a row but no step back.
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QCOMPARE(seen.last(), lastTotal);
        // Two pages from a and three from c make 5; the total may be higher if other steps are
        // counted.
        QVERIFY(lastTotal >= 5);

        // Returning false asks the merge to stop. It happens once done reaches 2, well short of
        // the total of at least 5.
        QVERIFY_THROWS_EXCEPTION(PdfToolCancelled, mergePdfs(inputs, [](int done, int) { return done < 2; }));
    }
};

QTEST_GUILESS_MAIN(TestPdfMerge)
#include "tst_pdf_merge.moc"
