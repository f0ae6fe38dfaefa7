/*
 * Builds service URLs from the compiled-in origin and tells whether that origin is this machine.
 */
#include "core/api_config.h"

#include "api_config_values.h"

#include <QHostAddress>

QString ApiConfig::baseUrl()
{
    return QStringLiteral(PAPERLANE_API_BASE_URL);
}

QUrl ApiConfig::endpoint(const QString &path)
{
    // Plain concatenation: no slash is added or removed between the two parts.
    return QUrl(baseUrl() + path);
}

bool ApiConfig::isLoopback()
{
    const QUrl url(baseUrl());
    const QString host = url.host();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
