#pragma once

#include "server/mail_settings.h"
#include "server/office/office_settings.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <variant>

struct ServerOptions {
    // Only a loopback address unless `--allow-remote` is given: the service
    // speaks plain HTTP and belongs behind a TLS-terminating proxy.
    QString host = QStringLiteral("127.0.0.1");
    int port = 8765;
    int workers = 2;
    // Jobs waiting for a worker; one more gets 429.
    int queueLength = 16;
    qint64 maxUploadBytes = qint64(100) * 1024 * 1024;
    // Decoded image or rendered page size above which a request is refused.
    qint64 maxPixels = 100'000'000;
    // Decoded pictures and rendered pages held by all conversions at once;
    // a conversion waits until its pixels fit. Below `maxPixels`, the largest
    // pictures are converted alone.
    qint64 pixelBudget = 100'000'000;
    // Waiting for a worker and converting have separate budgets, so a long
    // queue never makes a quick conversion time out.
    std::chrono::milliseconds queueTimeout{std::chrono::seconds(300)};
    std::chrono::milliseconds conversionTimeout{std::chrono::seconds(180)};
    // Per-job scratch directories are made (and removed) inside it.
    QString tempDir;
    // Holds the contact outbox; empty means contact messages are refused.
    QString dataDir;
    // The relay contact messages go out through; unset means they are refused.
    MailSettings mail;
    bool logRequests = false;
    // The office instances that convert documents; `runtimeDir` empty means
    // `tempDir`.
    OfficeSettings office;
    // Starts the office instances with the server rather than on first use.
    bool officeWarmUp = false;
};

// Parses the command line (arguments[0] is the program). Returns the options,
// or the text to print and exit with: an error, or the help when asked for.
struct ServerOptionsExit {
    QString text;
    int exitCode;
};
std::variant<ServerOptions, ServerOptionsExit> parseServerOptions(const QStringList &arguments);

// Whether `host` can only be reached from this machine: "localhost" or a
// loopback address. Host names other than "localhost" are not resolved here,
// so they count as remote.
bool isLoopbackHost(const QString &host);
