// The service deployed the way deploy/ describes: the shipped nginx site in
// front of the built service, TLS with a certificate authority made here, and
// the app's real client talking to it; the shipped systemd unit checked by
// systemd itself; and the service's refusal to listen where others can reach
// it unless told to.
//
// nginx runs unprivileged from a temporary prefix on loopback ports; nothing
// of the system's configuration is read or touched.

#include "models/conversion/conversion_exception.h"
#include "server/server_fixture.h"
#include "server/server_options.h"
#include "services/conversion/conversion_api_client.h"
#include "support/free_port.h"
#include "support/pdf_fixtures.h"
#include "support/task_outcome.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The exit code stays -1 unless the program ended normally, so a crash or a timeout cannot be
// mistaken for an expected 0 or 2.
struct Run {
    int exitCode = -1;
    QByteArray output; // standard output and error together
};

Run run(const QString &program, const QStringList &arguments, const QString &workDir = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(workDir);
    process.start(program, arguments);
    // This is also false when the program could not be started at all. On a timeout the QProcess
    // destructor kills the child as the function returns, so nothing is left running.
    if (!process.waitForFinished(60000))
        return {-1, "did not finish: " + process.readAll()};
    // QProcess gives a meaningful exit code only after a normal exit; a crash is mapped to -1
    // here.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll()};
}

// Gives the directory that contains deploy/, so callers append paths that begin with /deploy. The
// fallback finds deploy itself, and absolutePath() of that entry is its parent.
QString sourceDir()
{
    const QString fromCtest = qEnvironmentVariable("PAPERLANE_SOURCE_DIR");
    return fromCtest.isEmpty() ? QFileInfo(QFINDTESTDATA("../../deploy")).absolutePath() : fromCtest;
}

// A file that cannot be opened reads as empty, the same as an empty one. Callers that need the
// content check for an expected text afterwards.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held before; a short write counts as a failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The size is taken from the bytes, so the two agree, and there is no path: the upload has to come
// from memory.
PickedFile memoryFile(const QString &name, const QByteArray &bytes)
{
    return PickedFile{name, bytes.size(), std::nullopt, bytes};
}

// Remembers every address it is asked to open.
class RecordingManager : public QNetworkAccessManager
{
public:
    QList<QUrl> urls;

protected:
    // QNetworkAccessManager's get and post calls go through this virtual, so the address is noted
    // before the connection is tried and failed attempts are counted too.
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *data) override
    {
        urls.append(request.url());
        return QNetworkAccessManager::createRequest(operation, request, data);
    }
};

} // namespace

// One service and one nginx are started in initTestCase and shared by the tests, while init()
// gives each test a fresh network manager and clients. Tests therefore share the proxy's logs, and
// one that counts log lines has to compare with a count taken beforehand.
class TstDeployment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void refusesRemoteAddressesUnlessAllowed_data();
    void refusesRemoteAddressesUnlessAllowed();
    void serviceBinaryRefusesRemoteAddress();
    void systemdAcceptsTheUnit();
    void nginxAcceptsTheSite();

    void convertsOverTls();
    void imageRepliesArriveIntact();
    void failuresKeepTheirDetail_data();
    void failuresKeepTheirDetail();
    void untrustedCertificateFailsWithoutPlainRetry();

private:
    bool makeCertificates();
    bool startService();
    bool writeNginxConfig();
    bool startNginx();
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Holds the certificates, configuration, logs and temporary files. It is declared first and so
    // destroyed last, after the processes that use the directory.
    QTemporaryDir m_dir;
    QString m_serverProgram;
    QString m_nginx;
    QString m_openssl;
    // The process-wide TLS default as it was before the test authority was added; it is both the
    // base for init() and the value put back at the end.
    QSslConfiguration m_systemTls;
    QList<QSslCertificate> m_testCa;
    QProcess m_service;
    QProcess m_proxy;
    int m_servicePort = -1;
    int m_tlsPort = -1;
    int m_plainPort = -1;
    // Both clients hold a raw pointer to this manager. Members are destroyed in reverse order, so
    // declaring it ahead of them lets it outlive them.
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::unique_ptr<ConversionApiClient> m_client;
    // Talks plain HTTP to the service, past the proxy, and supplies the reference answer that the
    // proxied one is compared with.
    std::unique_ptr<ConversionApiClient> m_direct;
};

