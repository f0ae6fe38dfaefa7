/*
 * Turns the command line into a ServerOptions, or into a text and an exit code when the process
 * should end instead. Defaults are filled in first and the options given then overwrite them.
 * Checks that involve several options, such as the host with its permission or the mail settings,
 * run once the values they need are in place. The first problem found ends the parsing with code
 * 2, while a request for help ends it with 0.
 */
#include "server/server_options.h"

#include <QCommandLineParser>
#include <QDir>
#include <QHostAddress>
#include <QThread>
#include <QUrl>

namespace {

// Accepts whole numbers from 1 up. "0", "-3", "2.5" and numbers too large for 64 bits give no
// value, which the caller reports as invalid.
std::optional<qint64> positive(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

} // namespace

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

std::variant<ServerOptions, ServerOptionsExit> parseServerOptions(const QStringList &arguments)
{
    ServerOptions options;
    // Keeps at least one worker, whatever thread count is reported.
    options.workers = qMax(1, QThread::idealThreadCount());
    options.tempDir = QDir::tempPath();
    // The struct itself starts with this and the warm-up off; they are on by default only for
    // options that come from this parser.
    options.logRequests = true;
    options.officeWarmUp = true;
    // Taken from the default worker count, before --workers is read: one CPU gives 1 instance and
    // eight give 2, and adding --workers 1 on the larger machine still leaves 2.
    options.office.instances = qBound(1, options.workers, 2);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Paperlane local conversion service"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                  QStringLiteral("address"));
    // Without a value name this is a plain switch. It lifts the loopback check below but does not
    // change the host, so on its own the service still listens on the default address.
    const QCommandLineOption allowRemote(
        QStringLiteral("allow-remote"),
        QStringLiteral("Allow --host to be an address other machines can reach. The service speaks plain HTTP: "
                       "put it behind a TLS-terminating proxy."));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port to listen on (default 8765, 0 picks one)."),
                                  QStringLiteral("port"));
    const QCommandLineOption workers(QStringLiteral("workers"),
                                     QStringLiteral("Conversions run at once (default: CPU count)."),
                                     QStringLiteral("n"));
    const QCommandLineOption queue(QStringLiteral("queue-length"),
                                   QStringLiteral("Conversions that may wait for a worker (default 16)."),
                                   QStringLiteral("n"));
    const QCommandLineOption maxUpload(QStringLiteral("max-upload-mb"),
                                       QStringLiteral("Largest request body in MB (default 100)."),
                                       QStringLiteral("mb"));
    const QCommandLineOption maxPixels(QStringLiteral("max-megapixels"),
                                       QStringLiteral("Largest image or rendered page in megapixels (default 100)."),
                                       QStringLiteral("mp"));
    const QCommandLineOption pixelBudget(
        QStringLiteral("pixel-budget-megapixels"),
        QStringLiteral("Megapixels all conversions may hold decoded at once; the others wait (default 100)."),
        QStringLiteral("mp"));
    const QCommandLineOption queueTimeout(QStringLiteral("queue-timeout"),
                                          QStringLiteral("Seconds a conversion may wait for a worker (default 300)."),
                                          QStringLiteral("s"));
    const QCommandLineOption conversionTimeout(QStringLiteral("conversion-timeout"),
                                               QStringLiteral("Seconds a conversion may run (default 180)."),
                                               QStringLiteral("s"));
    const QCommandLineOption tempDir(QStringLiteral("temp-dir"),
                                     QStringLiteral("Directory for scratch files (default: the system's)."),
                                     QStringLiteral("dir"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Directory of the contact outbox (none: contact is refused)."),
                                     QStringLiteral("dir"));
    const QCommandLineOption smtpUrl(
        QStringLiteral("smtp-url"),
        QStringLiteral("Mail relay for contact messages, smtp://host:port or smtps://host:port (default: "
                       "PAPERLANE_SMTP_URL from the environment, where a password is not shown to other users; "
                       "none: contact is refused)."),
        QStringLiteral("url"));
    const QCommandLineOption mailTo(QStringLiteral("mail-to"), QStringLiteral("Address contact messages go to."),
                                    QStringLiteral("address"));
    const QCommandLineOption mailFrom(QStringLiteral("mail-from"),
                                      QStringLiteral("Sender address of contact messages."), QStringLiteral("address"));
    const QCommandLineOption officeInstances(
        QStringLiteral("office-instances"),
        QStringLiteral("Office instances kept open to convert documents (default: 1 or 2 by CPU count)."),
        QStringLiteral("n"));
    const QCommandLineOption officeTimeout(
        QStringLiteral("office-timeout"),
        QStringLiteral("Seconds one document may take in the office before it is killed (default 120)."),
        QStringLiteral("s"));
    const QCommandLineOption officeRecycle(
        QStringLiteral("office-max-conversions"),
        QStringLiteral("Conversions after which an office instance is replaced (default 200)."), QStringLiteral("n"));
    const QCommandLineOption noWarmUp(
        QStringLiteral("no-office-warm-up"),
        QStringLiteral("Start the office on the first document rather than with the server."));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Do not log requests."));
    // An option has to be listed here as well as declared above; parse() rejects one it does not
    // know as an error.
    parser.addOptions({help,
                       host,
                       allowRemote,
                       port,
                       workers,
                       queue,
                       maxUpload,
                       maxPixels,
                       pixelBudget,
                       queueTimeout,
                       conversionTimeout,
                       tempDir,
                       dataDir,
                       smtpUrl,
                       mailTo,
                       mailFrom,
                       quiet,
                       officeInstances,
                       officeTimeout,
                       officeRecycle,
                       noWarmUp});

    // parse() only reports an error, where process() would print it and exit by itself, so the
    // caller decides what to do with the text. It has to run before any isSet() or value() call.
    if (!parser.parse(arguments))
        return ServerOptionsExit{parser.errorText(), 2};
    // Answered before any value is checked, so "--help --port x" still shows the help and exits
    // with 0.
    if (parser.isSet(help))
        return ServerOptionsExit{parser.helpText(), 0};
    // A stray word such as "8080" is refused rather than ignored, since the user probably meant it
    // as the value of an option.
    if (!parser.positionalArguments().isEmpty())
        return ServerOptionsExit{QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first()),
                                 2};

