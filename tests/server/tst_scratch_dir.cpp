// The service's scratch folders: what a start removes as leftovers of earlier
// runs, and everything it must leave alone however it is named.

#include "server/scratch_dir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks, on real folders under a temporary root, how a ScratchDir lives and dies and what
// removeLeftoverScratchDirs deletes. makeFolder builds a folder with a file in it and, on request,
// the mark file. One test follows a single ScratchDir through its scope; the other mixes
// leftovers, lookalikes and a live folder, runs the removal once and compares the names that
// remain.
class TstScratchDir : public QObject
{
    Q_OBJECT

private slots:
    void folderIsPrivateAndGoesWithItsOwner();
    void startRemovesOnlyLeftovers();
};

namespace {

void makeFolder(const QString &path, bool marked)
{
    QDir().mkpath(path);
    QFile upload(QDir(path).filePath(QStringLiteral("document.docx")));
    upload.open(QIODevice::WriteOnly);
    upload.write("an upload");
    if (marked) {
        QFile mark(QDir(path).filePath(QStringLiteral(".paperlane-scratch")));
        mark.open(QIODevice::WriteOnly);
    }
}

} // namespace

void TstScratchDir::folderIsPrivateAndGoesWithItsOwner()
{
    QTemporaryDir root;
    QString path;
    {
        ScratchDir dir(root.path(), ScratchDir::Kind::job);
        QVERIFY(dir.isValid());
        path = dir.path();
        QVERIFY(QFileInfo(path).fileName().startsWith(QLatin1String("paperlane-job-")));
        QCOMPARE(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        // A nested folder with a file in it, so the removal at the end of this scope has to be
        // recursive.
        makeFolder(QDir(path).filePath(QStringLiteral("sub")), false);
    }
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!ScratchDir(QStringLiteral("/nonexistent/place"), ScratchDir::Kind::office).isValid());
}

void TstScratchDir::startRemovesOnlyLeftovers()
{
    QTemporaryDir root;
    const QDir dir(root.path());
    // What a killed run leaves: marked folders nobody holds.
    makeFolder(dir.filePath(QStringLiteral("paperlane-job-a1B2c3")), true);
    makeFolder(dir.filePath(QStringLiteral("paperlane-office-Zz9yY8")), true);
    // Someone else's: no mark, another name, a file, a link to a leftover.
    makeFolder(dir.filePath(QStringLiteral("paperlane-job-d4E5f6")), false);
    // Marked, but its ending has five characters where the leftovers above have six: the mark
    // alone is not enough.
    makeFolder(dir.filePath(QStringLiteral("paperlane-job-notes")), true);
    makeFolder(dir.filePath(QStringLiteral("my-paperlane-job-g7H8i9")), true);
    QFile(dir.filePath(QStringLiteral("paperlane-office-file01"))).open(QIODevice::WriteOnly);
    QTemporaryDir elsewhere;
    makeFolder(elsewhere.filePath(QStringLiteral("target")), true);
    QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("target")),
                        dir.filePath(QStringLiteral("paperlane-job-link01"))));
    // A running service's folder.
    const ScratchDir live(root.path(), ScratchDir::Kind::job);
    // This folder carries the mark too, as the last check shows. What sets it apart from a
    // leftover is that live still holds it during the removal.
    QVERIFY(live.isValid());

    QCOMPARE(removeLeftoverScratchDirs(root.path()), 2);
    // QDir::System also lists broken links, so the link would still appear if its target were
    // gone.
    QStringList left = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    left.sort();
    QStringList expected{QStringLiteral("my-paperlane-job-g7H8i9"), QStringLiteral("paperlane-job-d4E5f6"),
                         QStringLiteral("paperlane-job-link01"),    QStringLiteral("paperlane-job-notes"),
                         QStringLiteral("paperlane-office-file01"), QFileInfo(live.path()).fileName()};
    // The name of the live folder is not known beforehand, so its place in the order is found by
    // sorting.
    expected.sort();
    QCOMPARE(left, expected);
    QVERIFY(QFileInfo::exists(elsewhere.filePath(QStringLiteral("target/document.docx"))));
    QVERIFY(QFileInfo::exists(QDir(live.path()).filePath(QStringLiteral(".paperlane-scratch"))));
}

QTEST_GUILESS_MAIN(TstScratchDir)
#include "tst_scratch_dir.moc"