// The service's own limit in the tests, and the proxy's (lowered from the
// site's so that both are quick to cross).
constexpr int serviceLimitMb = 1;
// Must stay above the service's limit: an upload between 1 and 3 MB has to pass the proxy for the
// service's own refusal to be seen.
constexpr int proxyLimitMb = 3;

// The steps depend on each other: the nginx configuration names the certificate directory and
// contains the port on which the service turned out to listen, so certificates and service come
// before it and nginx comes last.
void TstDeployment::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_serverProgram = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/paperlane-server"));
    QVERIFY2(QFileInfo(m_serverProgram).isExecutable(), qPrintable(m_serverProgram));
    // Given these directories, findExecutable searches them instead of PATH, which for ordinary
    // users often lacks /usr/sbin, where nginx is commonly installed.
    const QStringList sbin{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")};
    m_nginx = QStandardPaths::findExecutable(QStringLiteral("nginx"), sbin);
    m_openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"), sbin);
    QVERIFY2(!m_nginx.isEmpty() && !m_openssl.isEmpty(), "nginx and openssl come with scripts/setup");
    QVERIFY2(QFileInfo::exists(sourceDir() + QStringLiteral("/deploy/nginx/paperlane.conf")), qPrintable(sourceDir()));

    // Has to be taken before the first init(), which changes the default.
    m_systemTls = QSslConfiguration::defaultConfiguration();
    QVERIFY(makeCertificates());
    m_testCa = QSslCertificate::fromPath(path(QStringLiteral("ca.pem")));
    // fromPath gives an empty list for an unreadable file, which would otherwise show up only
    // later as failed handshakes.
    QCOMPARE(m_testCa.size(), 1);
    QVERIFY(startService());
    QVERIFY(writeNginxConfig());
    QVERIFY(startNginx());
}

void TstDeployment::cleanupTestCase()
{
    // The clients go before the manager they point to.
    m_client.reset();
    m_direct.reset();
    m_manager.reset();
    QSslConfiguration::setDefaultConfiguration(m_systemTls);
    // The proxy stops before the service behind it. Each process gets ten seconds to end by itself
    // before it is killed, and one that never started is skipped.
    for (QProcess *process : {&m_proxy, &m_service}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(10000))
                process->kill();
        }
    }
}

void TstDeployment::init()
{
    // The app's trust store plus the test authority, as a deployment with a
    // private CA would configure it. Each test has its own manager, so no
    // connection or TLS session outlives it.
    QSslConfiguration trusting = m_systemTls;
    // trusting is a copy, so m_systemTls keeps the trust store without the test authority for the
    // last test and for the clean-up.
    trusting.addCaCertificates(m_testCa);
    // The client is given no TLS settings of its own; the authority reaches it through this
    // process-wide default.
    QSslConfiguration::setDefaultConfiguration(trusting);
    m_manager = std::make_unique<QNetworkAccessManager>();
    // The host is localhost because the certificate is issued for that name, which the client
    // checks along with the signature.
    m_client =
        std::make_unique<ConversionApiClient>(m_manager.get(), QStringLiteral("https://localhost:%1").arg(m_tlsPort));
    m_direct = std::make_unique<ConversionApiClient>(m_manager.get(),
                                                     QStringLiteral("http://127.0.0.1:%1").arg(m_servicePort));
}

// Runs three openssl steps in order: a self-signed authority, a key and signing request for the
// server, and the server certificate signed by that authority. The bare file names resolve inside
// the temporary directory because run() gets it as the working directory. The site's certificate
// directory is later pointed there, so the output names must be those the site asks for.
bool TstDeployment::makeCertificates()
{
    const QString ecKey = QStringLiteral("ec");
    const QString curve = QStringLiteral("ec_paramgen_curve:prime256v1");
    const QList<QStringList> steps{
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), ecKey, QStringLiteral("-pkeyopt"),
         curve, QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
         QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
         QStringLiteral("/CN=Paperlane Test Authority"), QStringLiteral("-addext"),
         QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
         QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
        {QStringLiteral("req"), QStringLiteral("-newkey"), ecKey, QStringLiteral("-pkeyopt"), curve,
         QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("privkey.pem"), QStringLiteral("-out"),
         QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost")},
        {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
         QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
         QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
         QStringLiteral("server.ext"), QStringLiteral("-out"), QStringLiteral("fullchain.pem")},
    };
    // The third step reads this file, so it is written first. It carries the names the certificate
    // is valid for, covering both localhost and 127.0.0.1.
    if (!writeFile(path(QStringLiteral("server.ext")), "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n"
                                                       "subjectAltName=DNS:localhost,IP:127.0.0.1\n"))
        return false;
    for (const QStringList &step : steps) {
        // Each step reads what an earlier one wrote, so the first failure ends the sequence.
        const Run result = run(m_openssl, step, m_dir.path());
        if (result.exitCode != 0) {
            qWarning("openssl %s: %s", qPrintable(step.first()), result.output.constData());
            return false;
        }
    }
    return true;
}

