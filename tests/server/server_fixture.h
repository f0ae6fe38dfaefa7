#pragma once
// Shared by the service tests: an in-process server on a free loopback port,
// a client for it, and small fixture files made on the spot.

#include "server/conversion_server.h"
#include "support/encoded_image.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <memory>

namespace fixture {

struct Upload {
    std::string field = "file";
    std::string fileName;
    QByteArray bytes;
};

inline std::string str(const QByteArray &bytes)
{
    return std::string(bytes.constData(), size_t(bytes.size()));
}

inline QByteArray bytes(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

// A server with its own scratch directory (checked empty by the tests).
class TestServer
{
public:
    explicit TestServer(ServerOptions options = {})
    {
        options.host = QStringLiteral("127.0.0.1");
        options.port = 0;
        options.tempDir = m_temp.path();
        options.logRequests = false;
        m_server = std::make_unique<ConversionServer>(options);
        QString error;
        m_started = m_server->start(&error);
        if (!m_started)
            qWarning("server did not start: %s", qPrintable(error));
    }

    bool started() const { return m_started; }
    int port() const { return m_server->port(); }
    QString tempDir() const { return m_temp.path(); }
    QStringList tempEntries() const
    {
        return QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    std::unique_ptr<httplib::Client> client() const
    {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", port());
        c->set_read_timeout(60, 0);
        c->set_write_timeout(60, 0);
        return c;
    }

    httplib::Result post(const std::string &path, const std::vector<Upload> &uploads) const
    {
        httplib::MultipartFormDataItems items;
        for (const Upload &u : uploads)
            items.push_back({u.field, str(u.bytes), u.fileName, "application/octet-stream"});
        return client()->Post(path, items);
    }

    void stop() { m_server->stop(); }

private:
    QTemporaryDir m_temp;
    std::unique_ptr<ConversionServer> m_server;
    bool m_started = false;
};

inline QString detailOf(const httplib::Result &result)
{
    if (!result)
        return {};
    const auto json = nlohmann::json::parse(result->body, nullptr, false);
    if (!json.is_object() || !json.contains("detail") || !json["detail"].is_string())
        return {};
    return QString::fromStdString(json["detail"].get<std::string>());
}

inline QByteArray solidImage(QSize size, QColor color, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return encodeImage(image, format, 85);
}

// The status of a small conversion that a working server always answers
// with 200: after a bad request, it shows that the server goes on serving.
inline int probeStatus(const TestServer &server)
{
    const auto result =
        server.post("/convert/image-to-pdf", {{"file", "ok.png", solidImage(QSize(4, 4), Qt::blue, "PNG")}});
    return result ? result->status : 0;
}

// A PDF of `pageCount` pages, each `pageMm` large at 72 dpi and without margins,
// painted by `paintPage(painter, writer, pageIndex)`.
template <typename PaintPage> QByteArray paintedPdf(int pageCount, QSizeF pageMm, PaintPage paintPage)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(pageMm, QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (int i = 0; i < pageCount; ++i) {
        if (i > 0)
            writer.newPage();
        paintPage(painter, writer, i);
    }
    painter.end();
    return out;
}

// A PDF with one page per text, each page `pageMm` large, the text printed on it.
inline QByteArray textPdf(const QStringList &pageTexts, QSizeF pageMm = QSizeF(210, 297))
{
    return paintedPdf(int(pageTexts.size()), pageMm, [&](QPainter &painter, QPdfWriter &, int i) {
        QFont font = painter.font();
        font.setPointSize(18);
        painter.setFont(font);
        painter.drawText(QPointF(40, 60), pageTexts.at(i));
    });
}

// A PDF whose pages are filled with the given colours, in order, so that
// rendered pages can be told apart.
inline QByteArray colouredPdf(const QList<QColor> &colours, QSizeF pageMm = QSizeF(100, 150))
{
    return paintedPdf(int(colours.size()), pageMm, [&](QPainter &painter, QPdfWriter &writer, int i) {
        painter.fillRect(QRectF(0, 0, writer.width(), writer.height()), colours.at(i));
    });
}

} // namespace fixture
