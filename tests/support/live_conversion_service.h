#pragma once

#include "core/local_service.h"
#include "support/free_port.h"
#include "support/scripted_conversion_service.h"
#include "support/task_outcome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <memory>

// The built service, started the way the app starts it on a free loopback
// port; while it runs, the app-wide conversion service sends to it.
class LiveConversionService
{
public:
    ~LiveConversionService() { stop(); }

    // Starts the service with its data under `dataDir` and waits until it
    // answers; false with the reason in `why` when it did not.
    bool start(const QString &dataDir, QString *why)
    {
        // Tests live in build/tests, the service beside the app in build/src.
        const QString program =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/paperlane-server"));
        if (!QFileInfo(program).isExecutable()) {
            *why = QStringLiteral("not an executable: ") + program;
            return false;
        }
        QUrl origin(QStringLiteral("http://127.0.0.1"));
        origin.setPort(freeLocalPort());
        m_service = std::make_unique<LocalService>(origin, program, QStringList{QStringLiteral("--data-dir"), dataDir});
        if (!runTask(m_service->ensureReady(), 30000).finished) {
            *why = QStringLiteral("the service did not answer in time");
            return false;
        }
        if (!m_service->isRunning()) {
            *why = QStringLiteral("the service stopped while starting");
            return false;
        }
        m_redirect = std::make_unique<AppServiceRedirect>(quint16(origin.port()));
        return true;
    }

    void stop()
    {
        m_redirect.reset();
        if (m_service)
            m_service->stop();
    }

private:
    std::unique_ptr<LocalService> m_service;
    std::unique_ptr<AppServiceRedirect> m_redirect;
};
