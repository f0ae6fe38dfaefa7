#pragma once

#include <QString>

#include <exception>

// A request the conversion service answered with a non-success status. Pages
// show `message` alone; the text form is for diagnostics.
class ConversionException : public std::exception
{
public:
    ConversionException(int statusCode, QString message, QString endpoint);

    int statusCode() const { return m_statusCode; }
    const QString &message() const { return m_message; }
    const QString &endpoint() const { return m_endpoint; }

    // "ConversionException (<endpoint>): HTTP <status> — <message>"
    QString toString() const;
    const char *what() const noexcept override { return m_what.constData(); }

    bool operator==(const ConversionException &other) const
    {
        return m_statusCode == other.m_statusCode && m_message == other.m_message && m_endpoint == other.m_endpoint;
    }

private:
    int m_statusCode;
    QString m_message;
    QString m_endpoint;
    QByteArray m_what;
};
