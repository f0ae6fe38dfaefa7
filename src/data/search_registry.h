#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// One searchable page or tool of the site.
struct SearchItem {
    QString id;                       // tool id of the catalogue; empty for pages
    QString title;                    // shown in the results and matched against the query
    QString category;                 // group heading of the results panel
    QString routeName;                // named route opened when the entry is chosen
    std::optional<QString> iconAsset; // absent for pages
    QStringList keywords;             // lower-case words and phrases that also match

    bool operator==(const SearchItem &) const = default;
};

// The fixed list of searchable entries, read from the page routes and the tool
// catalogue, and its ranked search.
struct SearchRegistry {
    // The entries in their fixed order (the page routes, then the tools); created on first use, never changed.
    static const QVector<SearchItem> &items();

    // Best first; entries with equal scores keep their list order. Pure.
    static QVector<SearchItem> search(const QString &query);
    // The score one entry earns for a query (0 when it does not match);
    // exposed so that rankings can be explained and checked.
    static int score(const SearchItem &item, const QString &query);

    static constexpr int minimumQueryLength = 3;
};
