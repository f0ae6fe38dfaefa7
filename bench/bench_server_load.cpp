// The conversion service under load, as a hostile and a demanding client would
// try it: mixed requests at a fixed concurrency, a third of them malformed
// (bad files, bad framing, bodies over the limit, requests hidden in bodies),
// each reply checked. Reports the replies by status, the wrong ones, the
// service's resident memory at the start, at its peak and at the end, and
// what it left behind once stopped. Bounded by a deadline.
//
//   bench_server_load [--requests 10000] [--concurrency 8] [--deadline 1200]
//                     [--server path/to/paperlane-server]
//
// With --origin-port N it starts no service and sends to 127.0.0.1:N instead
// (a proxy in front of instances started with --max-upload-mb 2); the
// service's memory and leftovers are then not reported. --valid-only sends
// well-formed requests alone: the service's throughput, without the waits
// that a proxy rightly imposes on broken clients (keep-alive, lingering close).
//
// With --pixels it instead sends `--concurrency` requests at once, each a
// 90-megapixel PNG of about 11 KB, and reports the service's peak memory;
// any other arguments after "--" go to the service (--workers, --pixel-budget-megapixels).

#include "services/conversion/multipart_mixed_parser.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// One reply as cut out of the byte stream by exchange(). `headers` starts with the status line and
// keeps the line break of the last header.
struct Reply {
    int status = 0;
    QByteArray headers;
    QByteArray body;
    // Looks a header up without regard to case; the first match wins and a missing one gives an
    // empty array. Including the colon in the comparison keeps a name from matching a longer one
    // that starts the same way, and trimming drops the carriage return left by the split.
    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &line : headers.split('\n')) {
            if (line.toLower().startsWith(name.toLower() + ':'))
                return line.mid(name.size() + 1).trimmed();
        }
        return {};
    }
};

// One connection: writes `request` while reading, until the server closes it
// (every exchange ends with "Connection: close" or a reply that closes), or
// 120 s pass. The replies in order.
QList<Reply> exchange(int port, const QByteArray &request)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray data;
    // If the connection fails, `data` stays empty and so does the returned list, which the callers
    // count as a wrong result.
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
        qsizetype sent = 0;
        const auto until = Clock::now() + std::chrono::seconds(120);
        char chunk[65536];
        while (Clock::now() < until) {
            // Asks for writability only while bytes are left to send. An idle socket is nearly
            // always writable, so asking on would make poll return at once and the loop spin.
            // Reading is watched from the start because a refusal can arrive while the body is
            // still going out.
            pollfd poll{fd, short(POLLIN | (sent < request.size() ? POLLOUT : 0)), 0};
            // Wakes at least once a second so that the 120 s limit is checked even on a silent
            // connection.
            if (::poll(&poll, 1, 1000) < 0)
                break;
            if (poll.revents & POLLOUT) {
                // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a
                // SIGPIPE that would end the whole benchmark. MSG_DONTWAIT keeps a full send
                // buffer from blocking the loop while a reply waits to be read.
                const ssize_t n =
                    ::send(fd, request.constData() + sent, size_t(std::min<qsizetype>(request.size() - sent, 65536)),
                           MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n > 0)
                    sent += n;
                else if (n < 0 && errno != EAGAIN)
                    sent = request.size(); // the server stopped reading
            }
            if (poll.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
                // Zero means the server closed the connection and a negative value an error. In
                // both cases what was received before is still parsed below.
                if (n <= 0)
                    break;
                data.append(chunk, n);
            }
        }
    }
    ::close(fd);
    QList<Reply> replies;
    // Cuts the stream into replies by Content-Length. With the blank line found at 80 and a length
    // of 15, the body starts at 84 and 99 bytes are removed, leaving the next reply at the front.
    // Bytes that do not start a new reply end the loop, and a reply cut off within its headers is
    // dropped.
    while (data.startsWith("HTTP/1.1 ")) {
        const qsizetype end = data.indexOf("\r\n\r\n");
        if (end < 0)
            break;
        Reply reply;
        // The three status digits follow the nine characters of "HTTP/1.1 ".
        reply.status = data.mid(9, 3).toInt();
        reply.headers = data.left(end + 2);
        // A reply without Content-Length counts as having an empty body, since the conversion of
        // an empty value gives 0.
        const qsizetype length = reply.header("Content-Length").toLongLong();
        reply.body = data.mid(end + 4, length);
        data.remove(0, end + 4 + length);
        replies.append(reply);
    }
    return replies;
}

