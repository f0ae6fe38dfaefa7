// An office that takes too long is killed, the client told, and the next
// document gets a fresh office; instances are also replaced after a set
// number of conversions, or when they die, without the clients noticing.

#include "office_fixture.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <csignal>

using namespace fixture;

namespace {

// Kills the office processes whose profile lies under `root` (the test
// server's own); their process ids.
QList<int> killOffices(const QString &root)
{
    QList<int> killed;
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        const QString dir = processes.next();
        bool numeric = false;
        const int pid = QFileInfo(dir).fileName().toInt(&numeric);
        QFile cmdline(dir + QStringLiteral("/cmdline"));
        if (!numeric || !cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray command = cmdline.readAll();
        if (command.startsWith(QFile::encodeName(QStringLiteral("/usr/lib/libreoffice")))
            && command.contains(QFile::encodeName(root))) {
            ::kill(pid, SIGKILL);
            killed.append(pid);
        }
    }
    return killed;
}

// Whether the process has ended: gone, or dead and waiting to be reaped.
bool hasEnded(int pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // "pid (name) state ...": the name may hold spaces and brackets.
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z" || line.mid(close + 2, 1) == "X";
}

} // namespace

class TstOfficeLimits : public QObject
{
    Q_OBJECT

private slots:
    void slowDocumentIsStoppedAndTheNextOneConverts();
};

void TstOfficeLimits::slowDocumentIsStoppedAndTheNextOneConverts()
{
    ServerOptions options = officeOptions();
    options.office.timeout = std::chrono::seconds(2);
    options.office.maxConversions = 2;
    TestServer server(options);
    QVERIFY(server.started());

    // Thousands of pages of text take the office far longer than the limit.
    QByteArray huge;
    for (int i = 0; i < 60000; ++i)
        huge += "Line " + QByteArray::number(i) + " of a very long and very slow document to lay out\n";
    QElapsedTimer timer;
    timer.start();
    const auto slow = server.post("/convert/docx-to-pdf", {{"file", "huge.txt", huge}});
    QVERIFY(slow);
    QCOMPARE(slow->status, 504);
    QVERIFY2(detailOf(slow).contains(QLatin1String("took longer than 2 seconds")), qPrintable(detailOf(slow)));
    // Answered at the office's limit, not the request's.
    QVERIFY(timer.elapsed() < 30000);

    // A fresh instance takes the next documents; the second of them wears
    // it out (limit 2) and the third starts yet another.
    for (int i = 0; i < 3; ++i) {
        const QByteArray text = "Document number " + QByteArray::number(i);
        const auto result = server.post("/convert/docx-to-pdf", {{"file", "small.txt", text}});
        QVERIFY(result);
        QVERIFY2(result->status == 200, result->body.c_str());
        QVERIFY(pdfText(fixture::bytes(result->body)).contains(QString::fromLatin1(text)));
    }

    // An office that dies between documents is replaced for the next one.
    const QList<int> killed = killOffices(server.tempDir());
    QVERIFY(!killed.isEmpty());
    QTRY_VERIFY(std::all_of(killed.begin(), killed.end(), hasEnded));
    const auto afterCrash = server.post("/convert/docx-to-pdf", {{"file", "after.txt", QByteArray("After the crash")}});
    QVERIFY(afterCrash);
    QVERIFY2(afterCrash->status == 200, afterCrash->body.c_str());

    server.stop();
    QVERIFY(server.tempEntries().isEmpty());
}

QTEST_GUILESS_MAIN(TstOfficeLimits)
#include "tst_office_limits.moc"
