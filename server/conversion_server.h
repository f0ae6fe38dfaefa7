#pragma once

#include "server/contact_outbox.h"
#include "server/server_options.h"

#include <memory>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib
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

    // Binds (port 0 picks a free port) and serves on a thread of its own.
    // False with a reason when the address cannot be bound.
    bool start(QString *error = nullptr);
    // The bound port, or -1 before start().
    int port() const { return m_port; }
    // Stops accepting, lets requests in progress finish, then joins every
    // thread. Safe to call more than once.
    void stop();

private:
    void registerRoutes();
    void handleOperation(const Operation &operation, const httplib::Request &request, httplib::Response &response);
    void handleContact(const httplib::Request &request, httplib::Response &response);

    ServerOptions m_options;
    std::unique_ptr<httplib::Server> m_http;
    std::unique_ptr<JobPool> m_pool;
    std::unique_ptr<OfficeService> m_office;
    ContactOutbox m_outbox;
    std::thread m_listener;
    int m_port = -1;
};
