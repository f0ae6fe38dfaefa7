/*
 * Tests the button that asks for a file, checks it and hands it to its host, showing warnings and
 * progress along the way. A tap opens the dialog, the chosen name is checked, the content is read
 * if need be, and the host's coroutine runs while the button counts as processing. FakeDialog and
 * FakeHost stand at the two ends of that path, and their gates let a case stop it halfway and look
 * at the button's state. A case queues the dialog's answers before it taps, and init and cleanup
 * install and remove the fakes around each run.
 */
#include "components/dotted_border_container.h"
#include "components/file_pick_warning_scope.h"
#include "components/file_type_warning_banner.h"
#include "components/select_file_button.h"
#include "services/conversion/file_picking.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace {

// Holds a coroutine until the test releases it.
class Gate : public QObject
{
    Q_OBJECT
public:
    void release() { emit released(); }
signals:
    // A signal is not remembered: a release with nobody waiting is lost. Cases therefore release a
    // gate after the coroutine has reached it.
    void released();
};

// Stands in for the open-file dialog. Each pick takes the next queued answer;
// with `hold` set, the dialog stays open until the gate is released.
struct FakeDialog {
    // Answers in the order they will be given. An entry without a value stands for a cancelled
    // dialog.
    QList<std::optional<QList<PickedFile>>> answers;
    int opened = 0;
    // Counted after the gate, while opened is counted before it, so the two differ as long as a
    // dialog is held open.
    int answered = 0;
    bool hold = false;
    Gate gate;

    void queue(const PickedFile &file) { answers.append(QList<PickedFile>{file}); }
    void queueCancel() { answers.append(std::nullopt); }

    // The returned function keeps a pointer to this object, so the fake has to outlive any pick
    // that is still running.
    OpenFileDialog function()
    {
        return [this](FilePickKind, QStringList) -> QCoro::Task<std::optional<QList<PickedFile>>> {
            ++opened;
            // Read once, when the dialog opens. Clearing it later does not free a pick that is
            // already waiting; that takes a release.
            if (hold)
                co_await qCoro(&gate, &Gate::released);
            ++answered;
            // With nothing queued the dialog acts as cancelled, so cases that care only about it
            // opening need not queue a file.
            co_return answers.isEmpty() ? std::nullopt : answers.takeFirst();
        };
    }
};

// No path is set, so the button has nothing to read from disk. The default bytes are no real PDF,
// which does not matter, as the button accepts a file by its name.
PickedFile inMemory(const QString &name, const QByteArray &bytes = "data")
{
    return PickedFile{name, bytes.size(), std::nullopt, bytes};
}

// A host that records what it is handed; with `hold` set it stays busy until released.
struct FakeHost {
    QList<PickedFile> received;
    int finished = 0;
    bool hold = false;
    bool fail = false;
    Gate gate;
    int downloads = 0;

    // The handler points back to this host, so the host has to outlive a hand-over in progress.
    FileSelectedHandler handler()
    {
        return [this](PickedFile file) -> QCoro::Task<> {
            // Recorded before the gate and counted as finished after it, so a case can tell a
            // hand-over that has begun from one that is done.
            received.append(file);
            if (hold)
                co_await qCoro(&gate, &Gate::released);
            // Counted before the throw, so a failing hand-over counts as finished too.
            ++finished;
            if (fail)
                throw std::runtime_error("host failed");
        };
    }
};

// The config refers to the host from both callbacks, so the host must live as long as any button
// using it.
SelectFileButtonConfig pdfConfig(FakeHost &host)
{
    SelectFileButtonConfig config;
    config.label = QStringLiteral("Select PDF File");
    config.fileType = PickableFileType::pdf;
    config.onFileSelected = host.handler();
    config.onDownload = [&host] { ++host.downloads; };
    return config;
}

