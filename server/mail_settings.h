#pragma once

#include <QString>

#include <chrono>

// Where contact messages are delivered. Delivery is configured only when the
// relay and both addresses are set; otherwise the service refuses contact
// messages rather than keep mail nobody will send.
struct MailSettings {
    // smtp://host[:port] (STARTTLS when the relay offers it) or smtps://;
    // credentials, when needed, as smtp://user:password@host.
    QString smtpUrl;
    QString mailTo;
    QString mailFrom;
    // After a failed attempt the outbox waits this long, doubling up to
    // `maxRetry`, before it tries again.
    std::chrono::milliseconds firstRetry{std::chrono::seconds(5)};
    std::chrono::milliseconds maxRetry{std::chrono::minutes(10)};

    bool isConfigured() const { return !smtpUrl.isEmpty() && !mailTo.isEmpty() && !mailFrom.isEmpty(); }
};
