/*
 * Runs helper programs through posix_spawnp, exchanges data with them over two pipes and ends them
 * by signalling their process group. start() must succeed before reading or writing; readLine()
 * and readToEnd() share one buffer, which fill() extends a chunk at a time. checkRunning(),
 * waitForExit() and kill() reap the child, after which the pid and both descriptors return to -1.
 * A mutex-guarded set of groups spans all objects, so one call can signal every tracked child.
 * runTool() chains these steps for a single command and turns timeouts and cancellation into
 * exceptions.
 */
#include "server/child_process.h"

#include "server/http_error.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Longest single poll() in fill(), so a cancelled job is noticed within about 50 ms even while the
// child prints nothing.
constexpr int pollSliceMs = 50;

std::vector<std::string> toStrings(const QStringList &list)
{
    std::vector<std::string> out;
    out.reserve(size_t(list.size()));
    for (const QString &s : list)
        out.push_back(QFile::encodeName(s).toStdString());
    return out;
}

// The result points into `strings`, which must outlive it and stay unmodified. The closing null
// marks the end of the list for the spawn call.
std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> out;
    for (std::string &s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// The process groups of the children running now, for killAllChildProcesses().
std::mutex runningMutex;
// Callers must hold runningMutex while they use the returned set.
std::set<pid_t> &running()
{
    static std::set<pid_t> groups;
    return groups;
}

void track(pid_t group)
{
    std::lock_guard lock(runningMutex);
    running().insert(group);
}

void untrack(pid_t group)
{
    std::lock_guard lock(runningMutex);
    running().erase(group);
}

} // namespace

void killAllChildProcesses()
{
    std::lock_guard lock(runningMutex);
    for (const pid_t group : running())
        ::kill(-group, SIGKILL);
}

ChildProcess::~ChildProcess()
{
    kill();
}

bool ChildProcess::start(const QStringList &arguments, const QString &workingDir, const QString &stderrPath,
                         const QStringList &environment, QString *error)
{
    // An object can be reused: the earlier child is ended first, and its leftover output and
    // end-of-file mark must not reach the new child's reader.
    kill();
    m_buffer.clear();
    m_eof = false;

    int in[2];
    int out[2];
    // Close-on-exec keeps a child spawned by another thread at the same moment from inheriting
    // these ends; a stray write end would delay end of file.
    if (pipe2(in, O_CLOEXEC) != 0) {
        *error = QStringLiteral("pipe failed");
        return false;
    }
    if (pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        *error = QStringLiteral("pipe failed");
        return false;
    }

    std::vector<std::string> args = toStrings(arguments);
    std::vector<char *> argv = pointers(args);
    // The first of two entries with one name wins in the child: an entry
    // given here replaces the inherited one.
    const std::vector<std::string> extras = toStrings(environment);
    // For the inherited "PATH=/bin" the name is "PATH": an extra "PATH=/opt" overrides it, while
    // "PATHS=x" does not, because its fifth character is not '='.
    const auto overridden = [&extras](const char *entry) {
        const std::string_view name(entry, std::strcspn(entry, "="));
        return std::any_of(extras.begin(), extras.end(), [name](const std::string &extra) {
            return extra.size() > name.size() && extra.compare(0, name.size(), name) == 0 && extra[name.size()] == '=';
        });
    };
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        if (!overridden(*e))
            env.emplace_back(*e);
    }
    env.insert(env.end(), extras.begin(), extras.end());
    std::vector<char *> envp = pointers(env);
    const std::string errPath =
        stderrPath.isEmpty() ? std::string("/dev/null") : QFile::encodeName(stderrPath).toStdString();
    const std::string dir = QFile::encodeName(workingDir).toStdString();

    // The child performs these actions in the order added. The pipe ends must be duplicated before
    // everything from descriptor 3 up is closed, and a relative stderr path is opened before the
    // directory changes.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (!dir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The server ignores SIGPIPE; the child gets the default back, and its
    // own session so that kill() reaches its children too.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // A signal mask survives exec, so without this the child would keep blocking whatever the
    // calling thread blocks.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    // Returns an error number instead of setting errno. The child's pipe ends are closed here on
    // success and failure alike: if the parent kept out[1], fill() would never see end of file.
    const int rc = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(in[0]);
    ::close(out[1]);
    if (rc != 0) {
        ::close(in[1]);
        ::close(out[0]);
        *error =
            QStringLiteral("%1 could not be started: %2").arg(arguments.value(0), QString::fromLocal8Bit(strerror(rc)));
        return false;
    }
    m_pid = pid;
    track(pid);
    m_stdin = in[1];
    m_stdout = out[0];
    return true;
}

