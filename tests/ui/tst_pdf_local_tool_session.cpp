/*
 * Drives the merge, split, compress, protect and unlock pages as a user would and checks the files
 * they produce. A case opens its own page, feeds PDFs in through the hero section, works the
 * panel's widgets and looks at the page's session for state. Reading files and running tools is
 * asynchronous, so the cases poll with QTRY macros before they look at results. Cases that need
 * the output bytes go through runAndSave, which relies on the save-location chooser installed in
 * initTestCase. The temporary directory and the list of suggested names are shared by the whole
 * run, so a case must allow for what earlier ones left there.
 */
#include "components/custom_button.h"
#include "pages/pdf_local_tools/pdf_local_tool_pages.h"
#include "pages/pdf_local_tools/pdf_local_tool_panel.h"
#include "pages/pdf_tools/pdf_tool_hero_section.h"
#include "services/ui/conversion_download.h"
#include "support/click_button.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/snapshot.h"
#include "support/task_outcome.h"
#include "support/zip_entries.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The path is left empty, so a page given this file has to work from the bytes alone.
PickedFile pdf(const QString &name, const QByteArray &bytes)
{
    return PickedFile{name, bytes.size(), std::nullopt, bytes};
}

// A file that cannot be opened and an empty file both come back as empty bytes, so callers have to
// treat empty as failure.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A user's session with the local tool pages on real files and the real
// tools: each result is saved through the save dialog and read back with
// poppler's tools.
class TestPdfLocalToolSession : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Names the pages proposed for saving, appended by the chooser and not cleared between cases.
    // Cases therefore look at last() or compare the size before and after.
    QStringList m_suggested;

    // The row is dereferenced without a check, so toolId must name an existing page. The caller
    // owns the page, which is destroyed at the end of the caller's scope.
    std::unique_ptr<PdfLocalToolPage> open(const QString &toolId, int width = 1280)
    {
        auto page = std::make_unique<PdfLocalToolPage>(*pdfLocalToolPageRow(toolId), defaultPdfToolRunner(),
                                                       defaultPdfLocalToolPageDialogs());
        page->resize(width, 900);
        page->show();
        return page;
    }

    // Runs the page's tool and saves its output; the saved bytes.
    QByteArray runAndSave(PdfLocalToolPage &page)
    {
        // Each wait that runs out ends in empty bytes instead of a failed check, because this
        // function returns a value and the QTRY macros are written for void test functions.
        // Callers notice through the checks they make on the bytes.
        PdfLocalToolPanel *panel = page.panel();
        if (!QTest::qWaitFor([&] { return panel->runButton()->isEnabled(); }, 10000))
            return {};
        clickButton(panel->runButton());
        if (!QTest::qWaitFor([&] { return panel->saveButton()->isVisible(); }, 30000))
            return {};
        // The chooser puts the suggested name into the same directory, so the saved file is
        // expected under the name the session gave its output. If the two names differed, the last
        // wait would time out.
        const QString target = m_dir.filePath(page.session()->output()->fileName);
        // The merge case runs once per width and may save under the same name again. A leftover
        // file would end the wait below at once and hand back the bytes of an earlier run.
        QFile::remove(target);
        clickButton(panel->saveButton());
        if (!QTest::qWaitFor([&] { return QFile::exists(target); }, 10000))
            return {};
        return readFile(target);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QString why;
        // A skip in initTestCase skips all the cases, as none of the results could be inspected
        // without the external tools.
        if (!PdfInspect::available(&why))
            QSKIP(qPrintable(why));
        // Takes the place of the system's save dialog: it records the proposed name and accepts it
        // unchanged, inside the temporary directory.
        setSaveLocationChooser([this](QString suggested) -> QCoro::Task<std::optional<QString>> {
            m_suggested << suggested;
            co_return m_dir.filePath(suggested);
        });
    }
    // The installed chooser captures this object, so it is taken out before the object goes away.
    void cleanupTestCase() { setSaveLocationChooser({}); }

    void mergeTwoFilesInTheDraggedOrder_data()
    {
        // The width also goes into the snapshot names, which keeps the three rows from overwriting
        // one another's images.
        QTest::addColumn<int>("width");
        QTest::newRow("800") << 800;
        QTest::newRow("1280") << 1280;
        QTest::newRow("1920") << 1920;
    }
    void mergeTwoFilesInTheDraggedOrder()
    {
        QFETCH(int, width);
        auto page = open(QStringLiteral("merge_pdf"), width);
        // The page sizes tell the files apart after merging: two pages of 200 by 300 against three
        // of 400 by 250.
        const QByteArray portrait = makeTestPdf({{200, 300}, {200, 300}});
        const QByteArray landscape = makeTestPdf({{400, 250}, {400, 250}, {400, 250}}, Qt::blue);
        page->hero()->takeFile(pdf(QStringLiteral("portrait.pdf"), portrait));
        page->hero()->takeFile(pdf(QStringLiteral("landscape.pdf"), landscape));
        QListWidget *list = page->panel()->fileList();
        QTRY_COMPARE(list->count(), 2);
        // The page count and the thumbnail appear once the file has been read, later than the row
        // itself, so they are polled separately.
        QTRY_VERIFY(list->item(1)->text().contains(QLatin1String("3 pages")));
        QTRY_VERIFY(!list->item(0)->icon().isNull());
        // A drag in the list moves its row; the session takes the new order.
        QVERIFY(list->model()->moveRow(QModelIndex(), 1, QModelIndex(), 0));
        // Waits for the session and not just the list, since the list row has already moved when
        // moveRow returns.
        QTRY_VERIFY(page->session()->files().first().name == QLatin1String("landscape.pdf"));
        QVERIFY(list->item(0)->text().startsWith(QLatin1String("landscape.pdf")));
        QVERIFY(saveSnapshotAfterLayout(page.get(), QStringLiteral("merge-workspace-%1").arg(width)));

        const QByteArray merged = runAndSave(*page);
        QVERIFY(!merged.isEmpty());
        QVERIFY(saveSnapshotAfterLayout(page.get(), QStringLiteral("merge-done-%1").arg(width)));
        // Landscape was added second but moved to row 0, so its three pages must come before the
        // two portrait ones.
        QCOMPARE(PdfInspect::pageSizes(merged),
                 QList<QSizeF>({{400, 250}, {400, 250}, {400, 250}, {200, 300}, {200, 300}}));
    }

    void splitByTypedRangesGivesAZip()
    {
        auto page = open(QStringLiteral("split_pdf"));
        // Three different widths make every page recognisable in the split files.
        page->hero()->takeFile(pdf(QStringLiteral("report.pdf"), makeTestPdf({{200, 300}, {210, 300}, {220, 300}})));
        QLineEdit *ranges = page->panel()->rangesField();
        // The ranges are judged against the page count, so the file has to be read before anything
        // is typed.
        QTRY_VERIFY(page->session()->files().first().state == PdfToolFile::State::ready);
        // Page 9 does not exist in a three-page file, so the whole entry is refused although the 1
        // is valid.
        QTest::keyClicks(ranges, QStringLiteral("1, 9"));
        QVERIFY(page->panel()->rangesError()->isVisible());
        QVERIFY(!page->panel()->runButton()->isEnabled());
        QVERIFY(saveSnapshotAfterLayout(page.get(), QStringLiteral("split-bad-range")));
        // keyClicks types at the cursor, so without clearing, the new ranges would be added to the
        // old text.
        ranges->clear();
        // A range with no end runs to the last page: "1, 2-" on three pages gives one file with
        // page 1 and one with pages 2 and 3.
        QTest::keyClicks(ranges, QStringLiteral("1, 2-"));
        QVERIFY(!page->panel()->rangesError()->isVisible());

        const QByteArray archive = runAndSave(*page);
        QCOMPARE(m_suggested.last(), QStringLiteral("report-split.zip"));
        QVERIFY(!page->panel()->editButton()->isVisible()); // a ZIP is no editor file
        const QList<ZipEntry> entries = zipEntries(archive);
        // Also guards the two at() calls below, which need both entries to exist.
        QCOMPARE(entries.size(), 2);
        QCOMPARE(PdfInspect::pageSizes(entries.at(0).bytes), QList<QSizeF>({{200, 300}}));
        QCOMPARE(PdfInspect::pageSizes(entries.at(1).bytes), QList<QSizeF>({{210, 300}, {220, 300}}));
    }

    // A file that is already small: the page says the original is kept and
    // offers nothing to save.
    void compressKeepsAFileItCannotShrink()
    {
        auto page = open(QStringLiteral("compress_pdf"));
        const QByteArray source = makeTestPdf({{200, 300}, {200, 300}});
        page->hero()->takeFile(pdf(QStringLiteral("small.pdf"), source));
        QTRY_VERIFY(page->panel()->runButton()->isEnabled());
        // Pressed directly instead of through runAndSave, which would wait 30 seconds for a save
        // button that stays hidden here.
        clickButton(page->panel()->runButton());
        QTRY_VERIFY(page->session()->output().has_value());
        QVERIFY(page->session()->output()->unchanged);
        // The output still carries bytes, and they equal the source exactly.
        QCOMPARE(page->session()->output()->bytes, source);
        QVERIFY(page->panel()->resultLabel()->text().startsWith(QLatin1String("Compressing did not make")));
        QVERIFY(!page->panel()->saveButton()->isVisible());
        QVERIFY(saveSnapshotAfterLayout(page.get(), QStringLiteral("compress-kept")));
    }

    // Protected on one page, unlocked on the other: the password is asked for,
    // a wrong one refused, and the unlocked copy opens without it.
    void protectThenUnlock()
    {
        // The two pages differ in orientation, so the final check shows that both pages and their
        // order survived locking and unlocking.
        const QByteArray source = makeTestPdf({{200, 300}, {300, 200}});
        QByteArray locked;
        {
            auto page = open(QStringLiteral("protect_pdf"));
            page->hero()->takeFile(pdf(QStringLiteral("deed.pdf"), source));
            QTRY_VERIFY(page->session()->files().first().state == PdfToolFile::State::ready);
            QTest::keyClicks(page->panel()->protectField(0), QStringLiteral("open sesame"));
            // One letter short on purpose: while the two fields differ the tool cannot run. The
            // single "e" typed afterwards completes the match.
            QTest::keyClicks(page->panel()->protectField(1), QStringLiteral("open sesam"));
            QVERIFY(!page->panel()->runButton()->isEnabled());
            QTest::keyClicks(page->panel()->protectField(1), QStringLiteral("e"));
            QVERIFY(saveSnapshotAfterLayout(page.get(), QStringLiteral("protect-workspace")));
            locked = runAndSave(*page);
            QVERIFY(!page->panel()->editButton()->isVisible()); // the editor cannot open it without the password
        }
        QCOMPARE(m_suggested.last(), QStringLiteral("deed-protected.pdf"));
        QCOMPARE(PdfInspect::pageCount(locked), -1); // poppler cannot open it without the password

        auto page = open(QStringLiteral("unlock_pdf"));
        // The name from the first half is carried on, which is why the last suggestion ends in
        // "-protected-unlocked.pdf".
        page->hero()->takeFile(pdf(QStringLiteral("deed-protected.pdf"), locked));
        QTRY_VERIFY(page->panel()->passwordField()->isVisible());
        QTest::keyClicks(page->panel()->passwordField(), QStringLiteral("guess"));
        QTest::keyClick(page->panel()->passwordField(), Qt::Key_Return);
        QTRY_COMPARE(page->session()->files().first().state, PdfToolFile::State::wrongPassword);
        QVERIFY(page->panel()->passwordField()->text().isEmpty()); // ready for the next try
        QVERIFY(!page->panel()->runButton()->isEnabled());
        QVERIFY(saveSnapshotAfterLayout(page.get(), QStringLiteral("unlock-wrong-password")));
        // The refused attempt emptied the field, so the right password can be typed without
        // clearing first.
        QTest::keyClicks(page->panel()->passwordField(), QStringLiteral("open sesame"));
        QTest::keyClick(page->panel()->passwordField(), Qt::Key_Return);
        // Once open, a locked file shows its first page too.
        QTRY_COMPARE(page->session()->files().first().state, PdfToolFile::State::ready);
        QVERIFY(!page->session()->files().first().thumbnail.isNull());
        QCOMPARE(page->session()->files().first().pageCount, 2);
        const QByteArray unlocked = runAndSave(*page);
        QCOMPARE(m_suggested.last(), QStringLiteral("deed-protected-unlocked.pdf"));
        QCOMPARE(PdfInspect::pageSizes(unlocked), QList<QSizeF>({{200, 300}, {300, 200}}));
    }

    // Several PDFs dropped on the merge card at once all arrive, in the order
    // dropped; other files in the drop are left out.
    void severalFilesDroppedAtOnce()
    {
        auto page = open(QStringLiteral("merge_pdf"));
        QList<QUrl> urls;
        for (const QString &name :
             {QStringLiteral("one.pdf"), QStringLiteral("notes.txt"), QStringLiteral("two.PDF")}) {
            QFile file(m_dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // All three files hold the same valid PDF, so notes.txt can be left out only because
            // of its name. The file closes at the end of each pass, which flushes the bytes before
            // the drop reads them.
            file.write(makeTestPdf({{200, 300}}));
            urls.append(QUrl::fromLocalFile(file.fileName()));
        }
        auto *column = page->hero()->findChild<QWidget *>(QStringLiteral("pdfToolCardColumn"));
        QVERIFY(column && column->acceptDrops());
        // The task has finished when this returns, so the file list can be compared without
        // polling. Reading the files may take longer, hence the wait for canRun at the end.
        QVERIFY(runTask(page->hero()->takeDroppedUrls(urls)).finished); // what the column's drop runs
        QCOMPARE(page->session()->files().size(), 2);
        QCOMPARE(page->session()->files().at(0).name, QStringLiteral("one.pdf"));
        QCOMPARE(page->session()->files().at(1).name, QStringLiteral("two.PDF"));
        QTRY_VERIFY(page->session()->canRun());
    }

    void brokenFileIsRefused()
    {
        auto page = open(QStringLiteral("compress_pdf"));
        // Earlier cases may have saved files, so the count is taken first and must be the same at
        // the end.
        const int saves = int(m_suggested.size());
        // The name passes as a PDF and the content does not, so the refusal has to come from
        // reading the bytes.
        page->hero()->takeFile(pdf(QStringLiteral("notes.pdf"), QByteArrayLiteral("these are not PDF bytes")));
        QTRY_COMPARE(page->session()->files().first().state, PdfToolFile::State::broken);
        QCOMPARE(page->panel()->statusLabel()->text(),
                 QStringLiteral("\u201cnotes.pdf\u201d is damaged or is not a PDF."));
        QVERIFY(!page->panel()->runButton()->isEnabled());
        QCOMPARE(int(m_suggested.size()), saves);
    }
};

QTEST_MAIN(TestPdfLocalToolSession)
#include "tst_pdf_local_tool_session.moc"
