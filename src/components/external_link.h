#pragma once

#include <QString>
#include <QUrl>

// Opens an address outside the app (a web page, a mail) with the system's
// handler. When nothing opens it, the message bar shows `fallbackText` and the
// address (without its query, for a mail) is put on the clipboard, so that the
// user still has it. Returns whether the system opened it.
bool openExternalLink(const QUrl &url, const QString &fallbackText);

// The fallback for a web address: "No web browser could be opened. The address
// ADDRESS was copied."
QString copiedAddressMessage(const QString &address);
