// The built service binary: flags, serving, a stop on SIGTERM that cancels the
// conversions in progress and leaves no process nor folder behind, an office
// that ends with a killed service, and the app side that starts it on demand.

#include "server_fixture.h"

#include "core/local_service.h"
#include "support/free_port.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <unistd.h>

using namespace fixture;

class TstServerProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rejectsBadFlags_data();
    void rejectsBadFlags();
    void aRelayAddressIsNeverRepeated_data();
    void aRelayAddressIsNeverRepeated();
    void aSecondServiceOnABusyPortFails();
    void stopsMidConversionLeavingNothingBehind();
    void officeEndsWithAKilledServerAndTheNextStartCleansUp();
    void localServiceStartsOneProcessOnDemand();

private:
    QString m_program;
};

namespace {

// The office processes (bridge, its watchdog, the office itself) that the
// service with process id `pid` started: their pipe is named after it.
QList<int> officeProcesses(int pid)
{
    const QByteArray pipe = "paperlane_" + QByteArray::number(pid) + "_";
    QList<int> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const int candidate = entry.toInt(&numeric);
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (numeric && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(pipe))
            found.append(candidate);
    }
    return found;
}

// The sockets of the offices' pipes that the service with process id `pid`
// started.
QStringList officePipes(int pid)
{
    const QString prefix = QStringLiteral("OSL_PIPE_%1_paperlane_%2_").arg(::getuid()).arg(pid);
    return QDir(QStringLiteral("/tmp")).entryList({prefix + QLatin1Char('*')}, QDir::System | QDir::Files);
}

// A job folder holds the upload: the conversion is under way.
bool jobStarted(const QString &tempDir)
{
    const QStringList jobs = QDir(tempDir).entryList({QStringLiteral("paperlane-job-*")}, QDir::Dirs);
    for (const QString &job : jobs) {
        if (!QDir(QDir(tempDir).filePath(job)).entryList({QStringLiteral("document.*")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

// Thousands of pages of text to turn into a PDF; the reply's status, 0 for none.
int postSlowDocument(int port)
{
    QByteArray text;
    for (int i = 0; i < 60000; ++i)
        text += "Line " + QByteArray::number(i) + " of a very long and very slow document to lay out\n";
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(120, 0);
    const auto result = client.Post("/convert/docx-to-pdf",
                                    httplib::MultipartFormDataItems{{"file", str(text), "long.txt", "text/plain"}});
    return result ? result->status : 0;
}

bool answers(int port)
{
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(1, 0);
    const auto result = client.Get("/health");
    return result && result->status == 200;
}

} // namespace

void TstServerProcess::initTestCase()
{
    // Tests live in build/tests, the service beside the app in build/src.
    m_program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/paperlane-server"));
    QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program));
}

void TstServerProcess::rejectsBadFlags_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("port out of range") << QStringList{QStringLiteral("--port"), QStringLiteral("70000")};
    QTest::newRow("zero workers") << QStringList{QStringLiteral("--workers"), QStringLiteral("0")};
    QTest::newRow("negative upload limit") << QStringList{QStringLiteral("--max-upload-mb"), QStringLiteral("-5")};
    QTest::newRow("unknown flag") << QStringList{QStringLiteral("--listen-everywhere")};
}

void TstServerProcess::rejectsBadFlags()
{
    QFETCH(QStringList, arguments);
    QProcess process;
    process.start(m_program, arguments);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(!process.readAllStandardError().isEmpty());
}

void TstServerProcess::aRelayAddressIsNeverRepeated_data()
{
    QTest::addColumn<bool>("fromEnvironment");
    QTest::newRow("on the command line") << false;
    QTest::newRow("from the environment") << true;
}

// A relay address may carry a password: a refusal must not print it.
void TstServerProcess::aRelayAddressIsNeverRepeated()
{
    QFETCH(bool, fromEnvironment);
    const QString address = QStringLiteral("http://mailer:s3cr3t-pass@relay.example.org");
    QTemporaryDir data;
    QStringList arguments{QStringLiteral("--data-dir"),  data.path(),
                          QStringLiteral("--mail-to"),   QStringLiteral("a@example.org"),
                          QStringLiteral("--mail-from"), QStringLiteral("b@example.org")};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (fromEnvironment)
        environment.insert(QStringLiteral("PAPERLANE_SMTP_URL"), address);
    else
        arguments << QStringLiteral("--smtp-url") << address;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(m_program, arguments);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 2);
    const QByteArray said = process.readAllStandardError() + process.readAllStandardOutput();
    QVERIFY2(said.contains("smtp"), said.constData());
    QVERIFY2(!said.contains("s3cr3t"), said.constData());
}