// `quality` depends on the format: for JPEG it is the picture quality, while for PNG a low value
// means stronger compression, which sparsePng() uses by passing 0.
QByteArray encode(const QImage &image, const char *format, int quality = 85)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return out;
}

QByteArray solid(QSize size, QColor color, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return encode(image, format);
}

// Small to send, huge to decode: one bit per pixel, all white.
QByteArray sparsePng(QSize size)
{
    // One bit per pixel makes 10000 by 9000 pixels 11.25 MB before compression, and the uniform
    // content shrinks that to a few kilobytes.
    QImage image(size, QImage::Format_Mono);
    image.fill(1);
    return encode(image, "PNG", 0);
}

// Builds a PDF of 40 mm square pages and calls `paint` with the painter, the writer and the page
// index, counted from 0.
template <typename Paint> QByteArray pdf(int pages, Paint paint)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(40, 40), QPageSize::Millimeter));
    // Without margins the writer's width and height span the whole page, so a fill reaches the
    // corner that a check samples later.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        // The painter starts on the first page, so three pages need only two page breaks.
        if (i > 0)
            writer.newPage();
        paint(painter, writer, i);
    }
    // The document is complete only after this, so it has to come before the return.
    painter.end();
    return out;
}

// One file of a form upload. The default field name is the one the valid requests use; the "wrong
// field" kind replaces it.
struct Part {
    QByteArray field = "file";
    QByteArray fileName;
    QByteArray bytes;
};

// Joins the parts with a fixed boundary, which post() repeats in its Content-Type. Both have to
// agree to the letter, as boundaries are case-sensitive. The part bytes are not searched for the
// boundary.
QByteArray multipart(const QList<Part> &parts)
{
    QByteArray body;
    for (const Part &part : parts)
        body += "--BoUnDaRy\r\nContent-Disposition: form-data; name=\"" + part.field + "\"; filename=\"" + part.fileName
                + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + part.bytes + "\r\n";
    return body + "--BoUnDaRy--\r\n";
}

// A complete request whose length is taken from the finished body. Asking the server to close lets
// exchange() return at the end of the stream instead of waiting out its time limit.
QByteArray post(const QByteArray &path, const QList<Part> &parts)
{
    const QByteArray body = multipart(parts);
    return "POST " + path
           + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
             "Content-Type: multipart/form-data; boundary=BoUnDaRy\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Also put last on connections that carry several requests: its "Connection: close" ends the
// exchange, and its 200 shows that the server found the right start of the next request.
const QByteArray health = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
// Answered, it would be a 404: never should it be.
const QByteArray hidden = "GET /hidden HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

// Gives -1 for bytes that do not load as a PDF, which equals none of the expected counts. The
// buffer is declared first so that it outlives the document reading from it.
int pageCount(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    return document.status() == QPdfDocument::Status::Ready ? document.pageCount() : -1;
}

// One kind of exchange: what is sent, the statuses expected, and a check of
// the replies beyond their statuses (empty when right).
struct Kind {
    // Becomes the key under which loadRun() counts wrong replies.
    const char *name;
    bool malformed;
    // `index` is the number of the request within the run. `check` gets the same number, so it can
    // work out what this request should have produced.
    std::function<QByteArray(int index)> request;
    // One status per expected reply, in order: {400, 200} stands for two replies on one
    // connection.
    QList<int> statuses;
    // Called only once the statuses match, so an entry that expects a reply may read r[0] without
    // testing for it.
    std::function<QString(const QList<Reply> &, int index)> check;
};

// Passes over replies below 400 and wants `text`, in any case, in the JSON "detail" of the others.
// A body that is not JSON gives an empty detail and so counts as wrong.
QString detailContains(const QList<Reply> &replies, const QString &text)
{
    for (const Reply &reply : replies) {
        if (reply.status >= 400) {
            const QString detail =
                QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("detail")).toString();
            if (detail.isEmpty() || !detail.contains(text, Qt::CaseInsensitive))
                return QStringLiteral("detail was: ") + detail;
        }
    }
    return {};
}

