/*
 * Runs one office process through the Python bridge, turns documents into PDFs with it and
 * replaces it when it fails or has done enough work. convertToPdf() calls ensureStarted(), which
 * builds a fresh scratch directory with profile and script, starts the bridge and waits for its
 * ready line; after that a request is one JSON line out and one line back. An exchange that is
 * left unfinished ends in stop(), so a late reply cannot be taken for the answer to the next
 * document. The pipe name contains m_starts, so stop() has to run before that counter is raised.
 */
#include "server/office/office_instance.h"

#include "server/http_error.h"
#include "server/office/office_bridge_script.h"
#include "server/scratch_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString pythonProgram()
{
    // The office's Python bindings belong to the system interpreter, which
    // a user-level Python earlier on PATH would not see.
    if (QFile::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStringLiteral("python3");
}

// The office binary itself rather than its launcher, which would leave the
// real process behind when it is killed.
QString officeProgram()
{
    // Symbolic links are resolved first, since soffice.bin lies beside the real launcher, not
    // beside a link to it in a PATH directory. Doing without the launcher leaves the restart on
    // exit code 81 to the bridge.
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString binary =
        QFileInfo(QFileInfo(launcher).canonicalFilePath()).dir().filePath(QStringLiteral("soffice.bin"));
    if (!launcher.isEmpty() && QFileInfo(binary).isExecutable())
        return binary;
    return QStringLiteral("soffice");
}

// Tries `unshare -n true` once per server process and keeps the answer. Exceptions are caught
// inside the lambda because call_once treats a throwing call as not done and would probe again the
// next time.
bool canIsolateNetwork()
{
    static std::once_flag once;
    static bool available = false;
    std::call_once(once, [] {
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
            return;
        int exitCode = -1;
        try {
            runTool({QStringLiteral("unshare"), QStringLiteral("-n"), QStringLiteral("true")}, std::chrono::seconds(10),
                    nullptr, &exitCode);
        } catch (const std::exception &) {
            return;
        }
        available = exitCode == 0;
    });
    return available;
}

// The value goes into the XML unescaped, so pass constants without markup characters.
QByteArray item(const char *path, const char *name, const char *value)
{
    return QByteArray("<item oor:path=\"") + path + "\"><prop oor:name=\"" + name + "\" oor:op=\"fuse\"><value>" + value
           + "</value></prop></item>\n";
}

} // namespace

// Becomes the user layer of a profile that is new at each start, so settings changed while one
// instance ran do not carry over to the next.
QByteArray lockedDownRegistry()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                     "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";
    const char *security = "/org.openoffice.Office.Common/Security/Scripting";
    xml += item(security, "MacroSecurityLevel", "3");
    xml += item(security, "DisableMacrosExecution", "true");
    xml += item(security, "BlockUntrustedRefererLinks", "true");
    xml += item(security, "WarnAlienFormat", "false");
    // Update links when loading: never (the two modules number it apart).
    xml += item("/org.openoffice.Office.Writer/Content/Update", "Link", "0");
    xml += item("/org.openoffice.Office.Calc/Content/Update", "Link", "1");
    xml += item("/org.openoffice.Office.Common/Misc", "UseOpenCL", "false");
    xml += item("/org.openoffice.Office.Common/Misc", "FirstRun", "false");
    xml += item("/org.openoffice.Office.Common/Misc", "UseLocking", "false");
    xml += item("/org.openoffice.Office.Common/Save/Document", "CreateBackup", "false");
    xml += item("/org.openoffice.Office.Recovery/AutoSave", "Enabled", "false");
    xml += item("/org.openoffice.Office.Recovery/RecoveryInfo", "Enabled", "false");
    xml += item("/org.openoffice.Office.Common/Internet/Proxy", "ooInetProxyType", "0");
    xml += "</oor:items>\n";
    return xml;
}

OfficeInstance::OfficeInstance(const OfficeSettings &settings, int index) : m_settings(settings), m_index(index)
{}

OfficeInstance::~OfficeInstance()
{
    stop();
}

QString OfficeInstance::pipeName() const
{
    // Process id, instance and start number keep the names of one server's offices apart: the
    // third start of instance 0 in process 4242 gives "paperlane_4242_0_3".
    // removeStaleOfficePipes() parses this form, so change both together.
    return QStringLiteral("paperlane_%1_%2_%3").arg(QCoreApplication::applicationPid()).arg(m_index).arg(m_starts);
}