void TstServerProcess::aSecondServiceOnABusyPortFails()
{
    TestServer first;
    QVERIFY(first.started());
    QTemporaryDir temp;
    QProcess second;
    second.start(m_program, {QStringLiteral("--port"), QString::number(first.port()), QStringLiteral("--temp-dir"),
                             temp.path(), QStringLiteral("--quiet")});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 1);
    const QByteArray said = second.readAllStandardError();
    QVERIFY2(said.contains("in use"), said.constData());
    // Every request still reaches the first.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(probeStatus(first), 200);
}

void TstServerProcess::stopsMidConversionLeavingNothingBehind()
{
    QTemporaryDir temp;
    const int port = freeLocalPort();
    QProcess process;
    process.start(m_program,
                  {QStringLiteral("--port"), QString::number(port), QStringLiteral("--temp-dir"), temp.path(),
                   QStringLiteral("--quiet"), QStringLiteral("--office-instances"), QStringLiteral("1")});
    QVERIFY(process.waitForReadyRead(10000));
    QVERIFY(process.readAllStandardOutput().contains(QByteArray("listening on http://127.0.0.1:")
                                                     + QByteArray::number(port)));
    QVERIFY(answers(port));
    const int pid = int(process.processId());
    // The office is up (it listens on its pipe) before the document comes.
    QTRY_VERIFY_WITH_TIMEOUT(!officePipes(pid).isEmpty(), 60000);

    // A document that keeps the office busy far longer than this test.
    int status = 0;
    std::thread client([&] { status = postSlowDocument(port); });
    QTRY_VERIFY_WITH_TIMEOUT(jobStarted(temp.path()), 60000);

    QElapsedTimer stopping;
    stopping.start();
    process.terminate();
    QVERIFY(process.waitForFinished(15000));
    qInfo("stopped %lld ms after the signal", stopping.elapsed());
    client.join();
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // Told, not left hanging.
    QCOMPARE(status, 503);
    QVERIFY(!answers(port));
    QTRY_VERIFY(officeProcesses(pid).isEmpty());
    QVERIFY2(QDir(temp.path()).isEmpty(), qPrintable(QDir(temp.path()).entryList().join(QLatin1Char(' '))));
    QCOMPARE(officePipes(pid), QStringList());
}

void TstServerProcess::officeEndsWithAKilledServerAndTheNextStartCleansUp()
{
    QTemporaryDir temp;
    const int port = freeLocalPort();
    const QStringList arguments{QStringLiteral("--port"),     QString::number(port),
                                QStringLiteral("--temp-dir"), temp.path(),
                                QStringLiteral("--quiet"),    QStringLiteral("--office-instances"),
                                QStringLiteral("1")};
    QProcess process;
    process.start(m_program, arguments);
    QVERIFY(process.waitForReadyRead(10000));
    const int pid = int(process.processId());
    QTRY_VERIFY_WITH_TIMEOUT(!officePipes(pid).isEmpty(), 60000);
    int status = 0;
    std::thread client([&] { status = postSlowDocument(port); });
    QTRY_VERIFY_WITH_TIMEOUT(jobStarted(temp.path()), 60000);

    process.kill();
    QVERIFY(process.waitForFinished(10000));
    client.join();
    QCOMPARE(status, 0); // no reply from a killed server
    // Nothing could clean up, but the office saw its server go.
    QTRY_VERIFY(officeProcesses(pid).isEmpty());
    QVERIFY(!QDir(temp.path()).isEmpty());
    QVERIFY(!officePipes(pid).isEmpty());

    // The next start removes what the killed one left.
    QProcess next;
    next.start(m_program, arguments + QStringList{QStringLiteral("--no-office-warm-up")});
    QVERIFY(next.waitForReadyRead(10000));
    QVERIFY2(QDir(temp.path()).isEmpty(), qPrintable(QDir(temp.path()).entryList().join(QLatin1Char(' '))));
    QCOMPARE(officePipes(pid), QStringList());
    next.terminate();
    QVERIFY(next.waitForFinished(10000));
}

void TstServerProcess::localServiceStartsOneProcessOnDemand()
{
    const int port = freeLocalPort();
    QUrl origin(QStringLiteral("http://127.0.0.1"));
    origin.setPort(port);
    LocalService service(origin, m_program);
    QVERIFY(!answers(port)); // nothing is started before it is needed

    // Two requests at once share one start.
    QCoro::Task<void> first = service.ensureReady();
    QCoro::Task<void> second = service.ensureReady();
    QCoro::waitFor(first);
    QCoro::waitFor(second);
    QCOMPARE(service.launches(), 1);
    QVERIFY(service.isRunning());
    QVERIFY(answers(port));

    // Already answering: nothing new is launched.
    QCoro::waitFor(service.ensureReady());
    QCOMPARE(service.launches(), 1);

    service.stop();
    QVERIFY(!service.isRunning());
    QVERIFY(!answers(port));
}

QTEST_MAIN(TstServerProcess)
#include "tst_server_process.moc"