// Builds the samples once and lists the kinds of exchange. The lambdas that need a sample capture
// by value, because they are called long after this function has returned, and from several
// threads at once.
QList<Kind> kinds(qint64 uploadLimit)
{
    const QByteArray textPdf = pdf(2, [](QPainter &painter, QPdfWriter &, int page) {
        painter.drawText(QPointF(10, 40), page == 0 ? QStringLiteral("alpha page") : QStringLiteral("beta page"));
    });
    // The last colour is the one the "document-to-images" check looks for, so the order matters.
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    const QByteArray colourPdf = pdf(3, [&](QPainter &painter, QPdfWriter &writer, int page) {
        painter.fillRect(QRectF(0, 0, writer.width(), writer.height()), colours[page]);
    });
    const QByteArray png = solid(QSize(16, 16), Qt::red, "PNG");
    const QByteArray bomb = sparsePng(QSize(12000, 9000)); // 108 megapixels, over the limit
    // Reproducible noise from a linear congruential generator, with unsigned arithmetic wrapping
    // at 32 bits. The top byte is used because the low bits of such a generator repeat quickly.
    // From seed 7 the first step gives 1025555898, whose top byte is 61.
    QByteArray noise(256 * 1024, Qt::Uninitialized);
    quint32 seed = 7;
    for (char &c : noise) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    // Announces `hidden`, 41 bytes long, as a request body. A server that failed to skip exactly
    // that many bytes would read it as a request and send one more reply, which the status
    // comparison catches.
    const QByteArray hiddenLength = "Content-Length: " + QByteArray::number(hidden.size()) + "\r\n";
    // For kinds where the statuses alone decide.
    const auto none = [](const QList<Reply> &, int) { return QString(); };

    return {
        {"image-to-pdf",
         false,
         [](int i) {
             // Size, colour and number of images follow from the index. Request 7 sends two images
             // 27 pixels wide, a PNG 10 high and a JPEG 11 high. The JPEG is also called p.png, so
             // the service has to go by content. Three images occur only with --valid-only,
             // because in the mixed run an index with i % 3 == 2 goes to a malformed kind.
             QList<Part> parts;
             for (int k = 0; k < 1 + i % 3; ++k)
                 parts.append(
                     {"file", "p.png",
                      solid(QSize(20 + i % 200, 10 + k), QColor::fromHsv(i % 360, 200, 200), k % 2 ? "JPEG" : "PNG")});
             return post("/convert/image-to-pdf", parts);
         },
         {200},
         [](const QList<Reply> &r, int i) {
             // One page per image sent, so request 7 has to come back with two.
             return pageCount(r[0].body) == 1 + i % 3 ? QString() : QStringLiteral("wrong page count");
         }},
        {"pdf-to-text",
         false,
         [=](int) {
             return post("/convert/pdf-to-text?lang=auto", {{"file", "t.pdf", textPdf}});
         },
         {200},
         [](const QList<Reply> &r, int) {
             const QString text = QJsonDocument::fromJson(r[0].body).object().value(QStringLiteral("text")).toString();
             return text.contains(QLatin1String("alpha page")) && text.contains(QLatin1String("beta page"))
                        ? QString()
                        : QStringLiteral("text was: ") + text;
         }},
        {"document-to-images",
         false,
         [=](int) {
             return post("/convert/document-to-images?output_format=jpg", {{"file", "d.pdf", colourPdf}});
         },
         {200},
         [](const QList<Reply> &r, int) {
             // The boundary is taken from the reply's own Content-Type. Three parts are expected,
             // one per page.
             const auto parts = parseMultipartMixed(r[0].body, QString::fromLatin1(r[0].header("Content-Type")));
             if (parts.size() != 3)
                 return QStringLiteral("%1 pages").arg(parts.size());
             const QImage last = QImage::fromData(parts[2].bytes().toByteArray());
             // JPEG is lossy, so the test is for a strong blue and not for exactly 255. Blue in
             // the third part also shows that the pages came back in order.
             return !last.isNull() && qBlue(last.pixel(5, 5)) > 200 ? QString() : QStringLiteral("wrong last page");
         }},
        {"health",
         false,
         [](int) { return health; },
         {200},
         [](const QList<Reply> &r, int) {
             const QJsonObject health = QJsonDocument::fromJson(r[0].body).object();
             return health.value(QStringLiteral("status")) == QLatin1String("ok")
                        ? QString()
                        : QStringLiteral("body was ") + r[0].body;
         }},
        // Two requests on one connection, each answered once.
        {"keep-alive pair",
         false,
         [=](int) {
             QByteArray first = post("/convert/image-to-pdf", {{"file", "a.png", png}});
             // Without this header an HTTP/1.1 connection stays open, so the health request
             // appended next travels on it and closes it.
             first.replace("Connection: close\r\n", "");
             return first + health;
         },
         {200, 200},
         [](const QList<Reply> &r, int) {
             return pageCount(r[0].body) == 1 ? QString() : QStringLiteral("first reply not a one-page PDF");
         }},
        {"garbage image",
         true,
         [](int i) {
             // A run of one repeated byte, 64 to 563 long: request 2 sends 66 bytes of value 2.
             return post("/convert/image-to-pdf", {{"file", "g.png", QByteArray(64 + i % 500, char(i))}});
         },
         {415},
         [](const QList<Reply> &r, int) { return detailContains(r, QStringLiteral("not an image")); }},
        {"empty file",
         true,
         [](int) {
             return post("/convert/pdf-to-text", {{"file", "e.pdf", {}}});
         },
         {400},
         [](const QList<Reply> &r, int) { return detailContains(r, QStringLiteral("empty")); }},
        {"truncated PNG",
         true,
         [=](int) {
             // A PNG's signature and header chunk take 33 bytes, so 40 bytes still look like a PNG
             // but carry no complete pixel data. That is why 422 is expected here and not the 415
             // of the garbage image.
             return post("/convert/image-to-pdf", {{"file", "t.png", png.left(40)}});
         },
         {422},
         none},
        {"pixel bomb",
         true,
         [=](int) {
             return post("/convert/image-to-pdf", {{"file", "b.png", bomb}});
         },
         {413},
         [](const QList<Reply> &r, int) { return detailContains(r, QStringLiteral("megapixels")); }},
        {"damaged PDF",
         true,
         [](int) {
             // The first line looks like a PDF and the rest is not one, hence 422, where the noise
             // of the next kind gets 415.
             return post("/convert/pdf-to-text", {{"file", "d.pdf", "%PDF-1.7\nnot really\n"}});
         },
         {422},
         none},
        {"random bytes as PDF",
         true,
         [=](int) {
             return post("/convert/document-to-images", {{"file", "r.pdf", noise}});
         },
         {415},
         [](const QList<Reply> &r, int) { return detailContains(r, QStringLiteral("PDF or Word document")); }},
        {"wrong field",
         true,
         [=](int) {
             return post("/convert/image-to-pdf", {{"upload", "a.png", png}});
         },
         {400},
         none},
        {"multipart without boundary",
         true,
         [=](int) {
             // The missing boundary has to give a 400 and the body still has to be skipped, so
             // that the health request behind it gets its 200. A 404 in between would mean the
             // body had been taken for a request.
             return "POST /convert/image-to-pdf HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data\r\n"
                    + hiddenLength + "\r\n" + hidden + health;
         },
         {400, 200},
         none},
        {"GET with a body",
         true,
         [=](int) { return "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n" + hiddenLength + "\r\n" + hidden + health; },
         {200, 200},
         none},
        {"chunked over the limit",
         true,
         [=](int) {
             // Chunked transfer announces no total, so the service can notice the excess only
             // while the body arrives.
             QByteArray request =
                 "POST /convert/image-to-pdf HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n"
                 "Content-Type: multipart/form-data; boundary=BoUnDaRy\r\n\r\n";
             const QByteArray block(64 * 1024, 'x');
             QByteArray body =
                 "--BoUnDaRy\r\nContent-Disposition: form-data; name=\"file\"; filename=\"big.bin\"\r\n\r\n";
             // With a limit of 2 MB this appends 64 blocks, which brings the body just past 4 MB.
             while (body.size() < uploadLimit * 2)
                 body += block;
             for (qsizetype at = 0; at < body.size(); at += block.size()) {
                 const QByteArray piece = body.mid(at, block.size());
                 // Each chunk is preceded by its size in hexadecimal, so a full block is announced
                 // as 10000. The last, shorter piece has a smaller number.
                 request += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
             }
             return request + "0\r\n\r\n";
         },
         {413},
         [](const QList<Reply> &r, int) { return detailContains(r, QStringLiteral("limit")); }},
        {"length over the limit",
         true,
         [=](int) {
             // Announces 200 MB and sends none of it. The 413 has to come from the header alone; a
             // server waiting for the body would leave exchange() hanging until its time limit.
             return "POST /convert/image-to-pdf HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                    "Content-Type: multipart/form-data; boundary=BoUnDaRy\r\nContent-Length: "
                    + QByteArray::number(uploadLimit * 100) + "\r\n\r\n";
         },
         {413},
         none},
        {"unknown path",
         true,
         [=](int) {
             return post("/convert/pdf-to-mp3", {{"file", "a.png", png}});
         },
         {404},
         none},
        {"unreadable request line", true, [=](int) { return "NONSENSE\r\n\r\n" + hidden; }, {400}, none},
        {"headers over the limit",
         true,
         [=](int) {
             // A single 100 KB header. Only one status is expected, so the request that follows
             // must not be answered after the refusal.
             return "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Filler: " + QByteArray(100 * 1024, 'a') + "\r\n\r\n"
                    + hidden;
         },
         {400},
         none},
    };
}