// Starts the service on port 0, which lets the system choose a free port, and learns the choice
// from the first line the service prints. Success means a positive port was read.
bool TstDeployment::startService()
{
    QDir(m_dir.path()).mkdir(QStringLiteral("service-temp"));
    // Errors go straight to the test's own error stream, which leaves standard output to the line
    // with the port.
    m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_service.start(m_serverProgram, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--quiet"),
                                      QStringLiteral("--no-office-warm-up"), QStringLiteral("--max-upload-mb"),
                                      QString::number(serviceLimitMb), QStringLiteral("--temp-dir"),
                                      path(QStringLiteral("service-temp"))});
    if (!m_service.waitForReadyRead(30000))
        return false;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral(":(\\d+)\\s*$")).match(QString::fromUtf8(m_service.readLine()));
    m_servicePort = match.hasMatch() ? match.captured(1).toInt() : -1;
    return m_servicePort > 0;
}

// The shipped site with only what a test must change: its ports (the second
// instance's port is left unanswered, so every request first meets a dead
// instance and must be moved to the live one), the certificate's place and a
// lower body limit. Each change must find its text, so the test notices when
// the site drifts from what it expects.
bool TstDeployment::writeNginxConfig()
{
    m_tlsPort = freeLocalPort();
    m_plainPort = freeLocalPort();
    QByteArray site = readFile(sourceDir() + QStringLiteral("/deploy/nginx/paperlane.conf"));
    const QByteArray certDir = m_dir.path().toUtf8() + '/';
    // The replacements run in this order on one text, and each changes every occurrence. An empty
    // replacement drops the IPv6 listeners, which leaves only loopback IPv4 ports that need no
    // privileges.
    const QList<std::pair<QByteArray, QByteArray>> changes{
        {"listen 443 ssl http2;", "listen 127.0.0.1:" + QByteArray::number(m_tlsPort) + " ssl http2;"},
        {"listen [::]:443 ssl http2;", ""},
        {"listen 80;", "listen 127.0.0.1:" + QByteArray::number(m_plainPort) + ";"},
        {"listen [::]:80;", ""},
        {"127.0.0.1:8765", "127.0.0.1:" + QByteArray::number(m_servicePort)},
        {"127.0.0.1:8766", "127.0.0.1:" + QByteArray::number(freeLocalPort())},
        {"/etc/ssl/paperlane/", certDir},
        {"client_max_body_size 101m;", "client_max_body_size " + QByteArray::number(proxyLimitMb) + "m;"},
    };
    for (const auto &[from, to] : changes) {
        // replace() says nothing when it finds nothing, and the site would then keep a system port
        // or path, so the text is looked for first.
        if (!site.contains(from)) {
            qWarning("the site no longer contains \"%s\"", from.constData());
            return false;
        }
        site.replace(from, to);
    }
    const QByteArray prefix = m_dir.path().toUtf8();
    // Without daemon and master mode, nginx stays the single process that m_proxy started, so
    // stopping that one stops it all. The pid file, logs and temporary directories are moved under
    // the prefix because the compiled-in places usually need root. Tests read error.log and
    // access.log from there.
    const QByteArray main = "daemon off;\nmaster_process off;\nworker_processes 1;\n"
                            "pid "
                            + prefix + "/nginx.pid;\nerror_log " + prefix
                            + "/error.log info;\n"
                              "events { worker_connections 64; }\n"
                              "http {\n"
                              "  access_log "
                            + prefix + "/access.log;\n  client_body_temp_path " + prefix + "/body;\n  proxy_temp_path "
                            + prefix + "/proxy;\n  fastcgi_temp_path " + prefix + "/fastcgi;\n  uwsgi_temp_path "
                            + prefix + "/uwsgi;\n  scgi_temp_path " + prefix + "/scgi;\n  include " + prefix
                            + "/site.conf;\n}\n";
    return writeFile(path(QStringLiteral("site.conf")), site) && writeFile(path(QStringLiteral("nginx.conf")), main);
}

