#pragma once

#include <QString>
#include <QUrl>

// The origin of the conversion and contact service. It is fixed when the app is
// built (PAPERLANE_API_BASE_URL) and is the only configuration the app has.
struct ApiConfig {
    static QString baseUrl();
    // baseUrl joined with an absolute path such as "/convert/pdf-to-word".
    static QUrl endpoint(const QString &path);
    // True when the origin is the local service on this machine's loopback address.
    static bool isLoopback();
};
