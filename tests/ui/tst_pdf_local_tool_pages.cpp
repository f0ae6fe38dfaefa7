/*
 * Tests the local PDF tools at two levels: PdfToolSession directly, and the page widgets that sit
 * on top of it. A scripted runner stands in for the PDF work; it decides its answers from file
 * names and preset fields, and records the calls so that a test can see what the session passed
 * on. The usual path is to add files, wait until they are read, clear whatever blocker() reports,
 * run, and then look at output() or error(). Reading and running are asynchronous, so the tests
 * poll for a state before going on.
 */
#include "components/custom_button.h"
#include "pages/global_section/faq_section.h"
#include "pages/pdf_local_tools/pdf_local_tool_pages.h"
#include "pages/pdf_local_tools/pdf_local_tool_panel.h"
#include "pages/pdf_tools/pdf_tool_hero_section.h"
#include "router/app_router.h"
#include "support/click_button.h"

#include <QCoroTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

#include <memory>

namespace {

// Answers like the tools would, from the file names: "broken…" is damaged,
// "locked…" opens only with "secret", "plain…" has no password; every other
// file has four pages. It records what it was asked.
class ScriptedRunner : public PdfToolRunner
{
public:
    // One entry per merge call, each a list of "name:password" strings in the order the files
    // arrived.
    QList<QStringList> merges;
    QList<PdfSplitRequest> splits;
    // Returned for any range text without an x, whatever the text says, so tests compare against
    // this field and not against what they typed.
    QList<PdfPageRange> parsedRanges{{1, 2}};
    QList<PdfSplitPart> splitParts;
    PdfCompressResult compressed;
    QString protectedWith;
    PdfPermissions protectedPermissions;
    QStringList zipped;
    int slowSteps = 0; // > 0: merge reports progress this many times, 20 ms apart
    bool sawCancel = false;
    bool unlockRefuses = false;

