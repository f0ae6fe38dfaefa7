#include "data/site_routes.h"

#include "data/tool_catalogue.h"

namespace {

// The routes that are not a tool's page, in the order the search lists them.
// A row carries the route name, whether the route list puts it before or after
// the tools' routes, the top-bar label its page highlights, and its search
// entry's title and keywords (none for the editor, which is reached from a
// tool's page).
constexpr PageRouteRow pages[] = {
    {"home", RoutePlace::BeforeTools, NavSection::Home, "Home", "home,main,landing,start"},
    {"pricing", RoutePlace::BeforeTools, NavSection::None, "Pricing", "pricing,plans,subscription,cost,premium,free"},
    {"blog", RoutePlace::AfterTools, NavSection::None, "Blog", "blog,articles,tips,how to,guide"},
    {"contact-us", RoutePlace::AfterTools, NavSection::None, "Contact Us", "contact,support,help,email,feedback"},
    {"explore-all-tools", RoutePlace::BeforeTools, NavSection::AllPdfTools, "Explore All Tools",
     "explore,all tools,tools,browse"},
    {"edit", RoutePlace::AfterTools, NavSection::None, nullptr, nullptr},
    {"privacy-policy", RoutePlace::AfterTools, NavSection::None, "Privacy Policy",
     "privacy,policy,data,files,deleted,gdpr"},
    {"terms-and-conditions", RoutePlace::AfterTools, NavSection::None, "Terms & Conditions",
     "terms,conditions,legal,warranty"},
};

RouteRecord routeNamed(const QString &name)
{
    return {name == QLatin1String("home") ? QStringLiteral("/") : QLatin1Char('/') + name, name};
}

void appendPages(QVector<RouteRecord> &routes, RoutePlace place)
{
    for (const PageRouteRow &row : pages) {
        if (row.place == place)
            routes.append(routeNamed(QLatin1String(row.name)));
    }
}

} // namespace

namespace SiteRoutes {

std::span<const PageRouteRow> pages()
{
    return ::pages;
}

const QVector<RouteRecord> &all()
{
    static const QVector<RouteRecord> routes = [] {
        QVector<RouteRecord> list;
        appendPages(list, RoutePlace::BeforeTools);
        for (const ToolRow &tool : ToolCatalogue::tools())
            list.append(routeNamed(tool.routeName()));
        appendPages(list, RoutePlace::AfterTools);
        return list;
    }();
    return routes;
}

NavSection sectionForRoute(const QString &name)
{
    for (const PageRouteRow &row : ::pages) {
        if (name == QLatin1String(row.name))
            return row.section;
    }
    for (const ToolRow &tool : ToolCatalogue::tools()) {
        if (name == QLatin1String(tool.route))
            return tool.page == ToolPageKind::conversion ? NavSection::Converter : NavSection::EditSign;
    }
    return NavSection::None;
}

} // namespace SiteRoutes
