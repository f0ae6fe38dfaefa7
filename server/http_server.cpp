#include "server/http_server.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <optional>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto pollSlice = 100ms;
// After a reply that left a body unread, the client may still be sending it:
// what arrives is dropped for a moment before closing, since closing on
// unread bytes resets the connection and can destroy the reply in flight.
constexpr auto lingerTime = 1s;

std::chrono::milliseconds duration(time_t sec, time_t usec)
{
    return std::chrono::seconds(sec)
           + std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::microseconds(usec));
}

void addressOf(int (*query)(int, sockaddr *, socklen_t *), int sock, std::string &ip, int &port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (query(sock, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return;
    std::array<char, NI_MAXHOST> host{};
    std::array<char, NI_MAXSERV> service{};
    if (::getnameinfo(reinterpret_cast<sockaddr *>(&address), length, host.data(), host.size(), service.data(),
                      service.size(), NI_NUMERICHOST | NI_NUMERICSERV)
        == 0) {
        ip = host.data();
        port = std::atoi(service.data());
    }
}

} // namespace

// One client connection, read through a buffer that outlives each request
// (so nothing a pipelining client sent ahead is lost) and counted per request.
class HttpServer::Connection final : public httplib::Stream
{
public:
    Connection(const HttpServer &server, int sock)
        : m_server(server), m_sock(sock), m_readTimeout(duration(server.read_timeout_sec_, server.read_timeout_usec_)),
          m_writeTimeout(duration(server.write_timeout_sec_, server.write_timeout_usec_))
    {}

    bool is_readable() const override { return m_start < m_end || wait(POLLIN, m_readTimeout); }
    bool is_writable() const override { return wait(POLLOUT, m_writeTimeout); }

    ssize_t read(char *ptr, size_t size) override
    {
        const size_t allowed = m_limit - m_count;
        if (allowed == 0) {
            m_overLimit = true;
            return -1;
        }
        size = std::min(size, allowed);
        if (m_start == m_end) {
            if (!wait(POLLIN, m_readTimeout))
                return -1;
            ssize_t n = -1;
            do {
                n = ::recv(m_sock, m_buffer.data(), m_buffer.size(), 0);
            } while (n < 0 && errno == EINTR);
            if (n <= 0)
                return n;
            m_start = 0;
            m_end = size_t(n);
        }
        const size_t n = std::min(size, m_end - m_start);
        std::memcpy(ptr, m_buffer.data() + m_start, n);
        m_start += n;
        m_count += n;
        return ssize_t(n);
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        size_t done = 0;
        while (done < size) {
            if (!wait(POLLOUT, m_writeTimeout))
                return -1;
            const ssize_t n = ::send(m_sock, ptr + done, size - done, MSG_NOSIGNAL);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n <= 0)
                return -1;
            done += size_t(n);
        }
        return ssize_t(size);
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        addressOf(::getpeername, m_sock, ip, port);
    }
    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        addressOf(::getsockname, m_sock, ip, port);
    }
    socket_t socket() const override { return m_sock; }

    // Waits for the next request; false when the client went quiet or the
    // server stops.
    bool waitForRequest(std::chrono::milliseconds keepAlive) const
    {
        if (m_server.svr_sock_ == INVALID_SOCKET || m_server.closing())
            return false;
        return m_start < m_end || wait(POLLIN, keepAlive);
    }

    void beginRequest()
    {
        m_count = 0;
        m_limit = m_server.m_limits.maxHeaderBytes;
        m_overLimit = false;
        m_parsed = false;
        m_length.reset();
        m_chunked = false;
        m_bodyRead = false;
    }

    // The request line and headers were read; the body (if any) comes next.
    // Its framing is judged exactly as the library judges it.
    void beginBody(const httplib::Request &request)
    {
        m_parsed = true;
        m_count = 0;
        m_limit = m_server.m_limits.maxBodyBytes > 0 ? m_server.m_limits.maxBodyBytes : SIZE_MAX;
        m_chunked = strcasecmp(request.get_header_value("Transfer-Encoding").c_str(), "chunked") == 0;
        if (!m_chunked && request.has_header("Content-Length"))
            m_length = request.get_header_value<uint64_t>("Content-Length");
    }

    void markBodyRead() { m_bodyRead = true; }
    bool overLimit() const { return m_overLimit; }

    // Whether the connection can carry another request once this one is
    // answered: its body was read to the end, or what is left is short and
    // of known length.
    bool canContinue() const
    {
        if (!m_parsed || m_overLimit)
            return false;
        if (m_chunked)
            return m_bodyRead;
        if (m_length)
            return m_count <= *m_length && *m_length - m_count <= m_server.m_limits.maxDrainBytes;
        // Without a length a request has no body, unless one was read to
        // the connection's end.
        return m_count == 0 || m_bodyRead;
    }

    // After the reply: reads and drops the rest of a short body. False when
    // the connection has to end instead.
    bool finishRequest()
    {
        if (!canContinue())
            return false;
        if (m_length && m_count < *m_length) {
            std::array<char, 16 * 1024> scratch{};
            m_limit = SIZE_MAX;
            while (m_count < *m_length) {
                if (read(scratch.data(), size_t(std::min<uint64_t>(scratch.size(), *m_length - m_count))) <= 0)
                    return false;
            }
        }
        return true;
    }

    void close(bool linger)
    {
        if (linger && !m_server.closing()) {
            ::shutdown(m_sock, SHUT_WR);
            const auto until = Clock::now() + lingerTime;
            std::array<char, 16 * 1024> scratch{};
            while (Clock::now() < until && !m_server.closing()) {
                pollfd fd{m_sock, POLLIN, 0};
                const int ready = ::poll(&fd, 1, int(pollSlice.count()));
                if (ready < 0 && errno != EINTR)
                    break;
                if (ready > 0 && ::recv(m_sock, scratch.data(), scratch.size(), 0) <= 0)
                    break;
            }
        }
        ::shutdown(m_sock, SHUT_RDWR);
        ::close(m_sock);
    }

