/*
 * Runs the server as a child process for as long as a BenchService object lives, and feeds it
 * generated PDFs. The constructor starts the process and takes the address from the first line it
 * prints; callers must check that origin() is not empty before posting. post() blocks until the
 * answer is in, so requests from one object follow one another. Memory is read from the child's
 * process id, not from the benchmark itself. A QCoreApplication must exist first, for the path to
 * the server and for the event loop.
 */
#pragma once

// What the service benchmarks share: the built service started as a child
// process on a free port, uploads to it, its resident memory, and text PDFs
// of any length.

#include "services/system/process_memory.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

class BenchService
{
public:
    // Starts build/src/paperlane-server (or `program`) with `arguments`
    // added; origin() is empty when it did not start.
    explicit BenchService(const QStringList &arguments, QString program = {})
    {
        // Resolved against the benchmark's own folder, so the working directory does not matter.
        if (program.isEmpty())
            program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/paperlane-server"));
        if (!QFileInfo(program).isExecutable()) {
            std::fprintf(stderr, "server not found: %s\n", qPrintable(program));
            return;
        }
        // Server errors go straight to the benchmark's error output, while standard output stays
        // readable for the address line.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--quiet"),
                                             QStringLiteral("--temp-dir"), m_scratch.path()}
                                     + arguments);
        // Allows 30 seconds for the first output. If none comes, the line read next is empty,
        // nothing matches and the origin stays empty.
        m_process.waitForReadyRead(30000);
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("http://[^\\s]+")).match(QString::fromUtf8(m_process.readLine()));
        if (match.hasMatch())
            m_origin = match.captured(0);
        else
            std::fprintf(stderr, "server did not start\n");
    }
    ~BenchService()
    {
        // Asks the server to quit and gives it 30 seconds. If it is still running then, QProcess
        // kills it when it is destroyed.
        m_process.terminate();
        m_process.waitForFinished(30000);
    }

    const QString &origin() const { return m_origin; }

    // The service's resident set size in bytes (VmRSS), -1 when unknown.
    qint64 residentBytes() const { return processResidentBytes(m_process.processId()); }

    // Posts `bytes` as the one file of `path`; the reply's body, its status in `status`.
    QByteArray post(const QString &path, const QString &name, const QByteArray &bytes, int *status)
    {
        // The body is read from this object during the upload, so it must outlive this setup.
        // Making it a child of the reply below ties its lifetime to the transfer.
        auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(name));
        part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
        part.setBody(bytes);
        multipart->append(part);
        QNetworkRequest request(QUrl(m_origin + path));
        // Ten minutes in milliseconds, since a long conversion sends nothing back while it runs.
        request.setTransferTimeout(600000);
        QNetworkReply *reply = m_network.post(request, multipart);
        multipart->setParent(reply);
        // The reply signals from the event loop, so connecting before exec() cannot miss the end.
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // When no HTTP answer arrives, as after a timeout or a lost connection, the attribute is
        // absent and the status becomes 0.
        loop.exec();
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    }

private:
    // Declared before the process so that it is destroyed after it: the server uses this folder
    // until it ends.
    QTemporaryDir m_scratch;
    QProcess m_process;
    QString m_origin;
    QNetworkAccessManager m_network;
};

// A manual of `pages` A4 pages: a heading and paragraphs of 11 pt prose on
// each, a page number at the foot.
inline QByteArray manualPdf(int pages)
{
    static const QStringList sentences{
        QStringLiteral("The pump house was inspected after the winter floods and found dry."),
        QStringLiteral("Two valves on the eastern main were replaced by the night shift."),
        QStringLiteral("Meter readings agree with the figures the district office sent."),
        QStringLiteral("A new fence keeps grazing cattle away from the settling ponds."),
        QStringLiteral("The standby generator started within four seconds on every test."),
    };
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dpi one unit is one point, so the pixel sizes and coordinates below are points.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    QFont body(QStringLiteral("DejaVu Serif"));
    body.setPixelSize(11);
    QFont heading(QStringLiteral("DejaVu Sans"));
    heading.setPixelSize(16);
    heading.setBold(true);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.setFont(heading);
        painter.drawText(QPointF(72, 80), QStringLiteral("%1. Section %1").arg(page + 1));
        painter.setFont(body);
        double y = 110;
        // A paragraph takes 6 × 15 + 10 = 100 points. The six start at 110 to 610 and the last
        // line sits at 685, clear of the page number at 810.
        for (int paragraph = 0; paragraph < 6; ++paragraph, y += 10) {
            // The starting sentence moves on by one with each paragraph and page, so neighbouring
            // paragraphs differ.
            for (int line = 0; line < 6; ++line, y += 15)
                painter.drawText(QPointF(72, y), sentences[(page + paragraph + line) % sentences.size()]);
        }
        painter.drawText(QPointF(290, 810), QString::number(page + 1));
    }
    // Finishes the PDF; out is complete only after this.
    painter.end();
    return out;
}
