#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class AppRouter;
class QWidget;

// Opens a file the app was started with, as a user dropping it would: a PDF
// opens in the editor (edit mode), a document, sheet, presentation, picture or
// text is offered to its "… to PDF" page, whose conversion then starts. A
// missing, unreadable or unsupported file leaves the app where it is and says
// why in the message bar.
QCoro::Task<> openLaunchFile(AppRouter &router, QWidget *window, QString path);

// The messages, for the tests.
namespace LaunchMessages {
QString notFound(const QString &name);
QString unreadable(const QString &name);
QString unsupported(const QString &name);
} // namespace LaunchMessages
