#pragma once

#include "services/conversion/conversion_service.h"
#include "support/redirecting_manager.h"
#include "support/test_http_server.h"

#include <QFile>
#include <QString>

#include <memory>

// While alive, the app-wide conversion service sends to a loopback port
// instead of the app's origin.
class AppServiceRedirect
{
public:
    explicit AppServiceRedirect(quint16 port) : m_manager(port) { setConversionNetworkManager(&m_manager); }
    ~AppServiceRedirect() { setConversionNetworkManager(nullptr); }
    AppServiceRedirect(const AppServiceRedirect &) = delete;
    AppServiceRedirect &operator=(const AppServiceRedirect &) = delete;

    RedirectingManager &manager() { return m_manager; }

private:
    RedirectingManager m_manager;
};

// A scripted test server standing in for the app's conversion service.
struct ScriptedConversionService {
    TestHttpServer server;
    std::unique_ptr<AppServiceRedirect> redirect;

    bool start()
    {
        if (!server.listen())
            return false;
        redirect = std::make_unique<AppServiceRedirect>(server.port());
        return true;
    }
};

// Writes `bytes` to `path`; false when that fails.
inline bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