private:
    // Polls in slices so that a stopping server is noticed: reads give up at
    // once, writes at the server's close deadline.
    bool wait(short events, std::chrono::milliseconds timeout) const
    {
        const bool reading = events == POLLIN;
        const auto until = Clock::now() + timeout;
        for (;;) {
            const auto now = Clock::now();
            if (m_server.closing() && (reading || now >= m_server.closeDeadline()))
                return false;
            if (now >= until)
                return false;
            pollfd fd{m_sock, events, 0};
            const auto slice = std::min<Clock::duration>(until - now, pollSlice);
            const int ready = ::poll(&fd, 1, int(std::chrono::ceil<std::chrono::milliseconds>(slice).count()));
            if (ready > 0)
                return true;
            if (ready < 0 && errno != EINTR)
                return false;
        }
    }

    const HttpServer &m_server;
    const int m_sock;
    const std::chrono::milliseconds m_readTimeout;
    const std::chrono::milliseconds m_writeTimeout;
    std::array<char, 64 * 1024> m_buffer{};
    size_t m_start = 0;
    size_t m_end = 0;

    // The request being served.
    size_t m_count = 0;
    size_t m_limit = 0;
    bool m_overLimit = false;
    bool m_parsed = false;
    std::optional<uint64_t> m_length;
    bool m_chunked = false;
    bool m_bodyRead = false;
};

thread_local HttpServer::Connection *HttpServer::s_current = nullptr;

HttpServer::HttpServer(Limits limits) : m_limits(limits)
{
    set_payload_max_length(m_limits.maxBodyBytes > 0 ? m_limits.maxBodyBytes : SIZE_MAX);
    // The last moment to tell the client that the connection ends with this
    // reply: the handler is done with the body by now.
    set_post_routing_handler([](const httplib::Request &, httplib::Response &response) {
        if (s_current && !s_current->canContinue() && response.get_header_value("Connection") != "close")
            response.set_header("Connection", "close");
    });
}

void HttpServer::markBodyRead()
{
    if (s_current)
        s_current->markBodyRead();
}

bool HttpServer::bodyOverLimit()
{
    return s_current && s_current->overLimit();
}

void HttpServer::closeConnections(std::chrono::milliseconds grace)
{
    m_closeBy = (Clock::now() + grace).time_since_epoch().count();
    m_closing = true;
}

Clock::time_point HttpServer::closeDeadline() const
{
    return Clock::time_point(Clock::duration(m_closeBy.load()));
}

bool HttpServer::process_and_close_socket(socket_t sock)
{
    Connection connection(*this, sock);
    s_current = &connection;
    bool linger = false;
    for (size_t left = keep_alive_max_count_; left > 0; --left) {
        if (!connection.waitForRequest(std::chrono::seconds(keep_alive_timeout_sec_)))
            break;
        connection.beginRequest();
        bool closed = false;
        const bool ok = process_request(connection, left == 1, closed,
                                        [&connection](httplib::Request &request) { connection.beginBody(request); });
        if (!ok)
            break;
        if (!connection.finishRequest()) {
            linger = true;
            break;
        }
        if (closed)
            break;
    }
    s_current = nullptr;
    connection.close(linger);
    return true;
}
