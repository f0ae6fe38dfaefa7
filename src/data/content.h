#pragma once

#include "data/tool_entry.h"

#include <QList>
#include <QString>

// A labelled group of the "Converter" menu.
struct ToolCategory {
    QString label;
    QList<ToolEntry> entries;

    bool operator==(const ToolCategory &) const = default;
};

// The heading and the line under it that a conversion page shows about its tool.
struct BannerText {
    QString title;
    QString subtitle;

    bool isEmpty() const { return title.isEmpty() && subtitle.isEmpty(); }
    bool operator==(const BannerText &) const = default;
};

// The one place where the twenty-four tools are named: ids, labels, pictures,
// categories, destinations and the banner texts of the twenty conversions.
// Menus, search, cards and conversion pages all read from here, so a tool is
// added or renamed here and nowhere else.
class Content
{
public:
    // "Convert To PDF", "Convert From PDF", "Others Convert", in that order;
    // entries carry the small icon and the menu label.
    static const QList<ToolCategory> &converterCategories();
    // Icon and label: edit, sign, crop, rotate.
    static const QList<ToolEntry> &editSignTools();

    // The same three groups as the categories, carrying card picture and card label.
    static const QList<ToolEntry> &convertToPdfCards();
    static const QList<ToolEntry> &convertFromPdfCards();
    static const QList<ToolEntry> &otherConvertCards();
    // Icon and label: edit, crop, sign, rotate (crop comes before sign here).
    static const QList<ToolEntry> &editSignCards();

    // The twenty conversions in category order, each with its small icon and
    // its card label. Built anew on every call from the lists above.
    static QList<ToolEntry> converterSidebarItems();

    // Name of the route the tool leads to; empty for an id the catalogue lacks.
    static QString routeNameForId(const QString &id);

    // Texts about one of the twenty conversions; empty for any other id.
    static BannerText convertFromBanner(const QString &id);
    static BannerText benefitsBanner(const QString &id);
};
