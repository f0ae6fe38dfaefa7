/*
 * Checks the way from a file dialog's answer to bytes in memory, with real files in a temporary
 * directory and a fake dialog. initTestCase() writes doc.pdf and empty.txt once, and the tests
 * share them, so no test may change them. The lower tests read by path or from a PickedFile; the
 * later ones install a FakeDialog with setOpenFileDialog() before they pick or choose. That dialog
 * is a global setting, which is why cleanup() clears it after each test.
 */
#include "services/conversion/file_picking.h"
#include "services/conversion/file_reading.h"
#include "support/task_outcome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// The arguments of one dialog call, kept so that a test can check they arrive unaltered.
struct DialogCall {
    FilePickKind kind;
    QStringList extensions;
};

// Stands in for the open-file dialog: answers with a fixed result and records its calls.
struct FakeDialog {
    // No value means the dialog was cancelled, which differs from an empty list of files.
    std::optional<QList<PickedFile>> answer;
    QList<DialogCall> calls;

    // The returned function points back at this object, so the FakeDialog must stay where it is
    // for as long as the function can be called.
    OpenFileDialog function()
    {
        // The parameters are taken by value so that the coroutine owns them instead of referring
        // to the caller's arguments.
        return [this](FilePickKind kind, QStringList extensions) -> QCoro::Task<std::optional<QList<PickedFile>>> {
            calls.append({kind, extensions});
            co_return answer;
        };
    }
};

// A failed check marks the running test as failed but returns only from this helper. The file is
// closed on return, so its content is on hand for the code that reads it next.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

} // namespace

