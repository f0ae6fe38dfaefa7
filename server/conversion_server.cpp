#include "server/conversion_server.h"

#include "server/contact_mailer.h"
#include "services/system/process_memory.h"

#include "server/download_name.h"
#include "server/http_error.h"
#include "server/http_server.h"
#include "server/image_input.h"
#include "server/job_pool.h"
#include "server/office/office_service.h"
#include "server/operation_registry.h"
#include "server/request_body.h"
#include "server/scratch_dir.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QDir>

#include <csignal>
#include <cstdio>

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Room for the multipart envelope (part headers, boundaries) and chunk
// framing on top of the files themselves, which are held to the limit exactly.
constexpr qint64 envelopeBytes = 1024 * 1024;
constexpr qint64 maxContactBytes = 1024 * 1024;
// A reply being written when the server stops gets this long to finish.
constexpr auto replyGrace = std::chrono::milliseconds(500);

void sendError(httplib::Response &response, int status, const QString &detail)
{
    response.status = status;
    const nlohmann::json body = {{"detail", detail.toStdString()}};
    response.set_content(body.dump(), "application/json");
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'g', 4);
}

// Bodies for failures that httplib itself answers (unreadable request, too
// large before any handler ran), so that every failure carries a JSON detail.
QString defaultDetail(int status, const ServerOptions &options)
{
    switch (status) {
    case 400:
        return QStringLiteral("The request could not be read.");
    case 404:
        return QStringLiteral("Not Found");
    case 405:
        return QStringLiteral("Method Not Allowed");
    case 413:
        return QStringLiteral("The upload is larger than the limit of %1 MB.").arg(megabytes(options.maxUploadBytes));
    case 414:
        return QStringLiteral("The request address is too long.");
    default:
        return QStringLiteral("The request failed.");
    }
}

void sendDefaultError(httplib::Response &response, int status, const ServerOptions &options)
{
    sendError(response, status, defaultDetail(status, options));
}

bool isPostPath(const std::string &path)
{
    return findOperation(path) != nullptr || path == "/api/contact";
}

// Requests refused before their body is read (the connection then drops what
// is left of it): anything but the routes, and bodies in a content encoding,
// which could inflate far past the upload limit once decoded.
bool refuseEarly(const httplib::Request &request, httplib::Response &response, const ServerOptions &options)
{
    const bool get = request.method == "GET" || request.method == "HEAD";
    if (isPostPath(request.path) && request.method != "POST") {
        response.set_header("Allow", "POST");
        sendDefaultError(response, 405, options);
        return true;
    }
    const bool getPath = request.path == "/health" || request.path == "/metrics";
    if (getPath && !get) {
        response.set_header("Allow", "GET");
        sendDefaultError(response, 405, options);
        return true;
    }
    if (!isPostPath(request.path) && !getPath) {
        sendDefaultError(response, 404, options);
        return true;
    }
    const std::string encoding = request.get_header_value("Content-Encoding");
    if (!encoding.empty() && encoding != "identity") {
        sendError(response, 415, QStringLiteral("Send the request body without a content encoding."));
        return true;
    }
    return false;
}

// The state, and per operation the kinds of upload it takes. Clients that
// only look at "status" keep working.
std::string healthReply()
{
    nlohmann::json accepts = nlohmann::json::object();
    for (const Operation &operation : operations()) {
        nlohmann::json kinds = nlohmann::json::array();
        for (const QString &kind : operation.accepts)
            kinds.push_back(kind.toStdString());
        accepts[operationName(operation).toStdString()] = std::move(kinds);
    }
    return nlohmann::json{{"status", "ok"}, {"accepts", std::move(accepts)}}.dump();
}

// Whether binding `host`:`port` fails because something listens there.
bool portInUse(const std::string &host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (port <= 0 || getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    bool inUse = false;
    for (addrinfo *at = found; at && !inUse; at = at->ai_next) {
        const int sock = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
        if (sock < 0)
            continue;
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        inUse = ::bind(sock, at->ai_addr, at->ai_addrlen) != 0 && errno == EADDRINUSE;
        ::close(sock);
    }
    freeaddrinfo(found);
    return inUse;
}

} // namespace

ConversionServer::ConversionServer(ServerOptions options)
    : m_options(std::move(options)), m_outbox(m_options.dataDir, m_options.mail.isConfigured())
{}

ConversionServer::~ConversionServer()
{
    stop();
}