bool TstDeployment::startNginx()
{
    m_proxy.setProcessChannelMode(QProcess::ForwardedChannels);
    // The -e option sets the error log from the very start, before the configuration that names it
    // has been read, so early failures land in the same file.
    m_proxy.start(m_nginx,
                  {QStringLiteral("-p"), m_dir.path(), QStringLiteral("-c"), path(QStringLiteral("nginx.conf")),
                   QStringLiteral("-e"), path(QStringLiteral("error.log"))});
    if (!m_proxy.waitForStarted(10000))
        return false;
    // The pid file is written once the listening sockets are open.
    const bool ended = !QTest::qWaitFor(
        [&] { return QFileInfo::exists(path(QStringLiteral("nginx.pid"))) || m_proxy.state() == QProcess::NotRunning; },
        20000);
    // ended is true only when the wait timed out. The wait also stops when nginx exits by itself,
    // for example because it could not bind a port, and the state check catches that case.
    if (ended || m_proxy.state() == QProcess::NotRunning) {
        qWarning("nginx did not start: %s", readFile(path(QStringLiteral("error.log"))).constData());
        return false;
    }
    return true;
}

void TstDeployment::refusesRemoteAddressesUnlessAllowed_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("allowRemote");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("IPv4 loopback") << "127.0.0.1" << false << true;
    QTest::newRow("another IPv4 loopback") << "127.0.0.2" << false << true;
    QTest::newRow("IPv6 loopback") << "::1" << false << true;
    // The name is accepted in any letter case, and the test below expects it to be kept as typed.
    QTest::newRow("localhost") << "LocalHost" << false << true;
    QTest::newRow("every interface") << "0.0.0.0" << false << false;
    QTest::newRow("every IPv6 interface") << "::" << false << false;
    QTest::newRow("a LAN address") << "192.168.1.20" << false << false;
    QTest::newRow("a host name") << "convert.example.org" << false << false;
    // An empty host is refused too and not taken as a default address.
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("every interface, allowed") << "0.0.0.0" << true << true;
}

void TstDeployment::refusesRemoteAddressesUnlessAllowed()
{
    QFETCH(QString, host);
    QFETCH(bool, allowRemote);
    QFETCH(bool, accepted);
    QStringList arguments{QStringLiteral("paperlane-server"), QStringLiteral("--host"), host};
    if (allowRemote)
        arguments << QStringLiteral("--allow-remote");

    const auto parsed = parseServerOptions(arguments);
    // The parser returns either options or an exit request; get_if yields null for the latter,
    // which is how refusal is recognised.
    const auto *options = std::get_if<ServerOptions>(&parsed);
    QCOMPARE(options != nullptr, accepted);
    if (options)
        QCOMPARE(options->host, host);
    else
        QCOMPARE(std::get<ServerOptionsExit>(parsed).exitCode, 2);
}

// Repeats one refusal with the built program, to show that the parser's answer becomes the exit
// code and that the explanation reaches the user. If the program did listen instead, run() would
// give up after a minute and report -1.
void TstDeployment::serviceBinaryRefusesRemoteAddress()
{
    const Run result = run(m_serverProgram, {QStringLiteral("--host"), QStringLiteral("0.0.0.0"),
                                             QStringLiteral("--port"), QStringLiteral("0")});
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.output.contains("not a loopback address") && result.output.contains("--allow-remote")
                 && result.output.contains("TLS"),
             result.output.constData());
}

void TstDeployment::systemdAcceptsTheUnit()
{
    const QString systemdAnalyze =
        QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"), {QStringLiteral("/usr/bin")});
    QVERIFY2(!systemdAnalyze.isEmpty(), "systemd comes with scripts/setup");
    QByteArray unit = readFile(sourceDir() + QStringLiteral("/deploy/systemd/paperlane-server@.service"));
    // The replacement below would silently do nothing if the path had changed. The trailing space
    // ensures that the program's name ends there.
    QVERIFY(unit.contains("ExecStart=/usr/local/bin/paperlane-server "));
    // verify checks that the program exists: the one built here stands in.
    unit.replace("/usr/local/bin/paperlane-server", QFileInfo(m_serverProgram).canonicalFilePath().toUtf8());
    QDir(m_dir.path()).mkdir(QStringLiteral("units"));
    // The part between @ and .service is the instance name, so specifiers in the template expand
    // as they would for instance 8765.
    const QString instance = path(QStringLiteral("units/paperlane-server@8765.service"));
    QVERIFY(writeFile(path(QStringLiteral("units/paperlane-server@.service")), unit));
    QVERIFY(writeFile(instance, unit));

    // verify exits 0 even for unknown keys and bad values; it only says so.
    const Run result = run(systemdAnalyze, {QStringLiteral("verify"), instance});
    QVERIFY2(result.exitCode == 0 && result.output.trimmed().isEmpty(), result.output.constData());
}

