// paperlane-server: the local conversion service the app talks to.

#include "server/conversion_server.h"
#include "server/server_options.h"

#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <pthread.h>

int main(int argc, char *argv[])
{
    // Rendering and image codecs need a GUI application object, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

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

    int signal = 0;
    sigwait(&shutdownSignals, &signal);
    std::fprintf(stderr, "paperlane-server: stopping (signal %d)\n", signal);
    server.stop();
    return 0;
}
