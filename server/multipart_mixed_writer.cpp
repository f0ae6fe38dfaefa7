#include "server/multipart_mixed_writer.h"

#include "server/download_name.h"

#include <QUuid>

void MultipartMixedWriter::addPart(QByteArray content, QByteArray contentType, QString fileName)
{
    m_parts.append({std::move(content), std::move(contentType), std::move(fileName)});
}

QByteArray MultipartMixedWriter::contentType() const
{
    return "multipart/mixed; boundary=" + m_boundary;
}

QByteArray MultipartMixedWriter::finish()
{
    const auto clashes = [this](const QByteArray &boundary) {
        for (const Part &part : m_parts) {
            if (part.content.contains(boundary))
                return true;
        }
        return false;
    };
    do {
        m_boundary = "paperlane-" + QUuid::createUuid().toByteArray(QUuid::Id128);
    } while (clashes(m_boundary));

    qsizetype size = 0;
    for (const Part &part : m_parts)
        size += part.content.size() + 200;
    QByteArray body;
    body.reserve(size + 64);
    for (const Part &part : m_parts) {
        body += "--" + m_boundary + "\r\n";
        body += "Content-Type: " + part.contentType + "\r\n";
        body += "Content-Disposition: " + contentDisposition(part.fileName) + "\r\n\r\n";
        body += part.content;
        body += "\r\n";
    }
    body += "--" + m_boundary + "--\r\n";
    return body;
}
