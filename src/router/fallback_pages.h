#pragma once

#include <QString>

class QWidget;

// Shown for a route whose page has not been built into the app yet.
QWidget *makeInterimPage(const QString &routeName, const QString &path);
// Shown for a location that matches no route.
QWidget *makeNotFoundPage(const QString &location);
