/*
 * Checks the two steps from typed text to separate files: parsePdfPageRanges turns the text into
 * page ranges, and splitPdf turns a request with a mode and its settings into named parts. The two
 * are tested apart, so the split tests build their ranges directly and splitPdf has to check them
 * itself. Each part is read back for its text, outline and links, with page numbers counted from
 * the start of that part. Refusals are compared by message, and a callback that returns false must
 * end the split.
 */
#include "pdf_tool_fixtures.h"
#include "pdf_tool_links.h"
#include "services/pdf/pdf_tools.h"

#include <QtTest>

namespace {

// Writes both ends even for a single page, so 5 becomes 5-5. An empty list gives an empty string,
// which is what refused rows expect.
QString rangesText(const QList<PdfPageRange> &ranges)
{
    QStringList out;
    for (const PdfPageRange &r : ranges)
        out << QStringLiteral("%1-%2").arg(r.first).arg(r.last);
    return out.join(QLatin1Char(','));
}

// Five pages "S1"…"S5"; bookmarks Intro@1, Middle@3 with Sub@4, End@5
// (Middle and End through named destinations).
QByteArray report()
{
    return fixture::textPdf(fixture::numberedPages(QStringLiteral("S"), 5),
                            {{QStringLiteral("Intro"), 1, {}},
                             {QStringLiteral("Middle"), 3, {{QStringLiteral("Sub"), 4, {}}}, true},
                             {QStringLiteral("End"), 5, {}, true}});
}

} // namespace

class TestPdfSplit : public QObject
{
    Q_OBJECT

private slots:
    void parsesRanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pageCount");
        // Page numbers here are already resolved against pageCount, with no open ends left.
        QTest::addColumn<QString>("ranges"); // empty when refused
        QTest::addColumn<QString>("error");

