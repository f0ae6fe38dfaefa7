#include "server/conversion_server.h"

#include "server/download_name.h"
#include "server/http_error.h"
#include "server/job_pool.h"
#include "server/office/office_service.h"
#include "server/operation_registry.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QDateTime>

#include <csignal>
#include <cstdio>

namespace {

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

// Bodies for failures that httplib itself answers (too large, unreadable
// request, no route), so that every failure carries a JSON detail.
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

bool isKnownPath(const std::string &path)
{
    return findOperation(path) != nullptr || path == "/api/contact";
}

} // namespace

ConversionServer::ConversionServer(ServerOptions options) : m_options(std::move(options)), m_outbox(m_options.dataDir)
{}

ConversionServer::~ConversionServer()
{
    stop();
}

bool ConversionServer::start(QString *error)
{
    // A client that hangs up mid-reply must not take the process down.
    std::signal(SIGPIPE, SIG_IGN);

    m_pool = std::make_unique<JobPool>(m_options.workers, m_options.queueLength);
    OfficeSettings office = m_options.office;
    if (office.runtimeDir.isEmpty())
        office.runtimeDir = m_options.tempDir;
    m_office = std::make_unique<OfficeService>(office);
    m_http = std::make_unique<httplib::Server>();
    // Enough connection threads for every worker and queue slot plus a few to
    // answer 429 and errors while all of those are taken.
    const size_t connections = size_t(std::clamp(m_options.workers + m_options.queueLength + 4, 8, 256));
    m_http->new_task_queue = [connections] { return new httplib::ThreadPool(connections); };
    // The multipart envelope comes on top of the files themselves, which are
    // held to the limit exactly in handleOperation().
    m_http->set_payload_max_length(size_t(m_options.maxUploadBytes) + 1024 * 1024);
    m_http->set_read_timeout(30, 0);
    // An idle keep-alive connection holds its thread until this runs out, and
    // a stop waits for it: keep it short so that shutting down is quick.
    m_http->set_keep_alive_timeout(1);
    m_http->set_write_timeout(30, 0);
    registerRoutes();

    const std::string host = m_options.host.toStdString();
    if (m_options.port == 0) {
        m_port = m_http->bind_to_any_port(host);
    } else {
        m_port = m_http->bind_to_port(host, m_options.port) ? m_options.port : -1;
    }
    if (m_port <= 0) {
        m_port = -1;
        if (error)
            *error = QStringLiteral("Cannot listen on %1:%2 (address in use or not available).")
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

void ConversionServer::stop()
{
    if (m_http)
        m_http->stop();
    if (m_listener.joinable())
        m_listener.join();
    if (m_pool)
        m_pool->shutdown();
    m_office.reset();
}

void ConversionServer::registerRoutes()
{
    for (const Operation &operation : operations()) {
        const Operation *op = &operation;
        m_http->Post(std::string(operation.path),
                     [this, op](const httplib::Request &request, httplib::Response &response) {
                         handleOperation(*op, request, response);
                     });
    }
    m_http->Post("/api/contact", [this](const httplib::Request &request, httplib::Response &response) {
        handleContact(request, response);
    });
    m_http->Get("/health", [](const httplib::Request &, httplib::Response &response) {
        response.set_content(R"({"status":"ok"})", "application/json");
    });

    m_http->set_error_handler(
        httplib::Server::HandlerWithResponse([this](const httplib::Request &request, httplib::Response &response) {
            if (response.status == 404 && isKnownPath(request.path)) {
                response.status = 405;
                response.set_header("Allow", "POST");
            }
            if (response.body.empty())
                sendError(response, response.status, defaultDetail(response.status, m_options));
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
                                       httplib::Response &response)
{
    if (!operation.run) {
        sendError(response, 501, QStringLiteral("This conversion is not available on this server yet."));
        return;
    }
    if (!request.is_multipart_form_data()) {
        sendError(response, 400, QStringLiteral("Send the file as multipart/form-data in a part named \"file\"."));
        return;
    }

    // Shared with the job, which may outlive this handler when it times out.
    struct State {
        ConversionRequest request;
        ConversionReply reply;
    };
    auto state = std::make_shared<State>();
    qint64 total = 0;
    const auto [first, last] = request.files.equal_range("file");
    for (auto it = first; it != last; ++it) {
        const httplib::MultipartFormData &part = it->second;
        if (part.content.empty()) {
            sendError(response, 400, QStringLiteral("The uploaded file is empty."));
            return;
        }
        total += qint64(part.content.size());
        state->request.files.push_back(
            {QString::fromStdString(part.filename), QByteArray(part.content.data(), qsizetype(part.content.size()))});
        if (operation.input == ConversionInput::firstFile)
            break;
    }
    if (state->request.files.empty()) {
        sendError(response, 400, QStringLiteral("The request has no \"file\" part."));
        return;
    }
    if (total > m_options.maxUploadBytes) {
        sendError(response, 413, defaultDetail(413, m_options));
        return;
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
    JobPool::Outcome outcome;
    try {
        outcome = m_pool->run(
            [state, op, maxPixels, tempRoot, office](const std::atomic<bool> &cancelled) {
                ConversionJob job(maxPixels, tempRoot, cancelled);
                job.setOffice(office);
                state->reply = op->run(state->request, job);
            },
            m_options.queueTimeout, m_options.conversionTimeout);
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
}

void ConversionServer::handleContact(const httplib::Request &request, httplib::Response &response)
{
    const ContactOutbox::Result result =
        m_outbox.submit(QByteArray(request.body.data(), qsizetype(request.body.size())));
    if (result.status >= 400) {
        sendError(response, result.status, result.detail);
        return;
    }
    response.status = result.status;
    response.set_content(R"({"success":true})", "application/json");
}