    QCoro::Task<PdfToolFileInfo> inspect(PdfToolInput input, QSize) override
    {
        // The short sleep makes the answer arrive later, from the event loop, as a real reading
        // would; callers have to wait for the file to leave its reading state.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        if (input.fileName.startsWith(QLatin1String("broken")))
            throw PdfStructureError(PdfStructureError::Kind::damaged, QStringLiteral("not a PDF"));
        // The prefix alone decides. An empty password and a wrong one raise different kinds, which
        // the session shows as the states locked and wrongPassword.
        const bool locked = input.fileName.startsWith(QLatin1String("locked"));
        if (locked && input.password.isEmpty())
            throw PdfStructureError(PdfStructureError::Kind::passwordRequired, QStringLiteral("locked"));
        if (locked && input.password != QLatin1String("secret"))
            throw PdfStructureError(PdfStructureError::Kind::wrongPassword, QStringLiteral("wrong"));
        // The last value stays true for a locked file even when the password was right, so a file
        // that has been opened can still be told from one that never had a password.
        co_return PdfToolFileInfo{4, {}, locked};
    }
    QCoro::Task<QByteArray> merge(QList<PdfToolInput> inputs, PdfToolProgress progress) override
    {
        QStringList names;
        for (const PdfToolInput &input : inputs)
            names << input.fileName + u':' + input.password;
        // The call is recorded before anything can throw, so a failed or cancelled merge leaves
        // its entry too.
        merges << names;
        for (int i = 0; i < inputs.size(); ++i) {
            // inspect() lets "torn" files through, so this damage first appears during the merge.
            // The index i tells the caller which input is to blame.
            if (inputs.at(i).fileName.startsWith(QLatin1String("torn")))
                throw PdfToolInputError(PdfStructureError::Kind::damaged, QStringLiteral("torn"), i);
        }
        for (int i = 0; i < slowSteps; ++i) {
            // A false return from progress is the request to stop. It is asked once per step, so a
            // cancel is noticed at the next step, about 20 ms later.
            if (!progress(i, slowSteps)) {
                sawCancel = true;
                throw PdfToolCancelled();
            }
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        }
        // The result is the list of inputs as text, for example "a.pdf:,c.pdf:", so a test can
        // read order and passwords from the output bytes.
        co_return names.join(u',').toUtf8();
    }
    QCoro::Task<QList<PdfSplitPart>> split(PdfToolInput, PdfSplitRequest request, PdfToolProgress) override
    {
        splits << request;
        co_return splitParts;
    }
    QCoro::Task<PdfCompressResult> compress(PdfToolInput, PdfCompressLevel, PdfToolProgress) override
    {
        co_return compressed;
    }
    QCoro::Task<QByteArray> protect(PdfToolInput, QString password, PdfPermissions permissions) override
    {
        protectedWith = password;
        protectedPermissions = permissions;
        co_return QByteArrayLiteral("protected");
    }
    QCoro::Task<QByteArray> unlock(PdfToolInput input) override
    {
        if (unlockRefuses)
            throw PdfStructureError(PdfStructureError::Kind::wrongPassword, QStringLiteral("wrong"));
        // The password goes into the result to prove that the one typed in the session reached the
        // runner.
        co_return ("unlocked:" + input.password).toUtf8();
    }
    QCoro::Task<QByteArray> zip(QList<PdfSplitPart> parts) override
    {
        // Only the names are kept. An empty zipped list after a split therefore means that no
        // archive was made.
        for (const PdfSplitPart &part : parts)
            zipped << part.fileName;
        co_return QByteArrayLiteral("zip");
    }
    QList<PdfPageRange> parseRanges(const QString &text, int, QString *error) const override
    {
        // Any x in the text counts as a mistake: the error is filled in and an empty list
        // returned. On success the error is left untouched.
        if (text.contains(u'x')) {
            *error = QStringLiteral("\u201cx\u201d is not a page number.");
            return {};
        }
        return parsedRanges;
    }
};

PickedFile pdf(const QString &name, const QByteArray &bytes = QByteArrayLiteral("%PDF-1.7 original"))
{
    // The size is taken from the bytes, so the two agree for whatever content a test passes in.
    return PickedFile{name, bytes.size(), std::nullopt, bytes};
}

bool allRead(const PdfToolSession &session)
{
    for (const PdfToolFile &file : session.files()) {
        // Only the reading state counts as unfinished. Locked and broken files pass, and so does a
        // session without files, so call this after addFiles().
        if (file.state == PdfToolFile::State::reading)
            return false;
    }
    return true;
}

QStringList names(const PdfToolSession &session)
{
    QStringList list;
    for (const PdfToolFile &file : session.files())
        list << file.name;
    return list;
}

} // namespace

// Lets QTest carry this type in a data column. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(PdfCompressResult)

class TestPdfLocalToolPages : public QObject
{
    Q_OBJECT

    std::shared_ptr<ScriptedRunner> m_runner;

private slots:
    // Runs before each test and each data row, so recorded calls and preset answers never leak
    // from one to the next.
    void init() { m_runner = std::make_shared<ScriptedRunner>(); }

    void mergeRunsTheFilesInTheChosenOrder()
    {
        PdfToolSession session(PdfLocalTool::merge, m_runner);
        session.addFiles({pdf(QStringLiteral("a.pdf"))});
        QTRY_VERIFY(allRead(session));
        QCOMPARE(session.blocker(), QStringLiteral("Add at least one more PDF to merge."));
        session.addFiles({pdf(QStringLiteral("b.pdf")), pdf(QStringLiteral("locked.pdf"))});
        QTRY_VERIFY(allRead(session));
        QCOMPARE(session.files().at(0).pageCount, 4);
        // Files are addressed by key here, since a position changes when the list is reordered.
        session.setPassword(session.files().at(2).key, QStringLiteral("secret"));
        QTRY_VERIFY(session.canRun());

        // The list goes from a, b, locked to locked, a, b. Position 2 is then b.pdf, which the
        // next line removes.
        session.moveFile(2, 0);
        session.removeFile(session.files().at(2).key); // b.pdf
        QCOMPARE(names(session), QStringList({"locked.pdf", "a.pdf"}));
        session.run();
        QTRY_VERIFY(session.output().has_value());
        QCOMPARE(m_runner->merges, QList<QStringList>({{"locked.pdf:secret", "a.pdf:"}}));
        QCOMPARE(session.output()->fileName, QStringLiteral("merged.pdf"));
        QCOMPARE(session.output()->bytes, QByteArrayLiteral("locked.pdf:secret,a.pdf:"));
        QVERIFY(!session.isBusy());
    }