        // An open end runs to the last page: 8- in a PDF of 10 pages is 8-10. A single page
        // becomes a range with equal ends.
        QTest::newRow("ranges, a page, an open end") << "1-3, 5, 8-" << 10 << "1-3,5-5,8-10"
                                                     << "";
        QTest::newRow("open start") << "-3" << 10 << "1-3"
                                    << "";
        // The dash is U+2013, which word processors put in place of a hyphen. A semicolon
        // separates like a comma, and spaces around numbers do not count.
        QTest::newRow("typed dash, semicolon, spaces") << " 2 \u2013 4 ;7" << 10 << "2-4,7-7"
                                                       << "";
        // Empty pieces are skipped, so the text stays valid while the next range is still being
        // typed.
        QTest::newRow("trailing comma while typing") << "1-3," << 10 << "1-3"
                                                     << "";
        // Ranges are neither sorted nor joined: page 4 comes first and appears again in 1-4.
        QTest::newRow("order and overlaps kept") << "4, 1-4" << 4 << "4-4,1-4"
                                                 << "";
        QTest::newRow("past the end") << "2, 12" << 10 << ""
                                      << "Page 12 does not exist: this PDF has 10 pages.";
        // Page 3 exists, so the message names the end that does not.
        QTest::newRow("past the end of a range") << "3-11" << 10 << ""
                                                 << "Page 11 does not exist: this PDF has 10 pages.";
        // The count takes the singular for a PDF of one page.
        QTest::newRow("one page") << "2" << 1 << ""
                                  << "Page 2 does not exist: this PDF has 1 page.";
        // Twenty nines do not fit even a 64-bit integer. The message still repeats the digits as
        // typed, so they have to come from the text and not from a converted number.
        QTest::newRow("too long for a number") << "99999999999999999999" << 10 << ""
                                               << "Page 99999999999999999999 does not exist: this PDF has 10 pages.";
        // One bad piece refuses the whole text, including the valid 1 before it, and the message
        // quotes that piece alone.
        QTest::newRow("backwards") << "1, 3-1" << 10 << ""
                                   << "\"3-1\" runs backwards.";
        QTest::newRow("page zero") << "0-2" << 10 << ""
                                   << "Pages are counted from 1: there is no page 0.";
        QTest::newRow("words") << "1, first" << 10 << ""
                               << "\"first\" is not a page or a range of pages, such as \"5\" or \"1-3\".";
        QTest::newRow("two dashes") << "1-2-3" << 10 << ""
                                    << "\"1-2-3\" is not a page or a range of pages, such as \"5\" or \"1-3\".";
        // Either end may be left open, but not both: a lone dash does not mean the whole document.
        QTest::newRow("a dash alone") << "-" << 10 << ""
                                      << "\"-\" is not a page or a range of pages, such as \"5\" or \"1-3\".";
        // Skipping empty pieces leaves nothing here, which is an error, unlike a trailing comma
        // after a valid range.
        QTest::newRow("nothing") << " , " << 10 << ""
                                 << "Type the pages to use, such as \"1-3, 5, 8-\".";
    }

    void parsesRanges()
    {
        QFETCH(QString, text);
        QFETCH(int, pageCount);
        QFETCH(QString, ranges);
        QFETCH(QString, error);
        // Starts with old text to prove that a successful parse clears the message. Without it, a
        // parser that never touched the message on success would pass.
        QString message = QStringLiteral("stale");
        // On a refusal the returned list must be empty, with no ranges left over from the pieces
        // before the bad one.
        QCOMPARE(rangesText(parsePdfPageRanges(text, pageCount, &message)), ranges);
        QCOMPARE(message, error);
    }

    void splits_data()
    {
        QTest::addColumn<PdfSplitRequest>("request");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("pages");    // per part, "|" between pages
        QTest::addColumn<QStringList>("outlines"); // per part

        // In the second part, source pages 4 and 5 become 1 and 2. Middle points at page 3,
        // outside the part, so it stays as a heading without a page, for the sake of Sub at 1.
        QTest::newRow("ranges: a bookmark outside keeps only its kids inside")
            << PdfSplitRequest{PdfSplitMode::ranges, {{1, 2}, {4, 5}}, 1}
            << QStringList{"report-1-2.pdf", "report-4-5.pdf"} << QStringList{"S1|S2", "S4|S5"}
            << QStringList{"Intro@1", "Middle[Sub@1],End@2"};
        // The second and third parts would have the same file name as the first, so they get a
        // number, starting at 2.
        QTest::newRow("a range typed twice is two parts")
            << PdfSplitRequest{PdfSplitMode::ranges, {{1, 2}, {1, 2}, {1, 2}}, 1}
            << QStringList{"report-1-2.pdf", "report-1-2 (2).pdf", "report-1-2 (3).pdf"}
            << QStringList{"S1|S2", "S1|S2", "S1|S2"} << QStringList{"Intro@1", "Intro@1", "Intro@1"};
        // Five pages by twos leave a last part of one page, which is named by that page alone:
        // report-5, not report-5-5.
        QTest::newRow("every 2 pages") << PdfSplitRequest{PdfSplitMode::everyNPages, {}, 2}
                                       << QStringList{"report-1-2.pdf", "report-3-4.pdf", "report-5.pdf"}
                                       << QStringList{"S1|S2", "S3|S4", "S5"}
                                       << QStringList{"Intro@1", "Middle@1[Sub@2]", "End@1"};
        // Page 2 has no bookmark, so its outline is empty. Middle keeps its page but loses Sub in
        // part 3, and keeps Sub but loses its page in part 4.
        QTest::newRow("each page") << PdfSplitRequest{PdfSplitMode::eachPage, {}, 1}
                                   << QStringList{"report-1.pdf", "report-2.pdf", "report-3.pdf", "report-4.pdf",
                                                  "report-5.pdf"}
                                   << QStringList{"S1", "S2", "S3", "S4", "S5"}
                                   << QStringList{"Intro@1", "", "Middle@1", "Middle[Sub@1]", "End@1"};
        // Parts start at pages 1, 3 and 5 and run up to the page before the next start. Sub on
        // page 4 is nested, so it does not begin a part.
        QTest::newRow("top-level bookmarks")
            << PdfSplitRequest{PdfSplitMode::topLevelBookmarks, {}, 1}
            << QStringList{"report-1-2.pdf", "report-3-4.pdf", "report-5.pdf"} << QStringList{"S1|S2", "S3|S4", "S5"}
            << QStringList{"Intro@1", "Middle@1[Sub@2]", "End@1"};
        // Gives one part, its ranges joined by an underscore in the name. Source page 5 becomes 1
        // and page 1 becomes 2, while the outline keeps the source order: Intro@2 before End@1.
        // Middle and Sub go, as pages 3 and 4 are not taken.
        QTest::newRow("extract in the order typed")
            << PdfSplitRequest{PdfSplitMode::extractPages, {{5, 5}, {1, 2}}, 1} << QStringList{"report-5_1-2.pdf"}
            << QStringList{"S5|S1|S2"} << QStringList{"Intro@2,End@1"};
    }

    void splits()
    {
        QFETCH(PdfSplitRequest, request);
        QFETCH(QStringList, names);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, outlines);

        const QList<PdfSplitPart> parts = splitPdf({"report.pdf", report(), {}}, request);
        QStringList gotNames, gotPages, gotOutlines;
        for (const PdfSplitPart &part : parts) {
            QString problems;
            // A damaged part ends the row at once, before the lists are compared.
            QVERIFY2(check::qpdfCheck(part.bytes, {}, &problems), qPrintable(problems));
            gotNames << part.fileName;
            gotPages << check::pageTexts(part.bytes).join(QLatin1Char('|'));
            gotOutlines << check::outline(part.bytes);
        }
        // List comparison also catches a missing or extra part.
        QCOMPARE(gotNames, names);
        QCOMPARE(gotPages, pages);
        QCOMPARE(gotOutlines, outlines);
    }

    void linksOutsideAPartAreDropped()
    {
        // Page 1 links to page 3 and to a web address, page 2 to page 1.
        const QByteArray source = fixture::textPdf(fixture::numberedPages(QStringLiteral("L"), 3), {},
                                                   {{1, 3, false}, {2, 1, true}, {1, 0, false}});
        const QList<PdfSplitPart> parts =
            splitPdf({"links.pdf", source, {}}, {PdfSplitMode::ranges, {{1, 2}, {2, 3}}, 1});
        // Page 3 is not in this part, so that link is gone; -1 stands for the web address, which
        // needs no page and stays.
        QCOMPARE(linkTargets(parts[0].bytes, 1), QList<int>{-1});
        QCOMPARE(linkTargets(parts[0].bytes, 2), QList<int>{1});
        // This part's page 1 is source page 2, whose link led to source page 1, now outside, so
        // nothing is left.
        QCOMPARE(linkTargets(parts[1].bytes, 1), QList<int>{});
        const QList<PdfSplitPart> whole =
            splitPdf({"links.pdf", source, {}}, {PdfSplitMode::extractPages, {{3, 3}, {1, 2}}, 1});
        // The new order is source pages 3, 1, 2. Source page 1 is now page 2, and its link to
        // source page 3 leads to page 1.
        QCOMPARE(linkTargets(whole[0].bytes, 2), (QList<int>{1, -1}));
        // Source page 2 is now page 3, and its named link follows source page 1 to page 2.
        QCOMPARE(linkTargets(whole[0].bytes, 3), QList<int>{2});
    }

    void refuses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<PdfSplitRequest>("request");
        QTest::addColumn<QString>("message");

        const QByteArray plain = fixture::textPdf(fixture::numberedPages(QStringLiteral("P"), 3));
        QTest::newRow("no bookmarks") << plain << PdfSplitRequest{PdfSplitMode::topLevelBookmarks, {}, 1}
                                      << "This PDF has no bookmarks to split it at.";
        QTest::newRow("every 0 pages") << plain << PdfSplitRequest{PdfSplitMode::everyNPages, {}, 0}
                                       << "Choose how many pages each part has: 1 or more.";
        // The range is passed in directly, without the parser, so splitPdf must find for itself
        // that page 4 is missing. It names the whole range, where the parser names a single page.
        QTest::newRow("a range past the end") << plain << PdfSplitRequest{PdfSplitMode::ranges, {{2, 4}}, 1}
                                              << "Pages 2-4 do not exist: this PDF has 3 pages.";
        QTest::newRow("no ranges") << plain << PdfSplitRequest{PdfSplitMode::extractPages, {}, 1}
                                   << "Type the pages to use, such as \"1-3, 5, 8-\".";
        // Half the file is cut off and its %PDF mark overwritten, so neither end looks like a PDF.
        // The default request is enough, since the expected error is about reading the file.
        QTest::newRow("broken file") << plain.left(plain.size() / 2).replace("%PDF", "%XYZ") << PdfSplitRequest{}
                                     << "Could not read \"in.pdf\": it is damaged or not a PDF.";
    }

    void refuses()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(PdfSplitRequest, request);
        QFETCH(QString, message);
        // Both handlers make the same comparison: these rows fix the message, not which of the two
        // types carries it.
        try {
            splitPdf({"in.pdf", bytes, {}}, request);
            QFAIL("split");
        } catch (const PdfStructureError &e) {
            QCOMPARE(e.message(), message);
        } catch (const PdfToolError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void cancelsBetweenPages()
    {
        int calls = 0;
        // The callback returns true for calls 1 and 2 and false for call 3.
        QVERIFY_THROWS_EXCEPTION(PdfToolCancelled, splitPdf({"r.pdf", report(), {}}, {PdfSplitMode::eachPage, {}, 1},
                                                            [&](int, int) { return ++calls < 3; }));
        // Exactly 3 shows that the callback is not asked again after it has said no.
        QCOMPARE(calls, 3);
    }
};

// Runs the tests with a core application and no display. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestPdfSplit)
#include "tst_pdf_split.moc"