// Blocks while the pipe is full and continues after partial writes. For empty input it only
// reports whether stdin is open.
bool ChildProcess::write(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (m_stdin >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_stdin, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return m_stdin >= 0;
}

ChildProcess::Wait ChildProcess::fill(Clock::time_point deadline, const std::atomic<bool> *cancelled)
{
    for (;;) {
        if (cancelled && cancelled->load())
            return Wait::cancelled;
        // Truncated to whole milliseconds, so less than 1 ms left already counts as a timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return Wait::timeout;
        pollfd fd{m_stdout, POLLIN, 0};
        const int ready = ::poll(&fd, 1, int(std::min<long long>(left, pollSliceMs)));
        if (ready < 0 && errno != EINTR)
            return Wait::closed;
        // Zero means the slice ran out and a negative value here means a signal interrupted it;
        // both go round again to recheck cancellation and the deadline.
        if (ready <= 0)
            continue;
        char chunk[65536];
        const ssize_t n = ::read(m_stdout, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            m_eof = true;
            return Wait::closed;
        }
        m_buffer.append(chunk, n);
        return Wait::ready;
    }
}

ChildProcess::Wait ChildProcess::readLine(QByteArray *line, Clock::time_point deadline,
                                          const std::atomic<bool> *cancelled)
{
    if (m_stdout < 0)
        return Wait::closed;
    for (;;) {
        // The buffer is searched before reading more, since one chunk may hold several lines:
        // "a\nb\nc" yields "a", then "b", and keeps "c".
        const qsizetype newline = m_buffer.indexOf('\n');
        if (newline >= 0) {
            *line = m_buffer.left(newline);
            m_buffer.remove(0, newline + 1);
            return Wait::ready;
        }
        // An unfinished last line is not returned; it stays in the buffer, where readToEnd() can
        // still collect it.
        if (m_eof)
            return Wait::closed;
        const Wait wait = fill(deadline, cancelled);
        if (wait != Wait::ready)
            return wait;
    }
}

ChildProcess::Wait ChildProcess::readToEnd(QByteArray *out, Clock::time_point deadline,
                                           const std::atomic<bool> *cancelled, qint64 maxBytes)
{
    if (m_stdout < 0)
        return Wait::closed;
    while (!m_eof) {
        const Wait wait = fill(deadline, cancelled);
        if (wait == Wait::closed)
            break;
        if (wait != Wait::ready)
            return wait;
        // Checked after the append, so the output ends up longer than maxBytes, which is how
        // runTool() recognises the overflow.
        if (m_buffer.size() > maxBytes)
            break;
    }
    *out = m_buffer;
    m_buffer.clear();
    return Wait::ready;
}

bool ChildProcess::checkRunning()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        // What it started may still run in its process group.
        ::kill(-m_pid, SIGKILL);
        untrack(m_pid);
        m_pid = -1;
        closePipes();
        return false;
    }
    return true;
}

int ChildProcess::waitForExit(Clock::time_point deadline)
{
    // waitpid() has no timeout, so this polls about every 5 ms. The deadline is tested after the
    // first check, so a child that has already exited still gives its code.
    while (m_pid > 0) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            untrack(m_pid);
            m_pid = -1;
            closePipes();
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (Clock::now() >= deadline)
            break;
        ::usleep(5000);
    }
    kill();
    return -1;
}

void ChildProcess::kill()
{
    if (m_pid > 0) {
        ::kill(-m_pid, SIGKILL);
        ::kill(m_pid, SIGKILL);
        int status = 0;
        // Waits without a limit, which SIGKILL keeps short as it cannot be caught. Signals go out
        // before this reaping, because afterwards the pid may be reused.
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        untrack(m_pid);
        m_pid = -1;
    }
    closePipes();
}

void ChildProcess::closePipes()
{
    if (m_stdin >= 0)
        ::close(m_stdin);
    if (m_stdout >= 0)
        ::close(m_stdout);
    // Makes a second call harmless: closing an old number again could hit a descriptor another
    // thread has since opened.
    m_stdin = m_stdout = -1;
}

QByteArray runTool(const QStringList &arguments, std::chrono::milliseconds timeout, const std::atomic<bool> *cancelled,
                   int *exitCode, const QStringList &environment)
{
    // Being local, it is killed and reaped by its destructor whichever way this function is left.
    ChildProcess process;
    QString error;
    if (!process.start(arguments, {}, {}, environment, &error))
        throw HttpError(500, QStringLiteral("The server could not run a conversion tool."));
    const auto deadline = ChildProcess::Clock::now() + timeout;
    QByteArray out;
    constexpr qint64 maxOutput = qint64(256) * 1024 * 1024;
    switch (process.readToEnd(&out, deadline, cancelled, maxOutput)) {
    case ChildProcess::Wait::timeout:
        process.kill();
        throw HttpError(504, QStringLiteral("The conversion took longer than %1 seconds and was stopped.")
                                 .arg(std::chrono::duration_cast<std::chrono::seconds>(timeout).count()));
    case ChildProcess::Wait::cancelled:
        process.kill();
        throw JobCancelled();
    default:
        break;
    }
    if (out.size() > maxOutput) {
        process.kill();
        *exitCode = -1;
        return {};
    }
    *exitCode = process.waitForExit(deadline + std::chrono::seconds(5));
    // The child had five seconds past the deadline to exit after closing stdout (65 s for a 60 s
    // timeout). If it did not, it was killed and exitCode is -1, yet its output is still returned.
    return out;
}