bool ConversionServer::start(QString *error)
{
    // A client that hangs up mid-reply must not take the process down.
    std::signal(SIGPIPE, SIG_IGN);

    OfficeSettings office = m_options.office;
    if (office.runtimeDir.isEmpty())
        office.runtimeDir = m_options.tempDir;
    // Whatever a run that was killed left behind: uploads in job folders,
    // office profiles.
    removeLeftoverScratchDirs(m_options.tempDir);
    if (office.runtimeDir != m_options.tempDir)
        removeLeftoverScratchDirs(office.runtimeDir);

    m_pool = std::make_unique<JobPool>(m_options.workers, m_options.queueLength, m_options.pixelBudget);
    m_office = std::make_unique<OfficeService>(office);
    if (m_options.mail.isConfigured() && !m_options.dataDir.isEmpty()) {
        m_outbox.importLegacyOutbox();
        m_mailer = std::make_unique<ContactMailer>(m_options.mail, m_outbox.outboxDir(), m_outbox.sentDir(),
                                                   QDir(m_options.dataDir).filePath(QStringLiteral("failed")));
        m_outbox.setOnQueued([mailer = m_mailer.get()] { mailer->wake(); });
        m_mailer->start();
    }
    HttpServer::Limits limits;
    limits.maxBodyBytes = size_t(m_options.maxUploadBytes + envelopeBytes);
    m_http = std::make_unique<HttpServer>(limits);
    // Enough connection threads for every worker and queue slot plus a few to
    // answer 429 and errors while all of those are taken.
    const size_t connections = size_t(std::clamp(m_options.workers + m_options.queueLength + 4, 8, 256));
    m_http->new_task_queue = [connections] { return new httplib::ThreadPool(connections); };
    m_http->set_read_timeout(30, 0);
    // An idle keep-alive connection holds one of the connection threads
    // until this runs out: short, so that idle clients cannot take them all.
    m_http->set_keep_alive_timeout(1);
    m_http->set_write_timeout(30, 0);
    registerRoutes();
    // Port sharing would let a second service bind beside this one and the
    // kernel split connections between the two; only a restart over
    // connections still closing may take the address.
    m_http->set_socket_options([](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });

    const std::string host = m_options.host.toStdString();
    if (m_options.port == 0) {
        m_port = m_http->bind_to_any_port(host);
    } else {
        m_port = m_http->bind_to_port(host, m_options.port) ? m_options.port : -1;
    }
    if (m_port <= 0) {
        m_port = -1;
        if (error)
            *error = portInUse(host, m_options.port)
                         ? QStringLiteral("Cannot listen on %1:%2: the port is in use by another program (another "
                                          "paperlane-server?).")
                               .arg(m_options.host)
                               .arg(m_options.port)
                         : QStringLiteral("Cannot listen on %1:%2 (the address is not available).")
                               .arg(m_options.host)
                               .arg(m_options.port);
        m_pool->shutdown();
        return false;
    }
    m_listener = std::thread([this] { m_http->listen_after_bind(); });
    if (m_options.officeWarmUp)
        m_office->warmUpInBackground();
    // stop() only takes effect once the loop runs.
    while (!m_http->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void ConversionServer::stopServing()
{
    m_stopping = true;
    // Cancelling first lets every handler waiting for a conversion answer
    // 503 at once; then the connections are told to end.
    if (m_pool)
        m_pool->cancelAll();
    if (m_http) {
        m_http->closeConnections(replyGrace);
        m_http->stop();
    }
    if (m_listener.joinable())
        m_listener.join();
}

void ConversionServer::stop()
{
    stopServing();
    if (m_mailer)
        m_mailer->stop();
    if (m_pool)
        m_pool->shutdown();
    m_office.reset();
}

bool ConversionServer::stop(Clock::time_point deadline)
{
    stopServing();
    if (m_mailer)
        m_mailer->stop(); // a message being sent stays in the outbox
    if (m_pool && !m_pool->shutdown(deadline))
        return false;
    m_office.reset();
    return true;
}

void ConversionServer::registerRoutes()
{
    using ReadingHandler = httplib::Server::HandlerWithContentReader;
    for (const Operation &operation : operations()) {
        const Operation *op = &operation;
        m_http->Post(std::string(operation.path),
                     ReadingHandler([this, op](const httplib::Request &request, httplib::Response &response,
                                               const httplib::ContentReader &reader) {
                         const auto started = Clock::now();
                         handleOperation(*op, request, response, reader);
                         m_metrics.recordRequest(operationName(*op), response.status,
                                                 std::chrono::duration<double>(Clock::now() - started).count());
                     }));
    }
    m_http->Post("/api/contact", ReadingHandler([this](const httplib::Request &request, httplib::Response &response,
                                                       const httplib::ContentReader &reader) {
                     handleContact(request, response, reader);
                 }));
    m_http->Get("/health", [](const httplib::Request &, httplib::Response &response) {
        response.set_content(healthReply(), "application/json");
    });
    // For the operators' monitoring on the inside; the proxy keeps it off
    // the public side.
    m_http->Get("/metrics", [this](const httplib::Request &, httplib::Response &response) {
        ServiceMetrics::Gauges gauges;
        gauges.queued = m_pool->queued();
        gauges.running = m_pool->running();
        gauges.officeRestarts = m_office->restarts();
        gauges.residentBytes = processResidentBytes();
        const QByteArray text = m_metrics.render(gauges);
        response.set_content(text.constData(), size_t(text.size()), "text/plain; version=0.0.4; charset=utf-8");
    });

    m_http->set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        return refuseEarly(request, response, m_options) ? httplib::Server::HandlerResponse::Handled
                                                         : httplib::Server::HandlerResponse::Unhandled;
    });
    // A client that waits before sending a body it announced too large is
    // told so at once.
    m_http->set_expect_100_continue_handler([this](const httplib::Request &request, httplib::Response &) {
        return announcesMoreThan(request, m_options.maxUploadBytes + envelopeBytes) ? 413 : 100;
    });
    m_http->set_error_handler(
        httplib::Server::HandlerWithResponse([this](const httplib::Request &, httplib::Response &response) {
            if (response.body.empty())
                sendDefaultError(response, response.status, m_options);
            return httplib::Server::HandlerResponse::Handled;
        }));
    m_http->set_exception_handler(
        [](const httplib::Request &request, httplib::Response &response, std::exception_ptr error) {
            QString what = QStringLiteral("unknown");
            try {
                std::rethrow_exception(error);
            } catch (const std::exception &e) {
                what = QString::fromLocal8Bit(e.what());
            } catch (...) {
            }
            std::fprintf(stderr, "paperlane-server: %s %s failed: %s\n", request.method.c_str(), request.path.c_str(),
                         qPrintable(what));
            sendError(response, 500, QStringLiteral("The server failed unexpectedly."));
        });
    if (m_options.logRequests) {
        m_http->set_logger([](const httplib::Request &request, const httplib::Response &response) {
            std::fprintf(stderr, "%s %s %s -> %d (%zu bytes)\n",
                         qPrintable(QDateTime::currentDateTime().toString(Qt::ISODate)), request.method.c_str(),
                         request.path.c_str(), response.status, response.body.size());
        });
    }
}

