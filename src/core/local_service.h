#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QProcess;

// Keeps the local conversion service running while the app needs it. The
// service is started lazily, on the first request that needs it, and only when
// nothing answers at its origin yet (a service the user started stays theirs).
// A service this object started is stopped when it is destroyed.
class LocalService : public QObject
{
public:
    LocalService(QUrl origin, QString program, QStringList extraArguments = {}, QObject *parent = nullptr);
    ~LocalService() override;

    // Completes once the service answers, or once starting it has failed or
    // taken too long (the request that follows then reports the failure).
    // Concurrent calls share one start: only one process is ever launched.
    QCoro::Task<void> ensureReady();

    // Processes launched so far.
    int launches() const { return m_launches; }
    bool isRunning() const;
    // Stops the process this object started (graceful, then forced).
    void stop();

private:
    QCoro::Task<bool> answers();
    void launch();

    QUrl m_origin;
    QString m_program;
    QStringList m_extraArguments;
    QProcess *m_process = nullptr;
    bool m_starting = false;
    int m_launches = 0;
};

// Where the app's service program is for an app in `appDir`: beside it (a
// build tree) or in ../libexec/paperlane/ (an installed app); the first when
// neither exists, so that the failure names a path.
QString localServiceProgram(const QString &appDir);

// The app's service: `paperlane-server` (see localServiceProgram), at
// ApiConfig's origin, stopped when the application quits.
LocalService *appLocalService();

// Call before any request to the service. Does nothing for a remote origin.
QCoro::Task<void> ensureLocalServiceReady();