// Checks the adapted site from writeNginxConfig, not the shipped text itself. The -t option only
// tests the configuration, so the proxy already running is left alone.
void TstDeployment::nginxAcceptsTheSite()
{
    const Run result =
        run(m_nginx, {QStringLiteral("-t"), QStringLiteral("-p"), m_dir.path(), QStringLiteral("-c"),
                      path(QStringLiteral("nginx.conf")), QStringLiteral("-e"), path(QStringLiteral("error.log"))});
    QVERIFY2(result.exitCode == 0, result.output.constData());
    // Warnings do not change the exit code of -t, so they are looked for separately.
    QVERIFY2(!result.output.contains("[warn]"), result.output.constData());
}

void TstDeployment::convertsOverTls()
{
    const auto health = runTask(m_client->getJson(QStringLiteral("/health")));
    QVERIFY2(health.value, health.errorText().c_str());
    QCOMPARE(health.value->value(QStringLiteral("status")).toString(), QStringLiteral("ok"));

    // Several, so that both upstream lines are tried, the dead one included.
    for (int i = 0; i < 3; ++i) {
        // nginx does not by default repeat a POST that was already sent to one server, but a
        // refused connection comes before anything is sent, so the upload can still move to the
        // live instance.
        const auto outcome = runTask(m_client->postSingleFile(
            QStringLiteral("/convert/image-to-pdf"),
            memoryFile(QStringLiteral("scan.png"), fixture::solidImage(QSize(40, 30), Qt::red, "PNG"))));
        QVERIFY2(outcome.value, outcome.errorText().c_str());
        QCOMPARE(outcome.value->contentType, QStringLiteral("application/pdf"));
        QVERIFY(outcome.value->bytes.startsWith("%PDF-"));
    }
    // The dead instance was tried and the requests moved on.
    QVERIFY(readFile(path(QStringLiteral("error.log"))).contains("Connection refused"));
}

void TstDeployment::imageRepliesArriveIntact()
{
    // Two pages of different shape, one wide and one tall, so that swapped or repeated pages would
    // differ.
    const QByteArray pdf = makeTestPdf({QSizeF(200, 100), QSizeF(100, 200)}, QColor(0, 0, 255));
    const ConversionQuery query{{QStringLiteral("output_format"), QStringLiteral("png")}};
    const auto proxied = runTask(m_client->postSingleFileImages(QStringLiteral("/convert/document-to-images"),
                                                                memoryFile(QStringLiteral("two.pdf"), pdf), query));
    QVERIFY2(proxied.value, proxied.errorText().c_str());
    const auto direct = runTask(m_direct->postSingleFileImages(QStringLiteral("/convert/document-to-images"),
                                                               memoryFile(QStringLiteral("two.pdf"), pdf), query));
    QVERIFY2(direct.value, direct.errorText().c_str());

    QCOMPARE(proxied.value->size(), 2);
    // Equal sizes are established first, because the loop uses one index for both lists.
    QCOMPARE(proxied.value->size(), direct.value->size());
    for (qsizetype i = 0; i < proxied.value->size(); ++i) {
        const ConversionImagePart &part = proxied.value->at(i);
        QCOMPARE(part.fileName(), direct.value->at(i).fileName());
        // Compares every byte with the direct reply, so any change made on the way through the
        // proxy would show.
        QCOMPARE(part.toByteArray(), direct.value->at(i).toByteArray());
        const QImage image = QImage::fromData(part.toByteArray());
        QVERIFY(!image.isNull());
        QCOMPARE(QColor(image.pixel(2, 2)), QColor(0, 0, 255)); // the painted half
    }
}

