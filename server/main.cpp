// paperlane-server: the local conversion service the app talks to.

#include "server/child_process.h"
#include "server/conversion_server.h"
#include "server/scratch_dir.h"
#include "server/server_options.h"

#include <QGuiApplication>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <pthread.h>

namespace {
// Conversions get this long to notice they are cancelled; with the helpers
// ended and the folders removed after it, a stop takes less than two seconds,
// well inside what the app waits before it kills the service.
constexpr auto stopWait = std::chrono::milliseconds(1200);
} // namespace

int main(int argc, char *argv[])
{
    // Rendering and image codecs need a GUI application object, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Every connection thread that reads an upload would otherwise get a heap
    // arena of its own and keep its largest upload's worth of pages: memory
    // that grows with each thread the pool first uses. A few shared arenas
    // are enough for a handful of workers.
    mallopt(M_ARENA_MAX, 4);

    // Block the shutdown signals before any thread starts, so every thread
    // inherits the mask and only sigwait() below ever sees them.
    sigset_t shutdownSignals;
    sigemptyset(&shutdownSignals);
    sigaddset(&shutdownSignals, SIGTERM);
    sigaddset(&shutdownSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &shutdownSignals, nullptr);

    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("paperlane-server"));

    const auto parsed = parseServerOptions(QCoreApplication::arguments());
    if (const auto *exit = std::get_if<ServerOptionsExit>(&parsed)) {
        std::fprintf(exit->exitCode == 0 ? stdout : stderr, "%s\n", qPrintable(exit->text.trimmed()));
        return exit->exitCode;
    }
    const ServerOptions options = std::get<ServerOptions>(parsed);

    ConversionServer server(options);
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "paperlane-server: %s\n", qPrintable(error));
        return 1;
    }
    // The app and scripts wait for this line (or for the port to answer).
    std::fprintf(stdout, "paperlane-server listening on http://%s:%d\n", qPrintable(options.host), server.port());
    std::fflush(stdout);
    if (!isLoopbackHost(options.host))
        std::fprintf(stderr, "paperlane-server: reachable from other machines over plain HTTP; only a TLS-terminating "
                             "proxy should talk to it\n");

    int signal = 0;
    sigwait(&shutdownSignals, &signal);
    std::fprintf(stderr, "paperlane-server: stopping (signal %d)\n", signal);
    // The app gives the service a few seconds before it kills it: conversions
    // are cancelled, and one that does not stop in time (a page that takes
    // long to render) is left to the end of the process. Its office, if any,
    // ends with the process, since it watches the pipe from the server.
    if (!server.stop(std::chrono::steady_clock::now() + stopWait)) {
        std::fprintf(stderr, "paperlane-server: a conversion did not stop in time; exiting without it\n");
        // Helpers first, so that none writes into a folder being removed.
        killAllChildProcesses();
        removeAllScratchDirs();
        std::fflush(stderr);
        std::_Exit(0);
    }
    return 0;
}
