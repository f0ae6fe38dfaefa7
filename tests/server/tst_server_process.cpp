// The built service binary: flags, serving, graceful stop on SIGTERM, and the
// app side that starts it on demand.

#include "server_fixture.h"

#include "core/local_service.h"

#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

#include <thread>

using namespace fixture;

class TstServerProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rejectsBadFlags_data();
    void rejectsBadFlags();
    void servesAndStopsGracefully();
    void localServiceStartsOneProcessOnDemand();

private:
    QString m_program;
};

namespace {

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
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

void TstServerProcess::servesAndStopsGracefully()
{
    QTemporaryDir temp;
    const int port = freePort();
    QProcess process;
    process.start(m_program, {QStringLiteral("--port"), QString::number(port), QStringLiteral("--temp-dir"),
                              temp.path(), QStringLiteral("--quiet")});
    QVERIFY(process.waitForReadyRead(10000));
    QVERIFY(process.readAllStandardOutput().contains(QByteArray("listening on http://127.0.0.1:")
                                                     + QByteArray::number(port)));
    QVERIFY(answers(port));

    // A conversion in progress when the stop signal comes is still answered.
    // Pages without a text layer are recognised one by one, each in the job's
    // own working folder, which shows the conversion has begun.
    const QByteArray pdf = colouredPdf({Qt::white, Qt::lightGray, Qt::white}, QSizeF(210, 297));
    int status = 0;
    QJsonObject reply;
    std::thread client([&] {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(300, 0);
        const auto result = c.Post("/convert/pdf-to-text?lang=auto",
                                   httplib::MultipartFormDataItems{{"file", str(pdf), "a.pdf", "application/pdf"}});
        if (result) {
            status = result->status;
            reply = QJsonDocument::fromJson(bytes(result->body)).object();
        }
    });
    const auto jobStarted = [&] {
        return !QDir(temp.path()).entryList({QStringLiteral("paperlane-job-*")}, QDir::Dirs).isEmpty();
    };
    const bool started = QTest::qWaitFor(jobStarted, 60000);
    process.terminate();
    client.join();
    QVERIFY(started);
    QVERIFY(process.waitForFinished(15000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(status, 200);
    QVERIFY(reply.value(QStringLiteral("success")).toBool());
    QVERIFY(reply.contains(QStringLiteral("lang_used")));
    QVERIFY(!answers(port));
    QVERIFY(QDir(temp.path()).isEmpty());
}

void TstServerProcess::localServiceStartsOneProcessOnDemand()
{
    const int port = freePort();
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
