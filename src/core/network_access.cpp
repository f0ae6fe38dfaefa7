/*
 * Creates the shared manager on first use; its replies are not deleted automatically, so callers
 * must call deleteLater() on them.
 */
#include "core/network_access.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

QNetworkAccessManager *appNetworkManager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setAutoDeleteReplies(false);
    }
    return manager;
}
