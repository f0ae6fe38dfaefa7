/*
 * Builds the tool lists and banner texts from the rows of ToolCatalogue. Each list combines an
 * order of rows (menu or card) with one of three functions that turn a row into an entry, and
 * entries() joins the two. Lists returned by reference are built on first use and kept in function
 * statics, so references to them stay valid while the program runs.
 */
#include "data/content.h"

#include "data/tool_catalogue.h"

#include <array>
#include <iterator>

namespace {

// Which picture and which label a list shows for a tool.
ToolEntry menuEntry(const ToolRow *tool)
{
    return ToolEntry(tool->iconAsset(), tool->toolId(), QString::fromUtf8(tool->menuLabel));
}

ToolEntry cardEntry(const ToolRow *tool)
{
    return ToolEntry(tool->pictureAsset(), tool->toolId(), QString::fromUtf8(tool->cardLabel));
}

ToolEntry sidebarEntry(const ToolRow *tool)
{
    return ToolEntry(tool->iconAsset(), tool->toolId(), QString::fromUtf8(tool->cardLabel));
}

// Keeps the order of `tools`, so the caller sets the order by choosing inMenuOrder() or
// inCardOrder().
QList<ToolEntry> entries(const QList<const ToolRow *> &tools, ToolEntry (*make)(const ToolRow *))
{
    QList<ToolEntry> list;
    list.reserve(tools.size());
    for (const ToolRow *tool : tools)
        list.append(make(tool));
    return list;
}

// Null for an unknown id and also for a tool whose row has no convertFromWords, so the banner
// functions need just one check. The result points into the catalogue's own row.
const ToolBannerRow *bannerFor(const QString &id)
{
    const ToolRow *tool = ToolCatalogue::find(id);
    return tool && tool->banner.convertFromWords ? &tool->banner : nullptr;
}

} // namespace

const QList<ToolCategory> &Content::converterCategories()
{
    static const QList<ToolCategory> categories = [] {
        QList<ToolCategory> list;
        for (ToolGroup group : ToolCatalogue::conversionGroups)
            list.append({ToolCatalogue::groupLabel(group), entries(ToolCatalogue::inMenuOrder(group), menuEntry)});
        return list;
    }();
    return categories;
}

const QList<ToolEntry> &Content::editSignTools()
{
    static const QList<ToolEntry> list = entries(ToolCatalogue::inMenuOrder(ToolGroup::EditSign), menuEntry);
    return list;
}

const QList<ToolEntry> &Content::cards(ToolGroup group)
{
    static const auto lists = [] {
        std::array<QList<ToolEntry>, std::size(ToolCatalogue::allGroups)> all;
        // The enum value is the index, so ToolGroup values must run from 0 without gaps and
        // allGroups must list each group.
        for (ToolGroup g : ToolCatalogue::allGroups)
            all[int(g)] = entries(ToolCatalogue::inCardOrder(g), cardEntry);
        return all;
    }();
    return lists[int(group)];
}

QList<ToolEntry> Content::converterSidebarItems()
{
    QList<ToolEntry> items;
    // Same groups and row order as converterCategories(), so the sidebar and the menu list the
    // tools alike, though their labels come from different fields.
    for (ToolGroup group : ToolCatalogue::conversionGroups)
        items += entries(ToolCatalogue::inMenuOrder(group), sidebarEntry);
    return items;
}

QString Content::routeNameForId(const QString &id)
{
    const ToolRow *tool = ToolCatalogue::find(id);
    return tool ? tool->routeName() : QString();
}

BannerText Content::convertFromBanner(const QString &id)
{
    const ToolBannerRow *b = bannerFor(id);
    if (!b)
        return {};
    return {QStringLiteral("How To Convert From ") + QString::fromUtf8(b->convertFromWords),
            QString::fromUtf8(b->convertFromSubtitle)};
}

BannerText Content::benefitsBanner(const QString &id)
{
    const ToolBannerRow *b = bannerFor(id);
    if (!b)
        return {};
    // The row holds only the middle words: "A To B" becomes "Benefits of A To B Converter".
    return {QStringLiteral("Benefits of ") + QString::fromUtf8(b->benefitsWords) + QStringLiteral(" Converter"),
            QString::fromUtf8(b->benefitsSubtitle)};
}
