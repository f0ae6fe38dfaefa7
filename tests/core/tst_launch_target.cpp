/*
 * Checks that a path's extension alone picks where a launched file goes: the editor, a conversion
 * page with its route, or nowhere. Each row gives a path with the expected kind and route, and the
 * result of launchTargetFor() is compared on both. The test creates none of the files it names.
 */
#include "core/launch_target.h"

#include <QtTest>

class TestLaunchTarget : public QObject
{
    Q_OBJECT

private slots:
    void picksThePlaceByExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("route");
        // The kinds are stored as int, which spares the enum a meta-type declaration for its
        // column.
        const int editor = int(LaunchTarget::Kind::editor);
        const int page = int(LaunchTarget::Kind::conversionPage);
        const int none = int(LaunchTarget::Kind::unsupported);
        // Kinds other than conversionPage expect an empty route.
        QTest::newRow("pdf") << "/home/a/report.pdf" << editor << "";
        QTest::newRow("upper-case pdf") << "SCAN.PDF" << editor << "";
        QTest::newRow("docx") << "letter.docx" << page << "word-to-pdf";
        QTest::newRow("doc") << "old.doc" << page << "word-to-pdf";
        QTest::newRow("xlsx") << "sheet.xlsx" << page << "excel-to-pdf";
        QTest::newRow("csv") << "data.csv" << page << "excel-to-pdf";
        QTest::newRow("pptx") << "deck.pptx" << page << "ppt-to-pdf";
        QTest::newRow("jpeg upper case") << "photo.JPEG" << page << "image-to-pdf";
        QTest::newRow("png") << "shot.png" << page << "image-to-pdf";
        QTest::newRow("txt") << "notes.txt" << page << "text-to-pdf";
        QTest::newRow("dots in the name") << "v1.2.final.docx" << page << "word-to-pdf";
        QTest::newRow("no extension") << "README" << none << "";
        // Only the last suffix counts: exe is unsupported although pdf comes before it.
        QTest::newRow("pdf in the middle") << "invoice.pdf.exe" << none << "";
        QTest::newRow("archive") << "pages.zip" << none << "";
    }
    void picksThePlaceByExtension()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QFETCH(QString, route);
        const LaunchTarget target = launchTargetFor(path);
        QCOMPARE(int(target.kind), kind);
        QCOMPARE(target.route, route);
    }
};

QTEST_GUILESS_MAIN(TestLaunchTarget)
#include "tst_launch_target.moc"
