#pragma once

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

// Sends every request to a loopback port instead of where it was addressed,
// keeping path and query: the app-wide conversion service, which is bound to
// the app's origin, then talks to a server of the test's own.
class RedirectingManager : public QNetworkAccessManager
{
public:
    explicit RedirectingManager(quint16 port, QObject *parent = nullptr) : QNetworkAccessManager(parent), m_port(port)
    {}

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        QNetworkRequest redirected(request);
        QUrl url = request.url();
        url.setScheme(QStringLiteral("http"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(m_port);
        redirected.setUrl(url);
        return QNetworkAccessManager::createRequest(op, redirected, data);
    }

private:
    quint16 m_port;
};