QStringList OfficeInstance::command(const QString &script) const
{
    const QString profile =
        QUrl::fromLocalFile(QDir(m_dir->path()).filePath(QStringLiteral("profile"))).toString(QUrl::FullyEncoded);
    // The script reads the last three by position, as sys.argv[1:4]. The profile has to be a URL
    // for -env:UserInstallation; a space in its path becomes %20.
    QStringList arguments{pythonProgram(), script, officeProgram(), profile, pipeName()};
    // unshare replaces itself with the bridge, and the office inherits the new network namespace
    // from it. They talk over a socket file, stdin and stdout, which need no network.
    if (m_settings.isolateNetwork && canIsolateNetwork())
        arguments = QStringList{QStringLiteral("unshare"), QStringLiteral("-n")} + arguments;
    return arguments;
}

void OfficeInstance::ensureStarted(const std::atomic<bool> *cancelled)
{
    if (m_process.checkRunning())
        return;
    // Clears what a dead instance left, while m_dir and m_starts still describe it.
    stop();
    const QString root = m_settings.runtimeDir.isEmpty() ? QDir::tempPath() : m_settings.runtimeDir;
    m_dir = std::make_unique<ScratchDir>(root, ScratchDir::Kind::office);
    const auto unavailable = [] {
        return HttpError(503, QStringLiteral("The document converter is not available right now. Please try again."));
    };
    if (!m_dir->isValid())
        throw unavailable();
    const QDir dir(m_dir->path());
    dir.mkpath(QStringLiteral("profile/user"));
    // The office's own temporary files and folders stay in the scratch
    // folder, which goes with the instance, instead of piling up in /tmp.
    dir.mkpath(QStringLiteral("tmp"));
    QFile registry(dir.filePath(QStringLiteral("profile/user/registrymodifications.xcu")));
    QFile script(dir.filePath(QStringLiteral("bridge.py")));
    if (!registry.open(QIODevice::WriteOnly) || registry.write(lockedDownRegistry()) < 0
        || !script.open(QIODevice::WriteOnly) || script.write(officeBridgeScript()) < 0)
        throw unavailable();
    registry.close();
    script.close();

    // Counted before the start is tried, so a failed attempt also uses up a pipe name and makes
    // the next one a restart: three attempts leave m_restarts at 2.
    if (++m_starts > 1)
        ++m_restarts;
    m_conversions = 0;
    QString error;
    if (!m_process.start(command(script.fileName()), dir.path(), dir.filePath(QStringLiteral("office.log")),
                         {QStringLiteral("HOME=") + dir.path(),
                          QStringLiteral("TMPDIR=") + dir.filePath(QStringLiteral("tmp")),
                          QStringLiteral("SAL_USE_VCLPLUGIN=svp")},
                         &error)) {
        // The cause goes to the log, the client gets the general 503. The scratch directory stays
        // until the next stop().
        qWarning("office: %s", qPrintable(error));
        throw unavailable();
    }
    QByteArray line;
    // One deadline covers all lines: output that is not JSON parses to an empty object and is
    // skipped without gaining more time.
    const auto deadline = ChildProcess::Clock::now() + m_settings.startTimeout;
    for (;;) {
        const ChildProcess::Wait wait = m_process.readLine(&line, deadline, cancelled);
        if (wait == ChildProcess::Wait::cancelled) {
            stop();
            throw JobCancelled();
        }
        if (wait != ChildProcess::Wait::ready)
            break;
        if (QJsonDocument::fromJson(line).object().value(QStringLiteral("ready")).toBool())
            return;
    }
    qWarning("office: instance %d did not start", m_index);
    stop();
    throw unavailable();
}