    // Every option passed here has a single name, so the first name is the one the user typed.
    auto bad = [](const QCommandLineOption &option, const QString &value) {
        return ServerOptionsExit{QStringLiteral("Invalid value for --%1: %2").arg(option.names().constFirst(), value),
                                 2};
    };

    if (parser.isSet(host))
        options.host = parser.value(host);
    if (!isLoopbackHost(options.host) && !parser.isSet(allowRemote))
        return ServerOptionsExit{
            QStringLiteral("Refusing to listen on %1, which is not a loopback address: the service speaks plain "
                           "HTTP. Put it behind a TLS-terminating proxy and pass --allow-remote.")
                .arg(options.host),
            2};
    // Kept out of the table below because 0 is valid for a port, while positive() refuses it.
    // 65535 is accepted; 65536 and -1 are not.
    if (parser.isSet(port)) {
        bool ok = false;
        const int value = parser.value(port).toInt(&ok);
        if (!ok || value < 0 || value > 65535)
            return bad(port, parser.value(port));
        options.port = value;
    }
    // Ties an option to the code that stores its value. The option is held by reference, so an
    // entry must not outlive the locals declared above.
    struct Numeric {
        const QCommandLineOption &option;
        std::function<void(qint64)> apply;
    };
    // Each entry converts from the unit on the command line to the stored one: --max-upload-mb 2
    // becomes 2097152 bytes. Counts are capped before they are narrowed to int, so a huge number
    // cannot wrap around. A value above its cap is lowered without an error: --workers 5000 gives
    // 256.
    const Numeric numeric[] = {
        {workers, [&](qint64 v) { options.workers = int(qMin<qint64>(v, 256)); }},
        {queue, [&](qint64 v) { options.queueLength = int(qMin<qint64>(v, 100000)); }},
        {maxUpload, [&](qint64 v) { options.maxUploadBytes = v * 1024 * 1024; }},
        {maxPixels, [&](qint64 v) { options.maxPixels = v * 1'000'000; }},
        {pixelBudget, [&](qint64 v) { options.pixelBudget = qMin<qint64>(v, 1'000'000) * 1'000'000; }},
        {queueTimeout, [&](qint64 v) { options.queueTimeout = std::chrono::seconds(v); }},
        {conversionTimeout, [&](qint64 v) { options.conversionTimeout = std::chrono::seconds(v); }},
        {officeInstances, [&](qint64 v) { options.office.instances = int(qMin<qint64>(v, 16)); }},
        {officeTimeout, [&](qint64 v) { options.office.timeout = std::chrono::seconds(v); }},
        {officeRecycle, [&](qint64 v) { options.office.maxConversions = int(qMin<qint64>(v, 1000000)); }},
    };
    // An option that was not given is skipped and keeps its default. With several bad values, the
    // one earliest in the table is reported, whatever their order on the command line.
    for (const Numeric &n : numeric) {
        if (!parser.isSet(n.option))
            continue;
        const auto value = positive(parser.value(n.option));
        if (!value)
            return bad(n.option, parser.value(n.option));
        n.apply(*value);
    }
    if (parser.isSet(tempDir))
        options.tempDir = parser.value(tempDir);
    if (parser.isSet(dataDir))
        options.dataDir = parser.value(dataDir);
    // The relay's address may carry a password: it can come from the
    // environment instead, where other users cannot read it as they can a
    // command line. It counts only with the two addresses given.
    options.mail.smtpUrl = parser.isSet(smtpUrl) ? parser.value(smtpUrl) : qEnvironmentVariable("PAPERLANE_SMTP_URL");
    // These options declare no default, so value() gives an empty string when they are absent.
    options.mail.mailTo = parser.value(mailTo);
    options.mail.mailFrom = parser.value(mailFrom);
    // Counts only what stands on the command line. A relay address from the environment alone
    // leaves this false, so the checks below do not stop the start. With --mail-to and --mail-from
    // given, the address may still come from the environment.
    const bool anyMail = parser.isSet(smtpUrl) || parser.isSet(mailTo) || parser.isSet(mailFrom);
    if (anyMail && !options.mail.isConfigured())
        return ServerOptionsExit{QStringLiteral("--smtp-url, --mail-to and --mail-from go together."), 2};
    if (anyMail && options.dataDir.isEmpty())
        return ServerOptionsExit{QStringLiteral("Mail delivery needs --data-dir for its outbox."), 2};
    const QString scheme = QUrl(options.mail.smtpUrl).scheme();
    // The address is not repeated: it may hold a password.
    if (anyMail && scheme != QLatin1String("smtp") && scheme != QLatin1String("smtps"))
        return ServerOptionsExit{QStringLiteral("--smtp-url must be an smtp:// or smtps:// address."), 2};
    // The remaining switches can only turn off what the defaults at the top turned on.
    if (parser.isSet(quiet))
        options.logRequests = false;
    if (parser.isSet(noWarmUp))
        options.officeWarmUp = false;
    return options;
}
