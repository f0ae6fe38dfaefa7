#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// One page image out of a multipart/mixed reply.
//
// Its bytes are a range of the reply body, which the part shares instead of
// copying: every copy of the part keeps the body alive, and nothing writes to
// it, so the range stays where it is. Hence bytes() is a view, valid as long
// as the part it came from; toByteArray() gives bytes to keep on their own.
class ConversionImagePart
{
public:
    ConversionImagePart() = default;
    // A part that is all of `bytes`.
    ConversionImagePart(QByteArray bytes, QString fileName, QString contentType)
        : ConversionImagePart(std::move(bytes), 0, -1, std::move(fileName), std::move(contentType))
    {}
    // A part that is body[offset, offset + length); length -1 means to the end.
    ConversionImagePart(QByteArray body, qsizetype offset, qsizetype length, QString fileName, QString contentType)
        : m_body(std::move(body)), m_offset(offset), m_length(length < 0 ? m_body.size() - offset : length),
          m_fileName(std::move(fileName)), m_contentType(std::move(contentType))
    {
        Q_ASSERT(m_offset >= 0 && m_length >= 0 && m_offset + m_length <= m_body.size());
    }

    QByteArrayView bytes() const { return QByteArrayView(m_body).sliced(m_offset, m_length); }
    // A copy of the bytes, unless the part is its whole buffer.
    QByteArray toByteArray() const
    {
        return m_offset == 0 && m_length == m_body.size() ? m_body : bytes().toByteArray();
    }
    const QString &fileName() const { return m_fileName; }
    const QString &contentType() const { return m_contentType; }

    bool operator==(const ConversionImagePart &other) const
    {
        return bytes() == other.bytes() && m_fileName == other.m_fileName && m_contentType == other.m_contentType;
    }

private:
    QByteArray m_body; // never written to: views into it must stay valid
    qsizetype m_offset = 0;
    qsizetype m_length = 0;
    QString m_fileName;
    QString m_contentType;
};
