#pragma once

#include <QString>

class QWidget;

// Which top-bar label a route highlights: 0 "Home", 1 "Converter",
// 2 "Edit & Organize", 3 "All PDF Tools", 4 none.
int activeNavIndexForRoute(const QString &routeName);

// The framed page shown for a route whose own page is still to come: the
// site's top bar, a short notice naming the route, and the footer.
QWidget *makeFramedInterimPage(const QString &routeName, const QString &path);