    void lockedFileAsksForItsPassword()
    {
        PdfToolSession session(PdfLocalTool::compress, m_runner);
        session.addFiles({pdf(QStringLiteral("locked.pdf"))});
        // The session must reach the locked state by itself, before any password is given. A wrong
        // guess must not be final either: the same file accepts another password afterwards.
        QTRY_COMPARE(session.files().first().state, PdfToolFile::State::locked);
        QCOMPARE(session.blocker(), QStringLiteral("\u201clocked.pdf\u201d is locked: enter its password."));
        session.setPassword(session.files().first().key, QStringLiteral("guess"));
        QTRY_COMPARE(session.files().first().state, PdfToolFile::State::wrongPassword);
        QVERIFY(!session.canRun());
        session.setPassword(session.files().first().key, QStringLiteral("secret"));
        QTRY_COMPARE(session.files().first().state, PdfToolFile::State::ready);
        QVERIFY(session.canRun());
    }

    void brokenFileIsRefusedAndNothingRuns()
    {
        PdfToolSession session(PdfLocalTool::merge, m_runner);
        session.addFiles({pdf(QStringLiteral("a.pdf")), pdf(QStringLiteral("broken.pdf"))});
        QTRY_VERIFY(allRead(session));
        QCOMPARE(session.files().at(1).state, PdfToolFile::State::broken);
        QVERIFY(session.blocker().contains(QLatin1String("damaged or is not a PDF")));
        // Calling run() while a blocker stands must do nothing: the session stays idle and the
        // runner gets no merge call.
        session.run();
        QVERIFY(!session.isBusy());
        QVERIFY(m_runner->merges.isEmpty());
    }

    // Damage the reading did not see, found while merging: the message names
    // the file and nothing is offered for saving.
    void damageFoundWhileMergingNamesTheFile()
    {
        PdfToolSession session(PdfLocalTool::merge, m_runner);
        // Both files read as ready, since the runner refuses "torn" only in merge(). It throws
        // with index 1, which the session has to turn back into the name torn.pdf.
        session.addFiles({pdf(QStringLiteral("a.pdf")), pdf(QStringLiteral("torn.pdf"))});
        QTRY_VERIFY(session.canRun());
        session.run();
        QTRY_VERIFY(!session.isBusy());
        QVERIFY(!session.output());
        QCOMPARE(session.error(),
                 QStringLiteral("\u201ctorn.pdf\u201d is damaged or is not a PDF. Nothing was saved."));
    }

    void cancelStopsTheRunAndDropsItsResult()
    {
        // Fifty steps of 20 ms make the merge last at least a second, enough time to cancel it
        // half-way.
        m_runner->slowSteps = 50;
        PdfToolSession session(PdfLocalTool::merge, m_runner);
        session.addFiles({pdf(QStringLiteral("a.pdf")), pdf(QStringLiteral("b.pdf"))});
        QTRY_VERIFY(session.canRun());
        session.run();
        // The runner's first report is step 0 of 50, so progress above zero shows that the merge
        // has moved past its first pause.
        QTRY_VERIFY(session.progress() > 0);
        QVERIFY(session.progress() < 1);
        session.cancel();
        // The session is idle at once, although the runner is still asleep in its current step and
        // learns of the cancel only at its next progress call.
        QVERIFY(!session.isBusy());
        QTRY_VERIFY(m_runner->sawCancel);
        // Gives a late result or error time to arrive, so the checks below would catch a session
        // that still accepted it.
        QTest::qWait(50);
        QVERIFY(!session.output());
        QVERIFY(session.error().isEmpty());
        QVERIFY(session.canRun()); // ready to run again
    }

