/*
 * Formats a failed request as text once, at construction.
 */
#include "models/conversion/conversion_exception.h"

// m_what must stay declared last, since toString() reads the other three fields.
ConversionException::ConversionException(int statusCode, QString message, QString endpoint)
    : m_statusCode(statusCode), m_message(std::move(message)), m_endpoint(std::move(endpoint)),
      m_what(toString().toUtf8())
{}

QString ConversionException::toString() const
{
    return QStringLiteral("ConversionException (%1): HTTP %2 \u2014 %3")
        .arg(m_endpoint, QString::number(m_statusCode), m_message);
}
