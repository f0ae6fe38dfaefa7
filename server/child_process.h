#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <sys/types.h>

// A helper program run without a shell. It leads a session of its own, so a
// kill reaches everything it started, and it inherits no descriptor of the
// server (listening sockets, other jobs' pipes) besides its stdin and stdout.
// Usable from any thread; one thread at a time.
class ChildProcess
{
public:
    using Clock = std::chrono::steady_clock;

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // `arguments[0]` is looked up on PATH. stderr goes to `stderrPath`
    // (appended) or is discarded when empty. `environment` entries
    // ("NAME=value") are added to the server's own.
    bool start(const QStringList &arguments, const QString &workingDir, const QString &stderrPath,
               const QStringList &environment, QString *error);

    bool isRunning() const { return m_pid > 0; }
    // Reaps the child if it has exited by itself; false then.
    bool checkRunning();

    // Sends bytes to stdin; false when the child has gone.
    bool write(const QByteArray &bytes);

    enum class Wait { ready, timeout, closed, cancelled };
    // Reads one line of stdout (without its newline) before `deadline`.
    // `cancelled`, when given, is polled so that a job whose client has gone
    // stops waiting promptly.
    Wait readLine(QByteArray *line, Clock::time_point deadline, const std::atomic<bool> *cancelled = nullptr);
    // Reads stdout until the child closes it; more than `maxBytes` counts as
    // `closed` with the output cut (the caller treats it as a failure).
    Wait readToEnd(QByteArray *out, Clock::time_point deadline, const std::atomic<bool> *cancelled, qint64 maxBytes);

    // Reaps the child after it closed stdout; its exit code, or -1 when it
    // was killed by a signal.
    int waitForExit(Clock::time_point deadline);
    // SIGKILL to the child's whole session, then reaps it.
    void kill();

private:
    Wait fill(Clock::time_point deadline, const std::atomic<bool> *cancelled);
    void closePipes();

    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_stdout = -1;
    QByteArray m_buffer;
    bool m_eof = false;
};

// Kills the process group of every child running now (they lead groups of
// their own), for a shutdown that cannot wait for the jobs that own them. The
// children stay unreaped: only for a process about to exit.
void killAllChildProcesses();

// Runs a tool to completion and returns its stdout. Throws HttpError 504 when
// it outlasts `timeout`, JobCancelled when `cancelled` turns true, and
// HttpError 500 when it cannot be started; `exitCode` receives its status.
QByteArray runTool(const QStringList &arguments, std::chrono::milliseconds timeout, const std::atomic<bool> *cancelled,
                   int *exitCode, const QStringList &environment = {});
