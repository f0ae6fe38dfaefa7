#pragma once

#include "data/marketing_content.h"
#include "data/tool_entry.h"

#include <QList>
#include <QString>

// The blog's type filter.
enum class BlogTypeFilter { all, howTo, lifestyle, news };

struct BlogTypeOption {
    BlogTypeFilter id;
    QString label;
};

// "All Type", "How To", "Lifestyle", "News".
const QList<BlogTypeOption> &blogTypeOptions();

// Posts of the type (all: every post) whose title, description or tag contains
// the trimmed query, ignoring letter case; an empty query matches every post.
// Posts keep their order.
QList<ArticleCardInfo> filteredPosts(const QList<ArticleCardInfo> &posts, BlogTypeFilter type, const QString &query);

// The all-tools page's category filter.
enum class ToolsCategoryFilter { all, convertTo, convertFrom, othersConvert, editSign };

struct ToolsCategoryOption {
    ToolsCategoryFilter id;
    QString label;
};

// "All", "Convert To PDF", "Convert From PDF", "Others Convert", "Edit & Organize".
const QList<ToolsCategoryOption> &toolsCategoryOptions();

// Entries whose label contains the trimmed query, ignoring letter case (ids are
// not searched); every entry when the query is blank. Entries keep their order.
QList<ToolEntry> filterItems(const QList<ToolEntry> &entries, const QString &query);

// One block of the all-tools page as it is shown for a filter.
struct ToolBlock {
    ToolsCategoryFilter category;
    ToolBlockText text;
    QList<ToolEntry> entries;
    bool operator==(const ToolBlock &) const = default;
};

// The blocks shown for a category and query, in page order: a block appears
// when the category is `all` or its own and it keeps at least one entry.
QList<ToolBlock> visibleToolBlocks(ToolsCategoryFilter category, const QString &query);