// Reads one field of Linux's /proc status file, in kB: "VmRSS:   51234 kB" gives 51234. `key`
// includes the colon. A process that is gone, or a missing field, gives -1.
qint64 statusValue(qint64 pid, const char *key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(strlen(key))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Samples a process's resident memory on a thread of its own until destroyed.
class MemorySampler
{
public:
    MemorySampler(qint64 pid, std::chrono::milliseconds interval)
        : m_thread([this, pid, interval] {
              while (!m_stop) {
                  // A failed reading is -1 and so cannot lower the peak, which starts at 0.
                  m_peakKb = std::max<qint64>(m_peakKb, statusValue(pid, "VmRSS:"));
                  std::this_thread::sleep_for(interval);
              }
          })
    {}
    // Joins the thread, which uses this object's members, before they are destroyed.
    ~MemorySampler() { stop(); }

    // Stops sampling; the largest resident set seen.
    qint64 stop()
    {
        // May be called again, as the destructor does after an explicit stop, because a thread
        // already joined is skipped. The wait is about one sampling interval at most, and after
        // the join the peak no longer changes.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_peakKb;
    }

private:
    std::atomic<qint64> m_peakKb{0};
    std::atomic<bool> m_stop{false};
    // Has to stay the last member. Members are initialised in the order of declaration, and the
    // thread reads the other two as soon as it starts.
    std::thread m_thread;
};

QString mb(qint64 kb)
{
    return QString::number(double(kb) / 1024.0, 'f', 1) + QStringLiteral(" MB");
}

// A service process with a temporary directory of its own. A run against --origin-port fills in
// only `port` and leaves the process unstarted.
struct Service {
    QProcess process;
    QTemporaryDir temp;
    int port = -1;

    // Starts the service on a free port and learns the number from the first line it prints. Gives
    // false if nothing is printed within 30 s or the line does not end in a port.
    bool start(const QString &program, QStringList arguments)
    {
        arguments << QStringLiteral("--port") << QStringLiteral("0") << QStringLiteral("--quiet")
                  << QStringLiteral("--no-office-warm-up") << QStringLiteral("--temp-dir") << temp.path();
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        if (!process.waitForReadyRead(30000))
            return false;
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral(":(\\d+)\\s*$")).match(QString::fromUtf8(process.readLine()));
        port = match.hasMatch() ? match.captured(1).toInt() : -1;
        return port > 0;
    }

    // Stops it with SIGTERM; the milliseconds that took.
    qint64 stop()
    {
        QElapsedTimer timer;
        timer.start();
        process.terminate();
        // A service that ignores the signal makes this return after 30 s, and the time shown is
        // then about 30000 ms.
        process.waitForFinished(30000);
        return timer.elapsed();
    }

    // Meant for after stop(), since a running service may still be using its files. Hidden entries
    // count as well.
    QStringList leftovers() const
    {
        return QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

// Spreads `total` requests over the client threads and compares each outcome with its kind's
// expectation. It gives 0 only if no reply was wrong, all requests were made and the service left
// nothing behind.
int loadRun(const QString &program, int total, int concurrency, int deadlineSeconds, int originPort, bool validOnly,
            const QStringList &extra)
{
    // The kinds over the limit are sized from this, so instances reached through --origin-port
    // need the same limit.
    const qint64 uploadLimitMb = 2;
    Service service;
    if (originPort > 0) {
        service.port = originPort;
    } else if (!service.start(program,
                              QStringList{QStringLiteral("--max-upload-mb"), QString::number(uploadLimitMb)} + extra)) {
        std::fprintf(stderr, "the service did not start\n");
        return 1;
    }
    // No process has the /proc entry 0, so with --origin-port the memory readings come out as -1,
    // and the report leaves them out.
    const qint64 pid = originPort > 0 ? 0 : service.process.processId();
    const QList<Kind> catalogue = kinds(uploadLimitMb * 1024 * 1024);
    QList<int> valid;
    QList<int> malformed;
    for (int k = 0; k < catalogue.size(); ++k)
        (catalogue[k].malformed ? malformed : valid).append(k);
    // Request bodies are made once per kind and index pattern, not per request.
    const qint64 startKb = statusValue(pid, "VmRSS:");

    MemorySampler sampler(pid, std::chrono::milliseconds(20));

    // Guards the two maps, the examples and the reply count. The two atomics below it are used
    // without it.
    std::mutex mutex;
    QMap<int, int> byStatus;
    QMap<QString, int> wrongByKind;
    QStringList examples;
    int replies = 0;
    std::atomic<int> next = 0;
    std::atomic<int> done = 0;
    // Looked at only before a request starts. One already under way may still take up to the 120 s
    // of exchange(), so the run can end somewhat later.
    const auto deadline = Clock::now() + std::chrono::seconds(deadlineSeconds);
    QElapsedTimer timer;
    timer.start();
    const auto worker = [&] {
        // The atomic increment gives each index to one thread only. Threads also draw an index
        // when they stop, so `next` runs past the work done and `done` is the number to report.
        for (int i = next++; i < total && Clock::now() < deadline; i = next++) {
            // Every third request is malformed.
            const int kindIndex = validOnly    ? valid[i % valid.size()]
                                  : i % 3 == 2 ? malformed[(i / 3) % malformed.size()]
                                               : valid[(i / 3 * 2 + i % 3) % valid.size()];
            const Kind &kind = catalogue[kindIndex];
            const QList<Reply> got = exchange(service.port, kind.request(i));
            QList<int> statuses;
            for (const Reply &reply : got)
                statuses.append(reply.status);
            QString problem;
            // Compares the whole list in order, so a missing reply or an extra one, such as an
            // answer to `hidden`, is wrong too.
            if (statuses != kind.statuses) {
                QStringList text;
                for (int s : statuses)
                    text.append(QString::number(s));
                problem = QStringLiteral("statuses [%1]").arg(text.join(QLatin1Char(',')));
            } else {
                problem = kind.check(got, i);
            }
            // Taken only after the exchange and the check, so the threads wait for each other just
            // while counting.
            std::lock_guard lock(mutex);
            for (int s : statuses)
                ++byStatus[s];
            replies += int(got.size());
            if (!problem.isEmpty()) {
                ++wrongByKind[QString::fromLatin1(kind.name)];
                if (examples.size() < 10)
                    examples.append(QStringLiteral("#%1 %2: %3").arg(i).arg(QLatin1String(kind.name), problem));
            }
            ++done;
        }
    };
    std::vector<std::thread> clients;
    for (int c = 0; c < concurrency; ++c)
        clients.emplace_back(worker);
    // After the joins no thread changes the counters any more, so they are read below without the
    // mutex.
    for (std::thread &t : clients)
        t.join();
    // Read before the pause, so the two seconds do not lower the throughput.
    const qint64 elapsed = timer.elapsed();
    std::this_thread::sleep_for(std::chrono::seconds(2)); // let the connections' threads settle
    const qint64 endKb = statusValue(pid, "VmRSS:");
    // The kernel's own record of the highest resident size. It catches peaks that fall between two
    // samples, but like the other readings it has to be taken while the process still exists.
    const qint64 hwmKb = statusValue(pid, "VmHWM:");
    const qint64 peakKb = sampler.stop();
    // The service is stopped before its directory is listed, so that files it removes on shutdown
    // are not counted.
    const qint64 stopMs = originPort > 0 ? 0 : service.stop();
    const QStringList leftovers = originPort > 0 ? QStringList() : service.leftovers();

    int wrong = 0;
    for (const int n : wrongByKind)
        wrong += n;
    // 10000 requests in 40000 ms print 250 per second. The lower bound of 1 ms avoids a division
    // by zero.
    std::printf("requests: %d of %d sent in %.1f s (%.0f per second), %d at a time, %s\n", done.load(), total,
                double(elapsed) / 1000.0, done * 1000.0 / double(std::max<qint64>(1, elapsed)), concurrency,
                validOnly ? "all well-formed" : "a third malformed");
    std::printf("replies: %d\n", replies);
    for (auto it = byStatus.cbegin(); it != byStatus.cend(); ++it)
        std::printf("  %d: %d\n", it.key(), it.value());
    std::printf("wrong replies: %d\n", wrong);
    for (auto it = wrongByKind.cbegin(); it != wrongByKind.cend(); ++it)
        std::printf("  %s: %d\n", qPrintable(it.key()), it.value());
    for (const QString &example : examples)
        std::printf("  %s\n", qPrintable(example));
    if (originPort <= 0) {
        std::printf("resident memory: start %s, peak %s (sampled; VmHWM %s), end %s\n", qPrintable(mb(startKb)),
                    qPrintable(mb(peakKb)), qPrintable(mb(hwmKb)), qPrintable(mb(endKb)));
        std::printf("stopped in %lld ms; left in its temp dir: %s\n", stopMs,
                    leftovers.isEmpty() ? "nothing" : qPrintable(leftovers.join(QLatin1Char(' '))));
    }
    // A run cut short by the deadline fails here even if all its replies were right. With
    // --origin-port the list of leftovers is empty and does not count.
    return wrong == 0 && done == total && leftovers.isEmpty() ? 0 : 1;
}

// Sends the same large image from all clients at once and reports the memory this takes. Limits
// for the service come only from `extra`.
int pixelRun(const QString &program, int concurrency, const QStringList &extra)
{
    Service service;
    if (!service.start(program, extra)) {
        std::fprintf(stderr, "the service did not start\n");
        return 1;
    }
    const qint64 pid = service.process.processId();
    // 90 megapixels, less than the 108 that loadRun() expects to be refused, so here the image is
    // to be decoded and converted.
    const QByteArray png = sparsePng(QSize(10000, 9000));
    const QByteArray request = post("/convert/image-to-pdf", {{"file", "big.png", png}});
    const qint64 startKb = statusValue(pid, "VmRSS:");
    MemorySampler sampler(pid, std::chrono::milliseconds(10));
    QElapsedTimer timer;
    timer.start();
    std::mutex mutex;
    QMap<int, int> byStatus;
    std::vector<std::thread> clients;
    for (int c = 0; c < concurrency; ++c) {
        // The threads share one request and borrow the locals by reference, which works because
        // they are joined before this function returns.
        clients.emplace_back([&] {
            const QList<Reply> got = exchange(service.port, request);
            std::lock_guard lock(mutex);
            // A connection that brought no reply is counted under status 0.
            ++byStatus[got.isEmpty() ? 0 : got[0].status];
        });
    }
    for (std::thread &t : clients)
        t.join();
    const qint64 elapsed = timer.elapsed();
    const qint64 peakKb = sampler.stop();
    // Has to come before the stop, after which the process has no /proc entry.
    const qint64 hwmKb = statusValue(pid, "VmHWM:");
    service.stop();
    std::printf("%d requests at once, each a %lld-byte PNG of 90 megapixels (service: %s)\n", concurrency,
                qint64(png.size()), qPrintable(extra.join(QLatin1Char(' '))));
    for (auto it = byStatus.cbegin(); it != byStatus.cend(); ++it)
        std::printf("  %d: %d\n", it.key(), it.value());
    std::printf("resident memory: start %s, peak %s (sampled; VmHWM %s); all answered in %.1f s\n",
                qPrintable(mb(startKb)), qPrintable(mb(peakKb)), qPrintable(mb(hwmKb)), double(elapsed) / 1000.0);
    // Succeeds only if each client got a 200, so a request turned away under load makes the run
    // fail.
    return byStatus.value(200) == concurrency ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // Read when the application object is created, so it has to come first. The object itself is
    // needed for drawing text into the sample PDFs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QStringList extra;
    // Splits at the first "--": from "--pixels -- --workers 2" the benchmark keeps --pixels and
    // the service gets --workers 2. Without it `extra` stays empty.
    if (const qsizetype dashes = arguments.indexOf(QStringLiteral("--")); dashes >= 0) {
        extra = arguments.mid(dashes + 1);
        arguments = arguments.mid(0, dashes);
    }
    // Gives the word after `name`, or the fallback if the option is absent or is the last word.
    const auto option = [&](const QString &name, const QString &fallback) {
        const qsizetype at = arguments.indexOf(name);
        return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : fallback;
    };
    const QString program =
        option(QStringLiteral("--server"),
               QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/paperlane-server")));
    // Also applies with --origin-port, although no service is started then.
    if (!QFileInfo(program).isExecutable()) {
        std::fprintf(stderr, "server not found: %s\n", qPrintable(program));
        return 1;
    }
    const int concurrency = option(QStringLiteral("--concurrency"), QStringLiteral("8")).toInt();
    // The pixel run uses only the server path, the concurrency and `extra`; the other options have
    // no effect on it.
    if (arguments.contains(QStringLiteral("--pixels")))
        return pixelRun(program, concurrency, extra);
    // The fallback of 0 for --origin-port stands for starting a service of its own.
    return loadRun(program, option(QStringLiteral("--requests"), QStringLiteral("10000")).toInt(), concurrency,
                   option(QStringLiteral("--deadline"), QStringLiteral("1200")).toInt(),
                   option(QStringLiteral("--origin-port"), QStringLiteral("0")).toInt(),
                   arguments.contains(QStringLiteral("--valid-only")), extra);
}
