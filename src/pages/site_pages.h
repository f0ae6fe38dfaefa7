#pragma once

#include <QList>
#include <QString>

class AppRouter;
class QWidget;

// A content page: the site frame with the footer after `sections`, the top-bar
// entry `activeIndex` highlighted. Its scrolling column is opaque, so the page
// scrolls by moving pixels and repaints only what comes into view.
QWidget *makeSitePage(const QString &objectName, int activeIndex, QList<QWidget *> sections);

// Gives the home, all-tools, blog and pricing routes their pages.
void registerContentPages(AppRouter &router);
