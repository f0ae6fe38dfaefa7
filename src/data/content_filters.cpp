/*
 * Narrows the blog's articles and the all-tools page's tool blocks to what a filter and a typed
 * query leave, and supplies the option lists for both filters. Both narrowings test the category
 * first and then look for the query as one piece of text, not word by word. The only state is the
 * two option lists, built on first call and shared by reference afterwards.
 */
#include "data/content_filters.h"

#include "data/content.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The keys must equal ArticleCardInfo::type letter for letter, the capital T of "howTo" included,
// because filteredPosts compares them with case.
QString typeKey(BlogTypeFilter type)
{
    switch (type) {
    case BlogTypeFilter::howTo:
        return u"howTo"_s;
    case BlogTypeFilter::lifestyle:
        return u"lifestyle"_s;
    case BlogTypeFilter::news:
        return u"news"_s;
    // This value has no key of its own; filteredPosts tests for it before it looks at the key.
    case BlogTypeFilter::all:
        break;
    }
    return {};
}

} // namespace

const QList<BlogTypeOption> &blogTypeOptions()
{
    static const QList<BlogTypeOption> options{
        {BlogTypeFilter::all, u"All Type"_s},
        {BlogTypeFilter::howTo, u"How To"_s},
        {BlogTypeFilter::lifestyle, u"Lifestyle"_s},
        {BlogTypeFilter::news, u"News"_s},
    };
    return options;
}

QList<ArticleCardInfo> filteredPosts(const QList<ArticleCardInfo> &posts, BlogTypeFilter type, const QString &query)
{
    const QString q = query.trimmed().toLower();
    const QString key = typeKey(type);
    QList<ArticleCardInfo> result;
    for (const ArticleCardInfo &post : posts) {
        if (type != BlogTypeFilter::all && post.type != key)
            continue;
        if (!q.isEmpty() && !post.title.toLower().contains(q) && !post.description.toLower().contains(q)
            && !post.tag.toLower().contains(q))
            continue;
        result.append(post);
    }
    return result;
}

const QList<ToolsCategoryOption> &toolsCategoryOptions()
{
    static const QList<ToolsCategoryOption> options{
        {ToolsCategoryFilter::all, u"All"_s},
        {ToolsCategoryFilter::convertTo, u"Convert To PDF"_s},
        {ToolsCategoryFilter::convertFrom, u"Convert From PDF"_s},
        {ToolsCategoryFilter::othersConvert, u"Others Convert"_s},
        {ToolsCategoryFilter::editSign, u"Edit & Organize"_s},
    };
    return options;
}

QList<ToolEntry> filterItems(const QList<ToolEntry> &entries, const QString &query)
{
    const QString q = query.trimmed().toLower();
    // The returned list shares its data with the argument through Qt's implicit sharing, so a
    // blank query copies no entries.
    if (q.isEmpty())
        return entries;
    QList<ToolEntry> result;
    for (const ToolEntry &entry : entries) {
        if (entry.label().toLower().contains(q))
            result.append(entry);
    }
    return result;
}

QList<ToolBlock> visibleToolBlocks(ToolsCategoryFilter category, const QString &query)
{
    // The order of these rows is the page order, since the loop below only drops blocks and never
    // moves them.
    const QList<ToolBlock> all{
        {ToolsCategoryFilter::convertTo, MarketingContent::convertToPdfBlock(), Content::convertToPdfCards()},
        {ToolsCategoryFilter::convertFrom, MarketingContent::convertFromPdfBlock(), Content::convertFromPdfCards()},
        {ToolsCategoryFilter::othersConvert, MarketingContent::othersConvertBlock(), Content::otherConvertCards()},
        {ToolsCategoryFilter::editSign, MarketingContent::editSignBlock(), Content::editSignCards()},
    };
    QList<ToolBlock> shown;
    for (const ToolBlock &block : all) {
        if (category != ToolsCategoryFilter::all && category != block.category)
            continue;
        // A blank query gives the whole group back, so then a block disappears only through its
        // category or an empty card list.
        const QList<ToolEntry> entries = filterItems(block.entries, query);
        if (!entries.isEmpty())
            shown.append({block.category, block.text, entries});
    }
    return shown;
}