    void splitGivesOnePdfOrAZip_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("zipped");
        // A single part is saved as it is, under its own name and without a call to zip(). Several
        // parts go into one archive named after the source file.
        QTest::newRow("one part") << 1 << "report-1-2.pdf" << QStringList();
        QTest::newRow("three parts") << 3 << "report-split.zip"
                                     << QStringList{"report-1-2.pdf", "report-2-3.pdf", "report-3-4.pdf"};
    }
    void splitGivesOnePdfOrAZip()
    {
        QFETCH(int, parts);
        QFETCH(QString, fileName);
        QFETCH(QStringList, zipped);
        // The part names follow the loop: for three parts they are report-1-2.pdf, report-2-3.pdf
        // and report-3-4.pdf, the same names the data row expects in the archive.
        for (int i = 1; i <= parts; ++i)
            m_runner->splitParts.append({QStringLiteral("report-%1-%2.pdf").arg(i).arg(i + 1), "part"});
        PdfToolSession session(PdfLocalTool::split, m_runner);
        session.addFiles({pdf(QStringLiteral("report.pdf"))});
        QTRY_VERIFY(allRead(session));
        QCOMPARE(session.blocker(), QStringLiteral("Type the pages, for example 1-3, 5, 8-."));
        session.setRangesText(QStringLiteral("1-x"));
        QCOMPARE(session.rangesError(), QStringLiteral("\u201cx\u201d is not a page number."));
        // The parser's message is also the blocker, so the user reads one and the same reason why
        // the run is refused.
        QCOMPARE(session.blocker(), session.rangesError());
        session.setRangesText(QStringLiteral("1-2"));
        QVERIFY(session.rangesError().isEmpty());
        session.run();
        QTRY_VERIFY(session.output().has_value());
        QCOMPARE(m_runner->splits.size(), 1);
        // The runner must receive the ranges that the parser returned, not a second reading of the
        // text.
        QCOMPARE(m_runner->splits.first().ranges, m_runner->parsedRanges);
        QCOMPARE(session.output()->fileName, fileName);
        QCOMPARE(m_runner->zipped, zipped);
    }

    void splitByModesNeedsNoRanges()
    {
        // These are the parts that four pages give when cut every three: 1 to 3, then page 4
        // alone.
        m_runner->splitParts = {{QStringLiteral("r-1-3.pdf"), "a"}, {QStringLiteral("r-4-4.pdf"), "b"}};
        PdfToolSession session(PdfLocalTool::split, m_runner);
        session.addFiles({pdf(QStringLiteral("r.pdf"))});
        QTRY_VERIFY(allRead(session));
        session.setSplitMode(PdfSplitMode::everyNPages);
        session.setEveryN(3);
        // No range text was ever set. The missing-pages blocker must apply only when splitting by
        // ranges.
        QVERIFY(session.canRun());
        session.run();
        QTRY_VERIFY(session.output().has_value());
        QCOMPARE(m_runner->splits.first().mode, PdfSplitMode::everyNPages);
        QCOMPARE(m_runner->splits.first().everyN, 3);
    }

    void compressNeverGivesALargerFile_data()
    {
        QTest::addColumn<PdfCompressResult>("result");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("unchanged");
        const QByteArray original(2000, 'o');
        // 500 of 2000 bytes is a quarter, so the summary speaks of 75% smaller.
        QTest::newRow("smaller") << PdfCompressResult{QByteArray(500, 's'), 2000, 500, false} << QByteArray(500, 's')
                                 << QString::fromUtf8("2.0 kB \u2192 500 bytes: 75% smaller.") << false;
        QTest::newRow("kept") << PdfCompressResult{original, 2000, 2000, true} << original
                              << "Compressing did not make this PDF smaller, so the original is kept (2.0 kB)." << true;
        // The runner hands back 2500 bytes for a 2000 byte file without flagging it. The session
        // has to compare the sizes itself and keep the original.
        QTest::newRow("larger, not flagged")
            << PdfCompressResult{QByteArray(2500, 'l'), 2000, 2500, false} << original
            << "Compressing did not make this PDF smaller, so the original is kept (2.0 kB)." << true;
    }
    void compressNeverGivesALargerFile()
    {
        QFETCH(PdfCompressResult, result);
        QFETCH(QByteArray, saved);
        QFETCH(QString, summary);
        QFETCH(bool, unchanged);
        m_runner->compressed = result;
        PdfToolSession session(PdfLocalTool::compress, m_runner);
        // The content must match the original built in the data function, because the kept rows
        // expect exactly these bytes back.
        session.addFiles({pdf(QStringLiteral("scan.pdf"), QByteArray(2000, 'o'))});
        QTRY_VERIFY(session.canRun());
        session.run();
        QTRY_VERIFY(session.output().has_value());
        QCOMPARE(session.output()->bytes, saved);
        QCOMPARE(session.output()->fileName, QStringLiteral("scan-compressed.pdf"));
        QCOMPARE(session.output()->summary, summary);
        QCOMPARE(session.output()->unchanged, unchanged);
    }

    void protectNeedsTheSamePasswordTwice()
    {
        PdfToolSession session(PdfLocalTool::protect, m_runner);
        session.addFiles({pdf(QStringLiteral("deed.pdf"))});
        QTRY_VERIFY(allRead(session));
        QCOMPARE(session.blocker(), QStringLiteral("Type the password that will open the PDF."));
        // The second password lacks the last letter, so a check that both fields are merely filled
        // in would not pass here.
        session.setProtectPasswords(QStringLiteral("s3cret"), QStringLiteral("s3cre"));
        QCOMPARE(session.blocker(), QStringLiteral("The two passwords are not the same."));
        session.setProtectPasswords(QStringLiteral("s3cret"), QStringLiteral("s3cret"));
        // The three values are printing, copying and changing. Only the middle one is true, so
        // permissions passed on in the wrong order would be noticed.
        session.setPermissions({false, true, false});
        QVERIFY(session.canRun());
        session.run();
        QTRY_VERIFY(session.output().has_value());
        QCOMPARE(m_runner->protectedWith, QStringLiteral("s3cret"));
        QCOMPARE(m_runner->protectedPermissions.allowPrinting, false);
        QCOMPARE(m_runner->protectedPermissions.allowCopying, true);
        QCOMPARE(m_runner->protectedPermissions.allowChanging, false);
        QCOMPARE(session.output()->fileName, QStringLiteral("deed-protected.pdf"));
    }

    void unlockNeedsALockedFileAndItsPassword()
    {
        PdfToolSession session(PdfLocalTool::unlock, m_runner);
        session.addFiles({pdf(QStringLiteral("plain.pdf"))});
        QTRY_VERIFY(allRead(session));
        // A file without a password reads well but still blocks the run, as there is nothing to
        // unlock.
        QCOMPARE(session.blocker(), QStringLiteral("This PDF has no password to remove."));

        session.addFiles({pdf(QStringLiteral("locked.pdf"))}); // replaces the file
        QTRY_VERIFY(allRead(session));
        QCOMPARE(names(session), QStringList{"locked.pdf"});
        session.setPassword(session.files().first().key, QStringLiteral("secret"));
        QTRY_VERIFY(session.canRun());
        session.run();
        QTRY_VERIFY(session.output().has_value());
        QCOMPARE(session.output()->bytes, QByteArrayLiteral("unlocked:secret"));
        QCOMPARE(session.output()->fileName, QStringLiteral("locked-unlocked.pdf"));

        // The second run uses the same session, which still holds the first result. After the
        // failure that result must be gone, or the user could save it beside an error message.
        m_runner->unlockRefuses = true;
        session.run();
        QTRY_VERIFY(!session.isBusy());
        QVERIFY(!session.output());
        QCOMPARE(session.error(), QStringLiteral("That password is not right. Nothing was saved."));
    }

    // The page as a user meets it: files dropped on the hero, more added, the
    // run, and the result saved through the save dialog.
    void mergePageFromDropToSave()
    {
        QList<QPair<QByteArray, QString>> saved;
        PdfLocalToolPageDialogs dialogs;
        // The picker returns the same c.pdf each time it is asked, and save only records its
        // arguments, so no system dialog opens and no file is written.
        dialogs.pickPdfs = []() -> QCoro::Task<QList<PickedFile>> { co_return QList<PickedFile>{pdf("c.pdf")}; };
        dialogs.save = [&saved](QByteArray bytes, QString name) -> QCoro::Task<std::optional<QString>> {
            saved.append({bytes, name});
            co_return QStringLiteral("/tmp/") + name;
        };
        PdfLocalToolPage page(*pdfLocalToolPageRow(QStringLiteral("merge_pdf")), m_runner, dialogs);
        page.resize(1280, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.hero()
                    ->findChild<QLabel *>(QStringLiteral("pdfToolHeroNote"))
                    ->text()
                    .contains(QLatin1String("never leave")));
        // The panel stays hidden until a first file arrives; then it takes the place of the hero.
        QVERIFY(!page.panel()->isVisible());

        QVERIFY(!page.hero()->button()); // the hero's button takes several files at once
        clickButton(page.hero()->severalFilesButton());
        QTRY_VERIFY(page.panel()->isVisible());
        QCOMPARE(names(*page.session()), QStringList{"c.pdf"});
        page.hero()->takeFile(pdf(QStringLiteral("a.pdf"))); // as a drop on the card
        QTRY_COMPARE(page.panel()->fileList()->count(), 2);
        QVERIFY(!page.hero()->isVisible());
        clickButton(page.panel()->findChild<CustomButton *>(QStringLiteral("pdfToolAddFiles")));
        // The list now reads c, a, c: picking a file name that is already there adds a second
        // entry and does not replace the first.
        QTRY_COMPARE(page.panel()->fileList()->count(), 3);
        // The page count appears once the file has been read, so this text has to be waited for.
        QTRY_VERIFY(page.panel()->fileList()->item(2)->text().contains(QLatin1String("4 pages")));
        QVERIFY(page.panel()->fileList()->item(2)->text().startsWith(QLatin1String("c.pdf")));

        // Delete removes the selected file.
        page.panel()->fileList()->setCurrentRow(0);
        page.panel()->fileList()->setFocus();
        QTest::keyClick(page.panel()->fileList(), Qt::Key_Delete);
        QCOMPARE(names(*page.session()), QStringList({"a.pdf", "c.pdf"}));

        QTRY_VERIFY(page.panel()->runButton()->isEnabled());
        clickButton(page.panel()->runButton());
        QTRY_VERIFY(page.panel()->saveButton()->isVisible());
        QCOMPARE(page.panel()->resultLabel()->text(), QStringLiteral("2 files merged into one PDF."));
        QVERIFY(saved.isEmpty()); // nothing is written before the user saves
        clickButton(page.panel()->saveButton());
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(saved.first().second, QStringLiteral("merged.pdf"));
        // The bytes name a.pdf before c.pdf with empty passwords, so the order on screen is the
        // order that was merged.
        QCOMPARE(saved.first().first, QByteArrayLiteral("a.pdf:,c.pdf:"));

        // The merged PDF can go straight to the editor.
        QList<NavigationState> openings;
        // The builder stands in for the editor: it notes each navigation and returns a bare
        // widget, so the test needs no real editor page.
        appRouter().setPageBuilder(QStringLiteral("edit"), [&openings](const NavigationState &state) {
            openings.append(state);
            return new QWidget;
        });
        QVERIFY(page.panel()->editButton()->isVisible());
        clickButton(page.panel()->editButton());
        QTRY_COMPARE(openings.size(), 1);
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/edit"));
    }

    void everyPageSaysTheFilesStayHere_data()
    {
        QTest::addColumn<QString>("toolId");
        // One data row per entry in the page table, so a tool added there is tested without a
        // change here.
        for (const PdfLocalToolPageRow &row : pdfLocalToolPageRows())
            QTest::newRow(qPrintable(row.toolId)) << row.toolId;
    }
    void everyPageSaysTheFilesStayHere()
    {
        QFETCH(QString, toolId);
        PdfLocalToolPage page(*pdfLocalToolPageRow(toolId), m_runner, {});
        QVERIFY(page.hero()
                    ->findChild<QLabel *>(QStringLiteral("pdfToolHeroNote"))
                    ->text()
                    .contains(QLatin1String("your files never leave it")));
        // The upload question has to come first in the list. The size check below then makes sure
        // that the page shows as many questions as its row defines.
        QCOMPARE(page.faq()->items().first()->question(), QStringLiteral("Are my files uploaded?"));
        QCOMPARE(page.faq()->items().size(), page.row().faq.size());
    }
};

QTEST_MAIN(TestPdfLocalToolPages)
#include "tst_pdf_local_tool_pages.moc"