OfficeInstance::Result OfficeInstance::convertToPdf(const QString &inputPath, const QString &outputPath,
                                                    const QString &filter, const QString &filterOptions,
                                                    const std::atomic<bool> *cancelled)
{
    ensureStarted(cancelled);
    QJsonObject request{{QStringLiteral("in"), inputPath}, {QStringLiteral("out"), outputPath}};
    if (!filter.isEmpty())
        request.insert(QStringLiteral("filter"), filter);
    if (!filterOptions.isEmpty())
        request.insert(QStringLiteral("filterOptions"), filterOptions);
    // Compact JSON escapes line breaks inside strings, so the request stays on the single line the
    // bridge reads. A failed write is blamed on the office, not on the document, hence `gone` and
    // not `crashed`.
    if (!m_process.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n')) {
        stop();
        return {Result::Status::gone, QStringLiteral("the office was not running")};
    }

    QByteArray line;
    const auto deadline = ChildProcess::Clock::now() + m_settings.timeout;
    switch (m_process.readLine(&line, deadline, cancelled)) {
    case ChildProcess::Wait::ready:
        break;
    case ChildProcess::Wait::timeout:
        stop();
        return {Result::Status::timedOut, {}};
    case ChildProcess::Wait::cancelled:
        stop();
        throw JobCancelled();
    case ChildProcess::Wait::closed:
        stop();
        return {Result::Status::crashed, QStringLiteral("the office exited")};
    }

    const QJsonObject reply = QJsonDocument::fromJson(line).object();
    const QString reason = reply.value(QStringLiteral("reason")).toString();
    const QString message = reply.value(QStringLiteral("message")).toString();
    if (reason == QLatin1String("crash") || reason == QLatin1String("gone")) {
        stop();
        return {reason == QLatin1String("gone") ? Result::Status::gone : Result::Status::crashed, message};
    }
    // The reply is already parsed, so recycling here does not lose it. Password and unreadable
    // replies count as well: with maxConversions at 50, the 50th answer is still returned and the
    // 51st document starts a new office.
    if (++m_conversions >= m_settings.maxConversions)
        stop();
    if (reply.value(QStringLiteral("ok")).toBool())
        return {Result::Status::ok, {}};
    if (reason == QLatin1String("password"))
        return {Result::Status::password, message};
    if (reason == QLatin1String("unreadable"))
        return {Result::Status::unreadable, message};
    // Besides "export", a line that is no valid JSON ends here, as its fields read as empty.
    return {Result::Status::failed, message};
}

void OfficeInstance::stop()
{
    // Has to be asked before kill(), after which the process no longer counts as running.
    const bool started = m_process.isRunning();
    m_process.kill();
    // A killed office leaves its pipe's socket behind.
    if (started)
        QFile::remove(officePipePath(pipeName()));
    // Comes last because the office uses this directory until it is killed. With nothing started,
    // m_dir is empty and the reset does nothing, so stop() may be called repeatedly.
    m_dir.reset();
}

int removeStaleOfficePipes()
{
    // Named after the service that started them: those of services that are
    // no longer running go.
    static const QRegularExpression name(
        QStringLiteral("\\A%1paperlane_(\\d+)_\\d+_\\d+\\z").arg(QFileInfo(officePipePath({})).fileName()));
    const QDir dir = QFileInfo(officePipePath({})).dir();
    int removed = 0;
    // Qt lists sockets as system files; without QDir::System none would show up.
    for (const QFileInfo &entry : dir.entryInfoList(QDir::System | QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = name.match(entry.fileName());
        // /tmp is shared, so entries of other users and links are passed over even when the name
        // fits.
        if (!match.hasMatch() || entry.isSymLink() || entry.ownerId() != ::getuid())
            continue;
        const pid_t owner = pid_t(match.captured(1).toLongLong());
        // Signal 0 sends nothing and tests whether the process exists. ESRCH alone counts as gone:
        // EPERM means it runs under another user. When the id has been reused by a new process,
        // the socket is kept.
        if (owner == QCoreApplication::applicationPid() || (::kill(owner, 0) == 0 || errno != ESRCH))
            continue;
        struct stat info;
        // lstat() looks at the entry itself and not at a link's target, so an ordinary file with a
        // fitting name stays, and failed removals are not counted.
        if (::lstat(QFile::encodeName(entry.filePath()).constData(), &info) == 0 && S_ISSOCK(info.st_mode)
            && QFile::remove(entry.filePath()))
            ++removed;
    }
    return removed;
}

// For user 1000 the pipe "paperlane_4242_0_3" gives "/tmp/OSL_PIPE_1000_paperlane_4242_0_3". An
// empty name gives the bare prefix, from which removeStaleOfficePipes() takes its directory and
// pattern.
QString officePipePath(const QString &pipe)
{
    // Where the office's runtime puts a named pipe: /tmp, for this user.
    return QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(pipe);
}
