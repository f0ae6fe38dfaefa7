/*
 * Builds one flat list of searchable pages and tools and ranks it against a typed query. The list
 * comes from the SiteRoutes and ToolCatalogue tables on first use and stays unchanged; search()
 * scores each entry, drops those at zero and sorts the rest.
 */
#include "data/search_registry.h"

#include "data/site_routes.h"
#include "data/tool_catalogue.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Splits on commas only, so a phrase such as "how to" stays one keyword. A stray comma would leave
// an empty keyword, which every token starts with in score().
QStringList keywordList(const char *keywords)
{
    return QString::fromUtf8(keywords).split(QLatin1Char(','));
}

// The pages first, then the tools group by group, each group in card order.
QVector<SearchItem> buildItems()
{
    QVector<SearchItem> items;
    for (const PageRouteRow &page : SiteRoutes::pages()) {
        // A row with a null title, such as the editor's, is left out, so its null keywords are
        // never read.
        if (page.searchTitle) {
            items.append({QString(), QString::fromUtf8(page.searchTitle), QStringLiteral("Pages"),
                          QLatin1String(page.name), std::nullopt, keywordList(page.keywords)});
        }
    }
    for (ToolGroup group : ToolCatalogue::allGroups) {
        for (const ToolRow *tool : ToolCatalogue::inCardOrder(group)) {
            items.append({tool->toolId(), QString::fromUtf8(tool->searchTitle), ToolCatalogue::groupLabel(group),
                          tool->routeName(), tool->iconAsset(), keywordList(tool->keywords)});
        }
    }
    return items;
}

} // namespace

const QVector<SearchItem> &SearchRegistry::items()
{
    static const QVector<SearchItem> list = buildItems();
    return list;
}

int SearchRegistry::score(const SearchItem &item, const QString &query)
{
    // Counts the query as typed, blanks included, before it is trimmed.
    if (query.size() < minimumQueryLength)
        return 0;
    const QString q = query.toLower().trimmed();
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    const QStringList tokens = q.split(whitespace, Qt::SkipEmptyParts);

    const QString t = item.title.toLower();
    const QString c = item.category.toLower();
    // An all-blank query trims to "", which every title starts with.
    int total = t == q ? 100 : t.startsWith(q) ? 80 : t.contains(q) ? 60 : 0;
    // For "jpg", the title "JPG to PDF" earns 80 + 30 and its keyword "jpg" 20, together 130; "PDF
    // to JPG" gets 60 + 30 + 20 = 110 and ranks below it.
    for (const QString &token : tokens) {
        if (t.contains(token))
            total += 30;
        if (c.contains(token))
            total += 10;
        for (const QString &keyword : item.keywords) {
            // A longer token matches a keyword it starts with ("images", "image"),
            // not one inside it: "password" is no query for the Word tools.
            if (keyword.contains(token) || token.startsWith(keyword))
                total += 20;
        }
    }
    return total;
}

QVector<SearchItem> SearchRegistry::search(const QString &query)
{
    if (query.size() < minimumQueryLength)
        return {};
    struct Scored {
        int score;
        // Points into the static list, which is never changed, so entries are copied only once
        // they are ranked.
        const SearchItem *item;
    };
    QVector<Scored> kept;
    for (const SearchItem &item : items()) {
        const int s = score(item, query);
        if (s > 0)
            kept.append({s, &item});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Scored &a, const Scored &b) { return a.score > b.score; });
    QVector<SearchItem> result;
    result.reserve(kept.size());
    for (const Scored &s : kept)
        result.append(*s.item);
    return result;
}