void ConversionServer::handleOperation(const Operation &operation, const httplib::Request &request,
                                       httplib::Response &response, const httplib::ContentReader &reader)
{
    if (!operation.run) {
        sendError(response, 501, QStringLiteral("This conversion is not available on this server yet."));
        return;
    }
    if (!request.is_multipart_form_data()) {
        sendError(response, 400, QStringLiteral("Send the file as multipart/form-data in a part named \"file\"."));
        return;
    }
    if (announcesMoreThan(request, m_options.maxUploadBytes + envelopeBytes)) {
        sendDefaultError(response, 413, m_options);
        return;
    }

    // Shared with the job, which may outlive this handler when it times out.
    struct State {
        ConversionRequest request;
        ConversionReply reply;
    };
    auto state = std::make_shared<State>();
    RequestBody upload = readUpload(reader, operation.input == ConversionInput::firstFile, m_options.maxUploadBytes);
    switch (upload.status) {
    case RequestBody::Status::ok:
        break;
    case RequestBody::Status::tooLarge:
        sendDefaultError(response, 413, m_options);
        return;
    case RequestBody::Status::unreadable:
        // A read cut short by the stop is no fault of the client's.
        if (m_stopping)
            sendError(response, 503, QStringLiteral("The server is shutting down."));
        else
            sendDefaultError(response, 400, m_options);
        return;
    }
    state->request.files = std::move(upload.files);
    if (state->request.files.empty()) {
        sendError(response, 400, QStringLiteral("The request has no \"file\" part."));
        return;
    }
    if (upload.fileParts > 1 && operation.input == ConversionInput::firstFile) {
        sendError(response, 400,
                  QStringLiteral("This conversion takes one file; the request has %1.").arg(upload.fileParts));
        return;
    }
    for (const UploadedFile &file : state->request.files) {
        if (file.bytes.isEmpty()) {
            sendError(response, 400, QStringLiteral("The uploaded file is empty."));
            return;
        }
    }
    for (const auto &[key, value] : request.params) {
        const QString name = QString::fromStdString(key);
        if (!state->request.query.contains(name))
            state->request.query.insert(name, QString::fromStdString(value));
    }

    const Operation *op = &operation;
    const qint64 maxPixels = m_options.maxPixels;
    const QString tempRoot = m_options.tempDir;
    OfficeService *office = m_office.get();
    JobPool *pool = m_pool.get();
    // Pictures are decoded one at a time: the largest is what the job holds.
    // Pages to render are only known once the job reads its document.
    const qint64 pixels = largestPicturePixels(state->request.files, maxPixels);
    JobPool::Outcome outcome;
    try {
        outcome = m_pool->run(
            [state, op, maxPixels, tempRoot, office, pool, pixels](const std::atomic<bool> &cancelled) {
                ConversionJob job(maxPixels, tempRoot, cancelled);
                job.setOffice(office);
                job.setPixelBudget(pool, pixels);
                state->reply = op->run(state->request, job);
            },
            m_options.queueTimeout, m_options.conversionTimeout, pixels);
    } catch (const HttpError &error) {
        sendError(response, error.status(), error.detail());
        return;
    } catch (const std::bad_alloc &) {
        sendError(response, 500, QStringLiteral("The server ran out of memory for this conversion."));
        return;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "paperlane-server: %s failed: %s\n", request.path.c_str(), error.what());
        sendError(response, 500, QStringLiteral("The conversion failed unexpectedly."));
        return;
    }

    switch (outcome) {
    case JobPool::Outcome::done:
        break;
    case JobPool::Outcome::queueFull:
        response.set_header("Retry-After", "5");
        sendError(response, 429,
                  QStringLiteral("The server is busy with other conversions. Please try again in a moment."));
        return;
    case JobPool::Outcome::queueTimeout:
        sendError(response, 504,
                  QStringLiteral("The server was too busy to start the conversion in time. Please try again."));
        return;
    case JobPool::Outcome::runTimeout:
        sendError(response, 504,
                  QStringLiteral("The conversion took longer than %1 seconds and was stopped.")
                      .arg(std::chrono::duration_cast<std::chrono::seconds>(m_options.conversionTimeout).count()));
        return;
    case JobPool::Outcome::shuttingDown:
        sendError(response, 503, QStringLiteral("The server is shutting down."));
        return;
    }

    const ConversionReply &reply = state->reply;
    // The client parses the reply by the operation's kind; a mismatch is our
    // fault and must not reach it as a success it then misreads.
    if (!replyFitsKind(operation.reply, reply.contentType)) {
        std::fprintf(stderr, "paperlane-server: %s replied with %s\n", request.path.c_str(),
                     reply.contentType.constData());
        sendError(response, 500, QStringLiteral("The conversion failed unexpectedly."));
        return;
    }
    response.status = 200;
    response.set_content(std::string(reply.body.constData(), size_t(reply.body.size())),
                         reply.contentType.toStdString());
    if (!reply.downloadName.isEmpty())
        response.set_header("Content-Disposition", contentDisposition(reply.downloadName).toStdString());
    for (const auto &[name, value] : reply.headers)
        response.set_header(name.toStdString(), value.toStdString());
}

void ConversionServer::handleContact(const httplib::Request &request, httplib::Response &response,
                                     const httplib::ContentReader &reader)
{
    // A message is JSON; a form upload is refused as any other non-JSON body.
    RequestBody body;
    if (!request.is_multipart_form_data()) {
        if (announcesMoreThan(request, maxContactBytes)) {
            sendError(response, 413, QStringLiteral("The message is too long."));
            return;
        }
        body = readSmallBody(reader, maxContactBytes);
    }
    switch (body.status) {
    case RequestBody::Status::ok:
        break;
    case RequestBody::Status::tooLarge:
        sendError(response, 413, QStringLiteral("The message is too long."));
        return;
    case RequestBody::Status::unreadable:
        sendDefaultError(response, 400, m_options);
        return;
    }
    const ContactOutbox::Result result = m_outbox.submit(body.bytes);
    if (result.status >= 400) {
        sendError(response, result.status, result.detail);
        return;
    }
    response.status = result.status;
    response.set_content(R"({"success":true})", "application/json");
}
