#pragma once

#include "server/service_metrics.h"

#include "server/contact_outbox.h"
#include "server/server_options.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace httplib {
class ContentReader;
struct Request;
struct Response;
} // namespace httplib
class ContactMailer;
class HttpServer;
class JobPool;
class OfficeService;
struct Operation;

// The HTTP side of the service: one route per operation of the registry plus
// the contact endpoint, JSON {"detail": ...} for every failure, and the job
// pool that runs the conversions. Keeps no state between requests.
class ConversionServer
{
public:
    explicit ConversionServer(ServerOptions options);
    ~ConversionServer();
    ConversionServer(const ConversionServer &) = delete;
    ConversionServer &operator=(const ConversionServer &) = delete;

    // Removes what earlier runs left in the scratch directories, binds (port
    // 0 picks a free port) and serves on a thread of its own. False with a
    // reason when the address cannot be bound.
    bool start(QString *error = nullptr);
    // The bound port, or -1 before start().
    int port() const { return m_port; }
    // Stops at once: queued and running conversions are cancelled (their
    // clients told 503), connections closed, then every thread joined, the
    // office instances ended and every scratch folder removed. Safe to call
    // more than once.
    void stop();
    // The same for a process about to exit: gives up waiting for conversions
    // that have not stopped by `deadline` and returns false; the caller then
    // removes the scratch folders itself and exits.
    bool stop(std::chrono::steady_clock::time_point deadline);

private:
    void stopServing();
    void registerRoutes();
    void handleOperation(const Operation &operation, const httplib::Request &request, httplib::Response &response,
                         const httplib::ContentReader &reader);
    void handleContact(const httplib::Request &request, httplib::Response &response,
                       const httplib::ContentReader &reader);

    ServerOptions m_options;
    std::unique_ptr<HttpServer> m_http;
    std::unique_ptr<JobPool> m_pool;
    std::unique_ptr<OfficeService> m_office;
    ContactOutbox m_outbox;
    std::unique_ptr<ContactMailer> m_mailer;
    std::thread m_listener;
    int m_port = -1;
    std::atomic<bool> m_stopping{false};
    ServiceMetrics m_metrics;
};
