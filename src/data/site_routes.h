#pragma once

#include <QString>
#include <QVector>

#include <span>

// One route of the site: its absolute path and the name navigation uses.
struct RouteRecord {
    QString path;
    QString name;
};

// Which top-bar label a page highlights, as an index into its labels.
enum class NavSection : int { Home = 0, Converter = 1, EditSign = 2, AllPdfTools = 3, None = 4 };

// Where a page's route stands in the route list, relative to the tools' routes.
enum class RoutePlace { BeforeTools, AfterTools };

// A route that is not a tool's page. See the table in site_routes.cpp.
struct PageRouteRow {
    const char *name;
    RoutePlace place;
    NavSection section;
    const char *searchTitle; // null: not offered by the search
    const char *keywords;    // comma-separated, lower case
};

// The routes of the site: the page routes listed here and one route per tool
// of the catalogue.
namespace SiteRoutes {

// The page routes in search order.
std::span<const PageRouteRow> pages();

// All routes in table order: the pages before the tools, the tools in
// menu order, the pages after them. "home" is at "/", every other route at
// "/<name>".
const QVector<RouteRecord> &all();

// The top-bar section a route's page highlights; None for an unknown name.
NavSection sectionForRoute(const QString &name);

} // namespace SiteRoutes
