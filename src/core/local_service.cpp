#include "core/local_service.h"

#include "core/api_config.h"
#include "core/network_access.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>

#include <chrono>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

using namespace std::chrono_literals;

namespace {

// A cold start loads Qt, QtPdf and fonts; a few seconds is plenty.
constexpr auto startBudget = 8s;
constexpr auto pollInterval = 100ms;

} // namespace

LocalService::LocalService(QUrl origin, QString program, QStringList extraArguments, QObject *parent)
    : QObject(parent), m_origin(std::move(origin)), m_program(std::move(program)),
      m_extraArguments(std::move(extraArguments))
{}

LocalService::~LocalService()
{
    stop();
}

bool LocalService::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

void LocalService::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate(); // SIGTERM: the service cancels its work and cleans up
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(1000);
        }
    }
    delete m_process;
    m_process = nullptr;
}

QCoro::Task<bool> LocalService::answers()
{
    QUrl url = m_origin;
    url.setPath(QStringLiteral("/health"));
    QNetworkRequest request(url);
    request.setTransferTimeout(1000);
    QNetworkReply *reply = appNetworkManager()->get(request);
    co_await qCoro(reply).waitForFinished();
    // Any HTTP answer means something serves the origin.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    reply->deleteLater();
    co_return answered;
}

void LocalService::launch()
{
    delete m_process;
    m_process = new QProcess(this);
    m_process->setProgram(m_program);
    QStringList arguments{QStringLiteral("--host"), m_origin.host(), QStringLiteral("--port"),
                          QString::number(m_origin.port(80)), QStringLiteral("--quiet")};
    m_process->setArguments(arguments + m_extraArguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process->setProcessEnvironment(environment);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardOutputFile(QProcess::nullDevice());
#ifdef Q_OS_LINUX
    // If the app dies without quitting, the service goes with it.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    ++m_launches;
    m_process->start();
}

QCoro::Task<void> LocalService::ensureReady()
{
    QPointer<LocalService> self(this);
    // Someone else is starting it: wait for that start to settle.
    while (m_starting) {
        co_await QCoro::sleepFor(pollInterval);
        if (!self)
            co_return;
    }
    m_starting = true;
    const bool up = co_await answers();
    if (!self)
        co_return;
    if (!up) {
        if (!isRunning())
            launch();
        const auto deadline = std::chrono::steady_clock::now() + startBudget;
        while (std::chrono::steady_clock::now() < deadline && isRunning()) {
            co_await QCoro::sleepFor(pollInterval);
            if (!self)
                co_return;
            const bool ready = co_await answers();
            if (!self)
                co_return;
            if (ready)
                break;
        }
    }
    m_starting = false;
}

QString localServiceProgram(const QString &appDir)
{
    // Beside the app in a build tree; in the private program folder of an
    // installed app (bin/ and libexec/ under one prefix).
    const QDir dir(appDir);
    const QStringList candidates{dir.filePath(QStringLiteral("paperlane-server")),
                                 dir.filePath(QStringLiteral("../libexec/paperlane/paperlane-server"))};
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isExecutable())
            return QDir::cleanPath(candidate);
    }
    return QDir::cleanPath(candidates.constFirst());
}

LocalService *appLocalService()
{
    static QPointer<LocalService> service;
    if (!service) {
        const QString program = localServiceProgram(QCoreApplication::applicationDirPath());
        QStringList extra;
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        if (!data.isEmpty())
            extra << QStringLiteral("--data-dir") << QDir(data).filePath(QStringLiteral("service"));
        // Contact mail goes out only through a relay the user names.
        // All three or none: a partial set would stop the service from starting.
        const QString smtp = qEnvironmentVariable("PAPERLANE_SMTP_URL");
        const QString to = qEnvironmentVariable("PAPERLANE_MAIL_TO");
        const QString from = qEnvironmentVariable("PAPERLANE_MAIL_FROM");
        // The relay's address (it may hold a password) stays in the environment
        // the service inherits, off its command line.
        if (!smtp.isEmpty() && !to.isEmpty() && !from.isEmpty() && !data.isEmpty())
            extra << QStringLiteral("--mail-to") << to << QStringLiteral("--mail-from") << from;
        service = new LocalService(QUrl(ApiConfig::baseUrl()), program, extra, QCoreApplication::instance());
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, service, &LocalService::stop);
    }
    return service;
}

QCoro::Task<void> ensureLocalServiceReady()
{
    if (!ApiConfig::isLoopback())
        co_return;
    co_await appLocalService()->ensureReady();
}
