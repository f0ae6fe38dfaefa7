#pragma once

#include <QString>

#include <exception>
#include <string>

// A failure that the client is told about: the status and a sentence for the
// "detail" member of the JSON error body. Operations throw it; the server turns
// it into the reply.
class HttpError : public std::exception
{
public:
    HttpError(int status, QString detail)
        : m_status(status), m_detail(std::move(detail)), m_what(m_detail.toStdString())
    {}

    int status() const { return m_status; }
    const QString &detail() const { return m_detail; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    int m_status;
    QString m_detail;
    std::string m_what;
};

// Thrown inside a job whose client has already been answered (time limit), so
// that the work stops at the next check without producing a reply.
struct JobCancelled : std::exception {
    const char *what() const noexcept override { return "job cancelled"; }
};
