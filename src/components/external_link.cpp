/*
 * Hands an address to the system and falls back to the clipboard and the message bar.
 */
#include "components/external_link.h"

#include "core/app_messages.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

bool openExternalLink(const QUrl &url, const QString &fallbackText)
{
    if (QDesktopServices::openUrl(url))
        return true;
    // For a mail, path() keeps the recipient alone, dropping the scheme and the query.
    const QString address = url.scheme() == QLatin1String("mailto") ? url.path() : url.toString();
    QGuiApplication::clipboard()->setText(address);
    AppMessages::show(fallbackText);
    return false;
}

QString copiedAddressMessage(const QString &address)
{
    return QStringLiteral("No web browser could be opened. The address %1 was copied.").arg(address);
}
