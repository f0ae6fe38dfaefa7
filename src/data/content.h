#pragma once

#include "data/tool_catalogue.h"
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

// The named lists of the tools that menus, cards, the sidebar and conversion
// pages show. Each is a view of the one tool table (data/tool_catalogue), so a
// tool is added or renamed there and nowhere else.
class Content
{
public:
    // "Convert To PDF", "Convert From PDF", "Others Convert", in that order;
    // entries carry the small icon and the menu label.
    static const QList<ToolCategory> &converterCategories();
    // Icon and label: edit, sign, crop, rotate, then the local tools (merge … unlock).
    static const QList<ToolEntry> &editSignTools();

    // The same three groups as the categories, carrying card picture and card label.
    static const QList<ToolEntry> &convertToPdfCards() { return cards(ToolGroup::ConvertToPdf); }
    static const QList<ToolEntry> &convertFromPdfCards() { return cards(ToolGroup::ConvertFromPdf); }
    static const QList<ToolEntry> &otherConvertCards() { return cards(ToolGroup::OthersConvert); }
    // Icon and label: edit, crop, sign, rotate (crop comes before sign here), then the local tools.
    static const QList<ToolEntry> &editSignCards() { return cards(ToolGroup::EditSign); }

    // The twenty conversions in category order, each with its small icon and
    // its card label. Built anew on every call.
    static QList<ToolEntry> converterSidebarItems();

    // Name of the route the tool leads to; empty for an id the catalogue lacks.
    static QString routeNameForId(const QString &id);

    // Texts about one of the twenty conversions; empty for any other id.
    static BannerText convertFromBanner(const QString &id);
    static BannerText benefitsBanner(const QString &id);

private:
    // The cards of one group in card order, built once.
    static const QList<ToolEntry> &cards(ToolGroup group);
};