class TestFileReading : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set in initTestCase(), which runs before the _data slots that use it.
    QString m_docPath;
    // 9 + 70000 + 5 = 70014 bytes. The explicit length keeps the NUL in the last piece; a reader
    // that stopped there would return only 70009.
    const QByteArray m_content = QByteArray("%PDF-1.4\n") + QByteArray(70000, 'x') + QByteArray("\0tail", 5);

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_docPath = m_dir.filePath(QStringLiteral("doc.pdf"));
        writeFile(m_docPath, m_content);
        writeFile(m_dir.filePath(QStringLiteral("empty.txt")), QByteArray());
    }

    void cleanup() { setOpenFileDialog({}); }

    void readPathBytesReadsWholeFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::newRow("binary with NUL") << "doc.pdf" << int(m_content.size());
        QTest::newRow("empty file") << "empty.txt" << 0;
    }
    void readPathBytesReadsWholeFile()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        const auto outcome = runTask(readPathBytes(m_dir.filePath(name)));
        QVERIFY2(!outcome.error, outcome.errorText().c_str());
        QCOMPARE(outcome.value->size(), size);
        // For the empty file the size check has already said everything.
        if (size)
            QCOMPARE(*outcome.value, m_content);
    }

    void readPathBytesFailsWithoutBytes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("nope.pdf"));
        QTest::newRow("directory") << m_dir.path();
        // doc.pdf is a regular file, so nothing can exist beneath it.
        QTest::newRow("below a file") << m_docPath + QStringLiteral("/inner.pdf");
        QTest::newRow("empty path") << QString();
        // Read errors after a successful open (root may open anything).
        QTest::newRow("I/O error while reading") << QStringLiteral("/proc/self/mem");
        if (geteuid() != 0) {
            const QString locked = m_dir.filePath(QStringLiteral("locked.pdf"));
            writeFile(locked, "secret");
            // Removes all permission bits, which has to wait until the content is written.
            QFile::setPermissions(locked, QFileDevice::Permissions());
            QTest::newRow("no permission") << locked;
        }
    }
    void readPathBytesFailsWithoutBytes()
    {
        QFETCH(QString, path);
        const auto outcome = runTask(readPathBytes(path));
        // The failure must arrive as a finished task, not as one that never ends.
        QVERIFY(outcome.finished);
        QVERIFY(!outcome.value);
        const auto error = outcome.errorAs<FileReadError>();
        QVERIFY2(error, outcome.errorText().c_str());
        // The error carries the path exactly as it was passed in, even when that is empty.
        QCOMPARE(error->path(), path);
    }

    void readPickedFileBytesPrefersCarriedBytes()
    {
        // Carried bytes win over the path, even when they are empty.
        const auto empty = runTask(readPickedFileBytes(PickedFile{"a.pdf", 0, m_docPath, QByteArray()}));
        QVERIFY(empty.value && empty.value->isEmpty());
        const auto carried = runTask(readPickedFileBytes(PickedFile{"a.pdf", 3, m_docPath, QByteArray("abc")}));
        QCOMPARE(*carried.value, QByteArray("abc"));
        // The stated size of 1 is no limit: all 70014 bytes are read.
        const auto fromPath = runTask(readPickedFileBytes(PickedFile{"a.pdf", 1, m_docPath, std::nullopt}));
        QCOMPARE(*fromPath.value, m_content);
    }

    // With neither bytes nor a path there is no file to blame, so the error is invalid_argument
    // instead of FileReadError, and its message names the file.
    void readPickedFileBytesWithNothingToRead()
    {
        const auto outcome = runTask(readPickedFileBytes(PickedFile{"lost.pdf", 5, std::nullopt, std::nullopt}));
        QVERIFY(outcome.errorAs<std::invalid_argument>());
        QVERIFY(QString::fromStdString(outcome.errorText()).contains(QStringLiteral("lost.pdf")));
    }

    void pickSingleFileNormalises_data()
    {
        QTest::addColumn<std::optional<QList<PickedFile>>>("answer");
        QTest::addColumn<std::optional<PickedFile>>("expected");
        const PickedFile withBytes{"a.pdf", 3, std::nullopt, QByteArray("abc")};
        const PickedFile pathOnly{"doc.pdf", 42, m_docPath, std::nullopt};
        // The size stays at the dialog's 42 although 70014 bytes are loaded; loading does not
        // correct it.
        const PickedFile loaded{"doc.pdf", 42, m_docPath, m_content};
        using Answer = std::optional<QList<PickedFile>>;
        using Expected = std::optional<PickedFile>;
        QTest::newRow("cancelled") << Answer() << Expected();
        QTest::newRow("no file") << Answer(QList<PickedFile>{}) << Expected();
        // Two files don't fall back to the first one; the result is no file.
        QTest::newRow("two files") << Answer(QList<PickedFile>{withBytes, pathOnly}) << Expected();
        QTest::newRow("bytes kept as they are") << Answer(QList<PickedFile>{withBytes}) << Expected(withBytes);
        QTest::newRow("path read, size kept") << Answer(QList<PickedFile>{pathOnly}) << Expected(loaded);
        // Differs from readPickedFileBytes(), where empty carried bytes win over the path. Here
        // they count as missing and the path is read.
        QTest::newRow("empty bytes mean not loaded")
            << Answer(QList<PickedFile>{PickedFile{"doc.pdf", 42, m_docPath, QByteArray()}}) << Expected(loaded);
        QTest::newRow("neither bytes nor path")
            << Answer(QList<PickedFile>{PickedFile{"x.pdf", 1, std::nullopt, std::nullopt}}) << Expected();
    }
    void pickSingleFileNormalises()
    {
        QFETCH(std::optional<QList<PickedFile>>, answer);
        QFETCH(std::optional<PickedFile>, expected);
        FakeDialog dialog{answer, {}};
        setOpenFileDialog(dialog.function());
        // Extensions that differ only in case must reach the dialog as they are, neither merged
        // nor lowercased.
        const auto outcome = runTask(pickSingleFile(FilePickKind::custom, {"pdf", "PDF"}));
        QVERIFY2(!outcome.error, outcome.errorText().c_str());
        // Two layers: the outer value says that the task returned, the inner one whether a file
        // was picked.
        QCOMPARE(*outcome.value, expected);
        QCOMPARE(dialog.calls.size(), 1);
        QCOMPARE(dialog.calls.first().kind, FilePickKind::custom);
        QCOMPARE(dialog.calls.first().extensions, QStringList({"pdf", "PDF"}));
    }

    void chooseSingleFileLeavesReadingToTheCaller()
    {
        // The path does not exist: choosing must not touch it; loading reports it.
        const PickedFile gone{"gone.pdf", 9, m_dir.filePath("gone.pdf"), QByteArray()};
        FakeDialog dialog{QList<PickedFile>{gone}, {}};
        setOpenFileDialog(dialog.function());
        const auto chosen = runTask(chooseSingleFile(FilePickKind::custom, {"pdf"}));
        QVERIFY2(!chosen.error, chosen.errorText().c_str());
        // Name, size and path are kept, while the empty bytes become "no bytes", marking the file
        // as not yet loaded.
        QCOMPARE(*chosen.value, std::optional<PickedFile>(PickedFile{"gone.pdf", 9, gone.path, std::nullopt}));
        // The first star takes the task's result, the second the chosen file inside it.
        QVERIFY(runTask(loadChosenFile(**chosen.value)).errorAs<FileReadError>());

        const auto loaded = runTask(loadChosenFile(PickedFile{"doc.pdf", 42, m_docPath, std::nullopt}));
        QCOMPARE(*loaded.value, PickedFile({"doc.pdf", 42, m_docPath, m_content}));
    }

    // An unreadable choice is reported as an error, so that callers can tell it from a cancelled
    // dialog, which gives no file and no error.
    void pickSingleFileReportsUnreadableChoice()
    {
        FakeDialog dialog{QList<PickedFile>{PickedFile{"gone.pdf", 9, m_dir.filePath("gone.pdf"), std::nullopt}}, {}};
        setOpenFileDialog(dialog.function());
        const auto outcome = runTask(pickSingleFile(FilePickKind::image));
        QVERIFY(outcome.errorAs<FileReadError>());
        QCOMPARE(dialog.calls.first().kind, FilePickKind::image);
    }

    // A missing file in the middle is named and left out; the files around it
    // still arrive, in order, with their bytes.
    void loadFilesAtSkipsUnreadable()
    {
        const QString empty = m_dir.filePath(QStringLiteral("empty.txt"));
        QStringList unreadable;
        // The callback receives just the file name, gone.pdf, not the whole path.
        const auto loaded = runTask(loadFilesAt({m_docPath, m_dir.filePath(QStringLiteral("gone.pdf")), empty},
                                                [&unreadable](const QString &name) { unreadable << name; }));
        QVERIFY2(!loaded.error, loaded.errorText().c_str());
        // No dialog is involved, so the sizes are those of the files themselves. The empty file
        // counts as loaded, with empty bytes rather than none.
        const QList<PickedFile> expected{PickedFile{"doc.pdf", m_content.size(), m_docPath, m_content},
                                         PickedFile{"empty.txt", 0, empty, QByteArray()}};
        QCOMPARE(*loaded.value, expected);
        QCOMPARE(unreadable, QStringList{QStringLiteral("gone.pdf")});
    }
};

QTEST_GUILESS_MAIN(TestFileReading)
#include "tst_file_reading.moc"
