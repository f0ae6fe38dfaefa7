/*
 * Drives downloadConversionFile along two routes: a real QFileDialog that a polling timer finds
 * and answers, and a chooser installed with setSaveLocationChooser that hands back a path with no
 * user involved. In both, runTask drives the coroutine and returns a TaskOutcome holding either a
 * value or an error. The cases that save, cancel or fail look at the disk as well as at the
 * outcome, so a reported path without the right bytes does not pass. The chooser outlives a single
 * test function, so it has to be cleared before the next case needs the dialog.
 */
#include "services/ui/conversion_download.h"
#include "support/task_outcome.h"

#include <QApplication>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// A file that cannot be opened reads as an empty array, so a missing file and an empty one look
// the same; compare against non-empty bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the download while `answer` plays the user in the save dialog.
TaskOutcome<std::optional<QString>> downloadAnswering(const QByteArray &bytes, const QString &fileName,
                                                      std::function<void(QFileDialog *)> answer,
                                                      std::optional<QString> sourcePath = std::nullopt)
{
    // The dialog appears only while runTask is waiting, after this function has handed over
    // control, so a timer has to look for it. The lambda captures by reference, which holds
    // because poll and answer live until runTask returns.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (dialog && dialog->isVisible()) {
                // Stopped before answering, so that a later tick cannot answer the same dialog a
                // second time if answer lets events run.
                poll.stop();
                answer(dialog);
                return;
            }
        }
    });
    poll.start();
    return runTask(downloadConversionFile(bytes, fileName, sourcePath), 10000);
}

} // namespace

class TestConversionDownload : public QObject
{
    Q_OBJECT

private slots:
    void savesToTheChosenPath();
    void cancelWritesNothing();
    void replacesAnExistingFile();
    void failedWriteLeavesNoFile();
    void dialogOpensWhereTheSourceCameFrom_data();
    void dialogOpensWhereTheSourceCameFrom();
};

void TestConversionDownload::savesToTheChosenPath()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("chosen.docx"));
    // The text has 14 characters; length 15 also takes in the literal's closing NUL, so the saved
    // file must carry a zero byte through unchanged.
    const QByteArray bytes("PK\x03\x04 docx body", 15);
    QString suggested;
    // Starts at the opposite of the expected value, so the comparison below fails if the answer
    // never ran.
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QStringList filters;

    const auto outcome =
        downloadAnswering(bytes, QStringLiteral("../../reports/report.docx"), [&](QFileDialog *dialog) {
            suggested = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            mode = dialog->acceptMode();
            filters = dialog->nameFilters();
            dialog->selectFile(target);
            // QFileDialog declares accept() protected, while QDialog's is public and virtual; the
            // cast makes the call possible and it still lands in the file dialog's override.
            static_cast<QDialog *>(dialog)->accept(); // the file dialog's own checks still run
        });
    QVERIFY2(outcome.finished && outcome.value, outcome.errorText().c_str());
    QCOMPARE(suggested, QStringLiteral("report.docx"));
    QCOMPARE(mode, QFileDialog::AcceptSave);
    QVERIFY(filters.size() <= 1); // no type filter beyond "all files"
    QCOMPARE(outcome.value->value_or(QString()), target);
    QCOMPARE(readAll(target), bytes);
}

void TestConversionDownload::cancelWritesNothing()
{
    QTemporaryDir dir;
    const auto outcome = downloadAnswering("bytes", QStringLiteral("converted.pdf"), [&](QFileDialog *dialog) {
        // A name is picked before rejecting, so the case shows that the rejection decides, even
        // with a usable path selected.
        dialog->selectFile(dir.filePath(QStringLiteral("never.pdf")));
        dialog->reject();
    });
    QVERIFY(outcome.finished);
    QVERIFY(outcome.value);
    // Two optionals are nested here: the outer one says the task returned normally, the inner one
    // is empty because no path was chosen. A cancel is therefore a result and not an error.
    QVERIFY(!*outcome.value);
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestConversionDownload::replacesAnExistingFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("pages.zip"));
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old content is far longer than the new: overwriting 3 bytes without truncating would
        // leave 9997 of the old ones behind. The enclosing scope closes the file, so all of it is
        // on disk before the download starts.
        old.write(QByteArray(10000, 'o'));
    }
    // The coroutine reads target through the closure, so the chooser has to stay installed until
    // runTask returns.
    setSaveLocationChooser([target](QString) -> QCoro::Task<std::optional<QString>> { co_return target; });
    const auto outcome = runTask(downloadConversionFile("new", QStringLiteral("converted_pages.zip")));
    // Cleared ahead of the checks, because a failing QVERIFY returns at once and would leave the
    // chooser in place for the next case.
    setSaveLocationChooser({});
    QVERIFY2(outcome.value, outcome.errorText().c_str());
    QCOMPARE(readAll(target), QByteArray("new"));
}

void TestConversionDownload::failedWriteLeavesNoFile()
{
    QTemporaryDir dir;
    // The parent folder is never created, so the file cannot be opened for writing. The closing
    // check on dir also shows that the download did not create that folder.
    const QString target = dir.filePath(QStringLiteral("missing-folder/out.pdf"));
    setSaveLocationChooser([target](QString) -> QCoro::Task<std::optional<QString>> { co_return target; });
    const auto outcome = runTask(downloadConversionFile("bytes", QStringLiteral("out.pdf")));
    setSaveLocationChooser({});
    QVERIFY(outcome.errorAs<std::runtime_error>());
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestConversionDownload::dialogOpensWhereTheSourceCameFrom_data()
{
    QTest::addColumn<bool>("withSource");
    QTest::addColumn<bool>("sourceFolderExists");
    QTest::newRow("source folder") << true << true;
    // With the folder gone the expected place is the same as with no source at all: the documents
    // folder, or home if that does not exist either.
    QTest::newRow("source folder gone") << true << false;
    QTest::newRow("no source") << false << false;
}

void TestConversionDownload::dialogOpensWhereTheSourceCameFrom()
{
    QFETCH(bool, withSource);
    QFETCH(bool, sourceFolderExists);
    // The program's working folder is a folder of its own here, so that
    // opening in it would show.
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    QTemporaryDir sources;
    const QString folder =
        sourceFolderExists ? sources.filePath(QStringLiteral("scans")) : QStringLiteral("/nonexistent/scans");
    if (sourceFolderExists)
        QVERIFY(QDir().mkpath(folder));
    const std::optional<QString> source =
        withSource ? std::optional<QString>(folder + QStringLiteral("/report.pdf")) : std::nullopt;

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString expected = sourceFolderExists ? folder : (QDir(documents).exists() ? documents : QDir::homePath());
    // The folder rule is checked on its own first; the dialog below then has to open in that same
    // folder.
    QCOMPARE(saveStartFolder(source), expected);

    QString shown;
    const auto outcome = downloadAnswering(
        "bytes", QStringLiteral("report.docx"),
        [&](QFileDialog *dialog) {
            shown = dialog->directory().absolutePath();
            dialog->reject();
        },
        source);
    QDir::setCurrent(previous);
    QVERIFY(outcome.finished);
    QCOMPARE(shown, QDir(expected).absolutePath());
    QVERIFY(shown != QDir(work.path()).absolutePath());
}

QTEST_MAIN(TestConversionDownload)
#include "tst_conversion_download.moc"