void TstDeployment::failuresKeepTheirDetail_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QByteArray>("upload");
    QTest::addColumn<int>("status");
    // Empty: the detail must be the service's own, as it gives it directly.
    QTest::addColumn<QString>("proxyDetail");

    // 1,048,576 + 307,200 = 1,355,776 bytes: over the service's 1 MB yet under the proxy's 3 MB,
    // so the refusal comes from the service.
    QTest::newRow("over the service's limit")
        << "/convert/image-to-pdf" << QByteArray(serviceLimitMb * 1024 * 1024 + 300 * 1024, 'x') << 413 << "";
    // 3,145,729 bytes, one more than the proxy's lowered limit, so nginx answers without the
    // service. The text still says 100 MB because only the client_max_body_size directive was
    // changed for the test.
    QTest::newRow("over the proxy's limit")
        << "/convert/image-to-pdf" << QByteArray(proxyLimitMb * 1024 * 1024 + 1, 'x') << 413
        << "The upload is larger than the limit of 100 MB.";
    // The PNG signature and header chunk take 8 + 25 = 33 bytes. Cutting at 40 keeps them whole
    // and breaks off inside the next chunk, so the file looks like a PNG but cannot be decoded.
    QTest::newRow("truncated image") << "/convert/image-to-pdf"
                                     << fixture::solidImage(QSize(16, 16), Qt::green, "PNG").left(40) << 422 << "";
    QTest::newRow("damaged PDF") << "/convert/pdf-to-text" << QByteArray("%PDF-1.7\nnot really\n") << 422 << "";
}

void TstDeployment::failuresKeepTheirDetail()
{
    QFETCH(QString, endpoint);
    QFETCH(QByteArray, upload);
    QFETCH(int, status);
    QFETCH(QString, proxyDetail);
    // The name follows the endpoint: /convert/pdf-to-text contains pdf-to and gets in.pdf, while
    // /convert/image-to-pdf does not and gets in.png.
    const PickedFile file = memoryFile(
        endpoint.contains(QLatin1String("pdf-to")) ? QStringLiteral("in.pdf") : QStringLiteral("in.png"), upload);

    const auto proxied = runTask(m_client->postSingleFile(endpoint, file));
    const auto error = proxied.errorAs<ConversionException>();
    QVERIFY2(error, proxied.errorText().c_str());
    QCOMPARE(error->statusCode(), status);
    // When the proxy itself refuses, its fixed text is the whole expectation, and there is no
    // matching answer from the service to compare with.
    if (!proxyDetail.isEmpty()) {
        QCOMPARE(error->message(), proxyDetail);
        return;
    }
    const auto direct = runTask(m_direct->postSingleFile(endpoint, file));
    const auto directError = direct.errorAs<ConversionException>();
    QVERIFY2(directError, direct.errorText().c_str());
    QCOMPARE(directError->statusCode(), status);
    // Without this, two empty messages would count as equal and a lost detail would go unnoticed.
    QVERIFY(!directError->message().isEmpty());
    QCOMPARE(error->message(), directError->message());
}

void TstDeployment::untrustedCertificateFailsWithoutPlainRetry()
{
    // The app's own trust store, which has never heard of the test authority.
    QSslConfiguration::setDefaultConfiguration(m_systemTls);
    // A manager of its own records the addresses, and it has no earlier connection or TLS session
    // made while the authority was trusted.
    RecordingManager manager;
    ConversionApiClient client(&manager, QStringLiteral("https://localhost:%1").arg(m_tlsPort));
    // Earlier tests have already written to this log, so only the difference in its number of
    // lines says something.
    const qint64 loggedBefore = readFile(path(QStringLiteral("access.log"))).count('\n');

    const auto outcome = runTask(client.postSingleFile(
        QStringLiteral("/convert/image-to-pdf"),
        memoryFile(QStringLiteral("scan.png"), fixture::solidImage(QSize(8, 8), Qt::red, "PNG"))));
    // Checked apart from the error, so that a request that hangs is told from one that fails in
    // the wrong way.
    QVERIFY(outcome.finished);
    const auto error = outcome.errorAs<NetworkRequestError>();
    QVERIFY2(error, outcome.errorText().c_str());
    QCOMPARE(error->code(), QNetworkReply::SslHandshakeFailedError);
    QVERIFY2(error->message().contains(QLatin1String("SSL handshake failed"))
                 && error->message().contains(QLatin1String("certificate")),
             qPrintable(error->message()));

    // One attempt, encrypted, and no request reached the proxy at all.
    QCOMPARE(manager.urls.size(), 1);
    QCOMPARE(manager.urls.constFirst().scheme(), QStringLiteral("https"));
    QCOMPARE(readFile(path(QStringLiteral("access.log"))).count('\n'), loggedBefore);
}

QTEST_GUILESS_MAIN(TstDeployment)
#include "tst_deployment.moc"
