#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>

// cpp-httplib's routing and parsing with connection handling of our own, so
// that whatever a client sends:
//  - no request holds more than its limits in memory: the request line and
//    headers are cut at `maxHeaderBytes`, a body's raw bytes (any framing:
//    length, chunked, none) at `maxBodyBytes`;
//  - no body byte is ever read as the next request: after a reply that left
//    part of a body unread, the rest is read and dropped when it is short and
//    its length known, and otherwise the reply says "Connection: close" and
//    the connection ends (lingering briefly so the client still gets it);
//  - a stopping server is never kept waiting by a client: reads in progress
//    fail, idle connections end, and a reply being written gets a moment.
//
// The server installs its own post-routing handler; handlers of bodies read
// them through a ContentReader and call markBodyRead() once it returned true.
class HttpServer : public httplib::Server
{
public:
    struct Limits {
        size_t maxHeaderBytes = 64 * 1024;
        size_t maxBodyBytes = 0;
        size_t maxDrainBytes = 1024 * 1024;
    };

    explicit HttpServer(Limits limits);

    // For a handler on its connection's thread: the request's body was read
    // to its end (needed for a chunked body; a length is followed anyway).
    static void markBodyRead();
    // For a handler: the body being read went past `maxBodyBytes`, which is
    // why the read failed.
    static bool bodyOverLimit();

    // Makes every connection end soon: reads fail at once, idle connections
    // close, and writes fail after `grace`. Call before stop().
    void closeConnections(std::chrono::milliseconds grace);

    const Limits &limits() const { return m_limits; }

private:
    class Connection;
    // Handlers run on their connection's thread, one request at a time.
    static thread_local Connection *s_current;

    bool process_and_close_socket(socket_t sock) override;
    bool closing() const { return m_closing.load(); }
    std::chrono::steady_clock::time_point closeDeadline() const;

    const Limits m_limits;
    std::atomic<bool> m_closing{false};
    std::atomic<std::chrono::steady_clock::rep> m_closeBy{0};
};