// Empty both when there is no banner and when it is hidden. Visibility is judged relative to the
// button, so this does not depend on the window being on screen.
QString bannerText(const SelectFileButton &button)
{
    const auto *banner = button.findChild<FileTypeWarningBanner *>();
    return banner && banner->isVisibleTo(&button) ? banner->message() : QString();
}

// Aims at the middle of the painted face, because the widget can be wider than the part that
// reacts.
void clickFace(SelectFileButton &button)
{
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.faceRect().center().toPoint());
}

} // namespace

class TestSelectFileButton : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeDialog> m_dialog;
    std::unique_ptr<FakeHost> m_host;
    // Nothing is ever written here; it gives paths that are certain not to exist.
    QTemporaryDir m_emptyDir;

private slots:
    void init()
    {
        m_dialog = std::make_unique<FakeDialog>();
        m_host = std::make_unique<FakeHost>();
        setOpenFileDialog(m_dialog->function());
    }
    // The installed functions point into the fakes, so they are removed before the fakes are
    // freed. Clearing the dialog for several files here also covers a case that ended early on a
    // failed check.
    void cleanup()
    {
        setOpenFileDialog({});
        setOpenSeveralFilesDialog({});
        m_dialog.reset();
        m_host.reset();
    }

    // The face is at least 320 and at most 400 wide and takes a share of the offered width in
    // between. With no width offered it takes the maximum.
    void faceWidth_data()
    {
        QTest::addColumn<std::optional<qreal>>("offered");
        QTest::addColumn<qreal>("expected");
        QTest::newRow("unbounded takes max") << std::optional<qreal>() << 400.0;
        QTest::newRow("narrow clamps to min") << std::optional<qreal>(500) << 320.0;
        QTest::newRow("share of offered") << std::optional<qreal>(1020) << 360.0;
        QTest::newRow("wide clamps to max") << std::optional<qreal>(2000) << 400.0;
    }
    void faceWidth()
    {
        QFETCH(std::optional<qreal>, offered);
        QFETCH(qreal, expected);
        SelectFileButtonConfig config;
        QCOMPARE(SelectFileButton::faceWidthFor(offered, config), expected);

        if (offered) { // the widget centres a face of that width in what it is given
            SelectFileButton button(config);
            button.resize(int(*offered), 80);
            QCOMPARE(button.faceRect().width(), expected);
            // For 1020 the face is 360 wide and centred on 510, so it runs from 330 to 690.
            QCOMPARE(button.faceRect().center().x(), *offered / 2);
        }
    }

    // One button goes through two refusals and a success. All answers are queued up front and
    // taken one per click.
    void wrongTypeTwiceThenRightFile()
    {
        SelectFileButton button(pdfConfig(*m_host));
        button.resize(1000, 200);
        button.show();
        m_dialog->queue(inMemory("report.docx"));
        m_dialog->queue(inMemory("photo.png"));
        // The upper-case ending is accepted, so the type check ignores case.
        m_dialog->queue(inMemory("scan.PDF", "%PDF"));

        clickFace(button);
        QTRY_COMPARE(bannerText(button), QStringLiteral("Invalid file type (.docx). Please select a PDF file (.pdf)."));
        QVERIFY(!button.isPicking());

        clickFace(button);
        QTRY_COMPARE(bannerText(button), QStringLiteral("Invalid file type (.png). Please select a PDF file (.pdf)."));
        // The second warning replaces the first in the same banner and does not stack another one.
        QCOMPARE(button.findChildren<FileTypeWarningBanner *>().size(), 1);
        QVERIFY(m_host->received.isEmpty());

        clickFace(button);
        QTRY_COMPARE(m_host->received.size(), 1);
        QCOMPARE(m_host->received.first().name, QStringLiteral("scan.PDF"));
        QCOMPARE(m_host->received.first().bytes, QByteArray("%PDF"));
        QTRY_VERIFY(!button.isPicking());
        // Accepting a file also removes the warning left by the refusals before it.
        QCOMPARE(bannerText(button), QString());
        QCOMPARE(button.shownWarning(), std::nullopt);
        QCOMPARE(m_dialog->opened, 3);
    }

    // Picks that must not reach the host. The size of the refused movie is 4 GiB, written with LL
    // because the shift would overflow an int.
    void pickThatHandsNothingOver_data()
    {
        QTest::addColumn<std::optional<PickedFile>>("choice"); // none: the dialog is cancelled
        QTest::addColumn<QString>("warning");                  // empty: the earlier warning stays
        // This folder is never created, so opening a path below it fails.
        const QString missing = m_emptyDir.filePath(QStringLiteral("gone/"));
        using Choice = std::optional<PickedFile>;
        QTest::newRow("cancelled") << Choice() << "";
        // Treated like a cancelled dialog: there is nothing to hand over and no message of its
        // own.
        QTest::newRow("neither bytes nor path") << Choice(PickedFile{"x.pdf", 10, std::nullopt, std::nullopt}) << "";
        QTest::newRow("accepted name, unreadable")
            << Choice(PickedFile{"x.pdf", 10, missing + "x.pdf", std::nullopt}) << "Could not read this file.";
        // Judged by name before any read: an unreadable refused file gets the type warning.
        QTest::newRow("refused name, never read")
            << Choice(PickedFile{"movie.mp4", 4LL << 30, missing + "movie.mp4", std::nullopt})
            << "Invalid file type (.mp4). Please select a PDF file (.pdf).";
    }
    void pickThatHandsNothingOver()
    {
        QFETCH(std::optional<PickedFile>, choice);
        QFETCH(QString, warning);
        SelectFileButton button(pdfConfig(*m_host));
        button.resize(1000, 200);
        button.show();
        // A first refused pick puts a known warning in place, so the second pick shows whether it
        // keeps that warning or replaces it.
        const QString earlier = QStringLiteral("Invalid file type (.txt). Please select a PDF file (.pdf).");
        m_dialog->queue(inMemory("a.txt"));
        button.onButtonTap();
        QTRY_COMPARE(button.shownWarning(), std::optional<QString>(earlier));

        if (choice)
            m_dialog->queue(*choice);
        else
            m_dialog->queueCancel();
        button.onButtonTap();
        QTRY_VERIFY(!button.isPicking());
        // An empty warning column means that the earlier text has to be still there.
        const QString expected = warning.isEmpty() ? earlier : warning;
        QCOMPARE(button.shownWarning(), std::optional<QString>(expected));
        QCOMPARE(bannerText(button), expected);
        // One opening for the first refusal and one for the pick under test: the button does not
        // reopen the dialog by itself.
        QCOMPARE(m_dialog->opened, 2);
        QVERIFY(m_host->received.isEmpty());
        QCOMPARE(button.labelText(), QStringLiteral("Select PDF File"));

        // The next good pick clears the warning.
        m_dialog->queue(inMemory("a.pdf"));
        button.onButtonTap();
        QTRY_COMPARE(m_host->received.size(), 1);
        QCOMPARE(button.shownWarning(), std::nullopt);
    }

    // A host that takes several files gets a pick whole, in the dialog's
    // order, through the dialog for several; a wrong name refuses all of it.
    void pickOfSeveralFiles_data()
    {
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QStringList>("handed"); // empty: nothing handed over
        QTest::addColumn<QString>("warning");
        // The names are out of alphabetical order on purpose, so any sorting on the way would
        // show.
        QTest::newRow("in the dialog's order")
            << QStringList{"b.pdf", "a.pdf", "c.pdf"} << QStringList{"b.pdf", "a.pdf", "c.pdf"} << "";
        // A single file still arrives through the handler for several, as a list of one.
        QTest::newRow("one alone") << QStringList{"a.pdf"} << QStringList{"a.pdf"} << "";
        QTest::newRow("a wrong name refuses all") << QStringList{"a.pdf", "notes.txt"} << QStringList()
                                                  << "Invalid file type (.txt). Please select a PDF file (.pdf).";
    }
    void pickOfSeveralFiles()
    {
        QFETCH(QStringList, picked);
        QFETCH(QStringList, handed);
        QFETCH(QString, warning);
        // A second fake beside m_dialog, so the two opened counters tell which dialog the button
        // chose.
        FakeDialog several;
        QList<PickedFile> files;
        for (const QString &name : picked)
            files.append(inMemory(name));
        several.answers.append(files);
        setOpenSeveralFilesDialog(several.function());
        QList<QList<PickedFile>> received;
        SelectFileButtonConfig config = pdfConfig(*m_host);
        // The one-file handler from pdfConfig is still set; giving this one as well is what
        // switches the button to the other dialog and handler.
        config.onFilesSelected = [&received](QList<PickedFile> files) -> QCoro::Task<> {
            received.append(files);
            co_return;
        };
        SelectFileButton button(config);
        button.resize(1000, 200);
        button.show();
        button.onButtonTap();
        // Both flags are waited for, since the hand-over goes on after the picking has a result.
        QTRY_VERIFY(!button.isPicking() && !button.isProcessing());
        QCOMPARE(several.opened, 1);
        QCOMPARE(m_dialog->opened, 0);
        QVERIFY(m_host->received.isEmpty()); // the one-file entry is not used
        if (handed.isEmpty()) {
            QVERIFY(received.isEmpty());
            QCOMPARE(button.shownWarning(), std::optional<QString>(warning));
            // A refused pick has nothing further to compare, and first() below needs an entry.
            return;
        }
        QCOMPARE(received.size(), 1);
        QStringList names;
        for (const PickedFile &file : received.first())
            names << file.name;
        QCOMPARE(names, handed);
    }

    // A one-file host keeps the dialog for one file; while the host holds
    // listed files a tap asks it to convert them and opens no dialog.
    void oneFileDialogAndConvertTap()
    {
        // Installed although it should stay unused, so that a button choosing the wrong dialog
        // would be counted.
        FakeDialog several;
        setOpenSeveralFilesDialog(several.function());
        SelectFileButton button(pdfConfig(*m_host));
        button.resize(1000, 200);
        button.show();
        m_dialog->queue(inMemory("a.pdf"));
        button.onButtonTap();
        QTRY_COMPARE(m_host->received.size(), 1);
        QCOMPARE(several.opened, 0);

        int converts = 0;
        SelectFileButtonConfig config = pdfConfig(*m_host);
        // With this callback set a tap means converting, so both the label and the action of the
        // button change.
        config.onConvert = [&converts] { ++converts; };
        config.convertLabel = QStringLiteral("Convert 2 Files");
        // The first hand-over has to be over, as a tap on a busy button is ignored and the convert
        // tap would be lost.
        QTRY_VERIFY(!button.isProcessing());
        button.setConfig(config);
        QCOMPARE(button.labelText(), QStringLiteral("Convert 2 Files"));
        clickFace(button);
        QCOMPARE(converts, 1);
        // Still the one opening from the first pick.
        QCOMPARE(m_dialog->opened, 1);
    }

    void tapsIgnoredWhilePickingOrProcessing()
    {
        SelectFileButton button(pdfConfig(*m_host));
        button.show();
        // Both ends are held, so the path stops twice: first with the dialog open, then with the
        // host at work.
        m_dialog->hold = true;
        m_host->hold = true;
        m_dialog->queue(inMemory("a.pdf"));

        button.onButtonTap();
        // True as soon as the tap returns, without waiting, which closes the gap in which a second
        // tap could open another dialog.
        QVERIFY(button.isPicking());
        QVERIFY(!button.isTappable());
        // Tried both as a direct call and as a real click, because the two enter the button by
        // different ways.
        button.onButtonTap();
        clickFace(button);
        QCOMPARE(m_dialog->opened, 1);

        // The dialog now answers, and the button goes on to the host, which is still held.
        m_dialog->gate.release();
        QTRY_VERIFY(button.isProcessing());
        QVERIFY(button.isProgressTimerRunning());
        QVERIFY(button.labelText().startsWith(QStringLiteral("Converting\u2026 ")));
        button.onButtonTap();
        QCOMPARE(m_dialog->opened, 1);

        m_host->gate.release();
        QTRY_VERIFY(!button.isProcessing());
        QVERIFY(!button.isPicking());
        QVERIFY(!button.isProgressTimerRunning());
        // The progress returns to zero, so the next hand-over does not start from the old value.
        QCOMPARE(button.progress(), 0.0);
        QCOMPARE(button.labelText(), QStringLiteral("Select PDF File"));
    }

    // An exception from the host must not leave the button stuck as busy. It is not shown as a
    // file warning either, since the file itself was accepted.
    void hostFailureEndsHandOverQuietly()
    {
        m_host->fail = true;
        SelectFileButton button(pdfConfig(*m_host));
        m_dialog->queue(inMemory("a.pdf"));
        button.onButtonTap();
        QTRY_COMPARE(m_host->received.size(), 1);
        QTRY_VERIFY(!button.isPicking());
        QVERIFY(!button.isProcessing());
        QCOMPARE(button.shownWarning(), std::nullopt);
    }

    void isAnAccessibleButton()
    {
        SelectFileButtonConfig config = pdfConfig(*m_host);
        SelectFileButton button(config);
        button.show();
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(&button);
        QVERIFY(access);
        QCOMPARE(access->role(), QAccessible::Button);
        QCOMPARE(access->text(QAccessible::Name), QStringLiteral("Select PDF File"));
        // Assistive tools press it like any button.
        QAccessibleActionInterface *actions = access->actionInterface();
        QVERIFY(actions);
        // Nothing is queued, so the dialog counts as cancelled and the pick ends by itself.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(m_dialog->opened, 1);
        QTRY_VERIFY(!button.isPicking());

        config.isLoading = true;
        button.setConfig(config);
        // Asked through the interface obtained earlier: the accessible name follows the label as
        // it changes.
        QCOMPARE(access->text(QAccessible::Name), QStringLiteral("Converting\u2026 0%"));
    }

    void onlyTheFaceResponds()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *button = new SelectFileButton(pdfConfig(*m_host));
        // A second widget gives the pointer a place to rest that is outside the button.
        auto *below = new QWidget;
        below->setFixedHeight(40);
        layout->addWidget(button);
        layout->addWidget(below);
        window.resize(1000, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint face = button->faceRect().center().toPoint();
        // Two pixels from the left edge of a button far wider than its face: inside the widget but
        // beside the part that reacts. The next check makes sure of it.
        const QPoint beside(2, face.y());
        QVERIFY(!button->faceRect().contains(beside));

        // The pointer is moved away first, so the reference picture shows the button without any
        // hover effect.
        QTest::mouseMove(below, QPoint(5, 5));
        const QImage idle = button->grab().toImage();
        QTest::mouseMove(button, beside);
        // Waits until the button knows about the pointer; otherwise the pictures would match
        // simply because the move had not arrived yet.
        QTRY_VERIFY(button->underMouse());
        QCOMPARE(button->grab().toImage(), idle);
        QCOMPARE(button->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(button, face);
        QTRY_COMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(button->grab().toImage() != idle);

        QTest::mouseClick(button, Qt::LeftButton, {}, beside);
        QCOMPARE(m_dialog->opened, 0);
        // The keyboard works wherever the pointer is, here while it is beside the face.
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(m_dialog->opened, 1);
    }

    void tapWhileHostLoadingDoesNothing()
    {
        SelectFileButtonConfig config = pdfConfig(*m_host);
        config.isLoading = true;
        SelectFileButton button(config);
        button.show();
        // Loading is set in the config the button is built with, so the timer has to start without
        // any later setConfig call.
        QVERIFY(button.isProgressTimerRunning()); // busy from the start
        clickFace(button);
        button.onButtonTap();
        QCOMPARE(m_dialog->opened, 0);
        QCOMPARE(m_host->downloads, 0);
    }

    void downloadStateRunsDownload_data()
    {
        QTest::addColumn<bool>("hostBusy");
        QTest::newRow("idle host") << false;
        QTest::newRow("busy host") << true;
    }
    // A finished download takes precedence over a loading host: in the busy row the label and the
    // action are still those of the download.
    void downloadStateRunsDownload()
    {
        QFETCH(bool, hostBusy);
        SelectFileButtonConfig config = pdfConfig(*m_host);
        config.isDownloadReady = true;
        config.isLoading = hostBusy;
        config.downloadLabel = QStringLiteral("Download Word File");
        SelectFileButton button(config);
        button.resize(800, 100);
        button.show();
        QCOMPARE(button.labelText(), QStringLiteral("Download Word File"));
        clickFace(button);
        clickFace(button);
        QTest::keyClick(&button, Qt::Key_Space);
        // Two clicks and one press of the space bar. The download does not make the button busy,
        // so repeated presses all count.
        QCOMPARE(m_host->downloads, 3);
        QCOMPARE(m_dialog->opened, 0);
    }

    void progressStepsTowardsCeiling()
    {
        SelectFileButtonConfig config = pdfConfig(*m_host);
        SelectFileButton button(config);
        QCOMPARE(button.labelText(), QStringLiteral("Select PDF File"));

        config.isLoading = true;
        button.setConfig(config);
        QVERIFY(button.isProgressTimerRunning());
        QCOMPARE(button.labelText(), QStringLiteral("Converting\u2026 0%"));
        // The real timer advances it; exact steps are checked with hand-driven ticks below.
        QTRY_VERIFY_WITH_TIMEOUT(button.progress() > 0, 2000);
        const qreal previous = button.progress();
        QTRY_VERIFY_WITH_TIMEOUT(button.progress() > previous, 2000);
        QVERIFY(button.progress() <= SelectFileButton::progressCeiling);
        // No events are handled between reading the label and the progress, so both belong to the
        // same tick. The label shows the progress rounded to whole percent.
        QCOMPARE(button.labelText(), QStringLiteral("Converting\u2026 %1%").arg(qRound(button.progress() * 100)));

        config.isLoading = false;
        button.setConfig(config);
        QVERIFY(!button.isProgressTimerRunning());
        QCOMPARE(button.progress(), 0.0);
        QCOMPARE(button.labelText(), QStringLiteral("Select PDF File"));
    }

    // The steps shrink towards the ceiling: the first 11 ticks reach 72 percent, the next 11 add
    // only 17 more, and by tick 200 it stands at 95.
    void progressNeverPassesNinetyFive()
    {
        SelectFileButtonConfig config = pdfConfig(*m_host);
        config.isLoading = true;
        SelectFileButton button(config);
        // Drive the timer by hand: 200 ticks is far past the point where it levels off.
        auto *timer = button.findChild<QTimer *>(QStringLiteral("progressTimer"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 90);
        // Stopped so that only the ticks driven by hand count. At 90 ms each, 200 real ticks would
        // take 18 seconds.
        timer->stop();
        QList<int> shown;
        for (int tick = 1; tick <= 200; ++tick) {
            // QTimer's timeout is a private signal that other code cannot emit, so it is called by
            // name.
            QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
            QVERIFY(button.progress() <= 0.95);
            if (tick == 11 || tick == 22 || tick == 200)
                shown.append(button.labelText().section(QLatin1Char(' '), 1).chopped(1).toInt());
        }
        QCOMPARE(shown, QList<int>({72, 89, 95}));
        QCOMPARE(button.labelText(), QStringLiteral("Converting\u2026 95%"));
    }

    void hostLoadingIgnoredWhileProcessing()
    {
        SelectFileButtonConfig config = pdfConfig(*m_host);
        // Keeps the hand-over running while the host's own flag is changed below.
        m_host->hold = true;
        SelectFileButton button(config);
        m_dialog->queue(inMemory("a.pdf"));
        button.onButtonTap();
        QTRY_VERIFY(button.isProcessing());

        // The host flips its own flag while the hand-over runs: the timer stays ours.
        config.isLoading = true;
        button.setConfig(config);
        config.isLoading = false;
        button.setConfig(config);
        // Switching the flag off would normally stop the timer, but here the hand-over still needs
        // it.
        QVERIFY(button.isProgressTimerRunning());

        // Host still busy when the hand-over ends: progress keeps running.
        config.isLoading = true;
        button.setConfig(config);
        // Ends the hand-over while the host still says it is loading, so the busy state passes
        // from one reason to the other without a break.
        m_host->gate.release();
        QTRY_VERIFY(!button.isProcessing());
        QVERIFY(button.isProgressTimerRunning());
        QVERIFY(button.labelText().startsWith(QStringLiteral("Converting")));
    }

    void dropZoneWarningShownAndClearedByPick()
    {
        DottedBorderContainerConfig zoneConfig;
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        auto *button = new SelectFileButton(pdfConfig(*m_host));
        layout->addWidget(button);
        DottedBorderContainer zone(zoneConfig, column);
        zone.resize(900, 400);
        zone.show();

        FilePickWarningScope *scope = zone.warningNotifier();
        // The button finds the zone's notifier through its surroundings, so both use one slot for
        // the warning. A drop refused by the zone and a pick refused by the button therefore
        // appear in the same banner.
        QCOMPARE(FilePickWarningScope::maybeNotifierOf(button), scope);
        scope->setWarning(QStringLiteral("Please drop a PDF file (.pdf)."));
        QCOMPARE(bannerText(*button), QStringLiteral("Please drop a PDF file (.pdf)."));

        // A wrong pick goes into the shared slot, replacing the zone's text.
        m_dialog->queue(inMemory("a.xlsx"));
        button->onButtonTap();
        QTRY_COMPARE(scope->warning(),
                     std::optional<QString>("Invalid file type (.xlsx). Please select a PDF file (.pdf)."));
        QCOMPARE(bannerText(*button), *scope->warning());

        m_dialog->queue(inMemory("a.pdf"));
        button->onButtonTap();
        QTRY_COMPARE(m_host->received.size(), 1);
        // The good pick empties the shared slot itself, not just the banner.
        QCOMPARE(scope->warning(), std::nullopt);
        QCOMPARE(bannerText(*button), QString());
    }

    // Deletes the button at both points where its coroutine can be waiting: with the dialog open
    // and with the host at work.
    void buttonGoneDuringPickOrHandOver()
    {
        m_dialog->hold = true;
        auto *button = new SelectFileButton(pdfConfig(*m_host));
        m_dialog->queue(inMemory("a.pdf"));
        button->onButtonTap();
        delete button;
        m_dialog->gate.release();
        // The dialog still runs to its end after the button is gone, but its answer must not be
        // handed to the host.
        QTRY_COMPARE(m_dialog->answered, 1);
        QCOMPARE(m_host->received.size(), 0);

        m_dialog->hold = false;
        m_host->hold = true;
        button = new SelectFileButton(pdfConfig(*m_host));
        m_dialog->queue(inMemory("b.pdf"));
        button->onButtonTap();
        // The host has the file and is waiting at its gate, so the button is deleted in the middle
        // of the hand-over.
        QTRY_COMPARE(m_host->received.size(), 1);
        delete button;
        m_host->gate.release();
        QTRY_COMPARE(m_host->finished, 1); // and the button's side ends without touching it
    }
};

// The widgets need a full application object. The .moc include that follows is required because
// classes with Q_OBJECT are declared in this source file.
QTEST_MAIN(TestSelectFileButton)
#include "tst_select_file_button.moc"
