#pragma once

#include "services/operations/conversion_tool_type.h"

#include <QList>
#include <QString>

#include <span>

// The groups the tools are listed in, in the order menus, grids and search show them.
enum class ToolGroup { ConvertToPdf, ConvertFromPdf, OthersConvert, EditSign };

// The two banners a conversion page shows about its tool; all null for the editing tools.
struct ToolBannerRow {
    const char *convertFromWords = nullptr;    // after "How To Convert From "
    const char *benefitsWords = nullptr;       // between "Benefits of " and " Converter"
    const char *convertFromSubtitle = nullptr; // UTF-8
    const char *benefitsSubtitle = nullptr;    // UTF-8
};

// What kind of page a tool has.
enum class ToolPageKind {
    conversion, // a conversion page running the row's operation on the service
    editorMode, // a landing page that opens the editor in the tool's mode
    localPdf,   // a landing page whose tool works on this computer
};

// One tool, as every view of the catalogue needs it. See the table in
// tool_catalogue.cpp for what each field carries.
struct ToolRow {
    const char *id;
    ToolGroup group;
    ToolPageKind page;
    ConversionToolType operation = ConversionToolType::docxToPdf; // conversion pages only
    int cardRank;
    const char *stem;
    const char *art;
    const char *route;
    const char *menuLabel;
    const char *cardLabel;
    const char *searchTitle;
    const char *keywords;
    ToolBannerRow banner = {};

    QString toolId() const { return QLatin1String(id); }
    QString routeName() const { return QLatin1String(route); }
    // "assets/icons/<stem>_icon.png": menus, sidebar and search.
    QString iconAsset() const;
    // "assets/images/<stem>.png" for a conversion; the other tools show their icon on cards.
    QString pictureAsset() const;
    // "assets/icons/pdf_<stem>_icon.png": the title icon of an editor or local tool's landing page.
    QString heroIconAsset() const;
    // "assets/images/<art>.png": beside the page's how-it-works steps.
    QString howItWorksAsset() const;
};

// The one table of the tools and the lists read from it. The
// named lists of `Content`, the search entries, the route list and the tap
// actions are all views of this table.
namespace ToolCatalogue {

// Every tool in menu order: group by group, and within a group as its menu lists it.
std::span<const ToolRow> tools();
// The tool with exactly this id (letter case counts), or null.
const ToolRow *find(const QString &id);

// "Convert To PDF", "Convert From PDF", "Others Convert", "Edit & Organize".
QString groupLabel(ToolGroup group);
constexpr ToolGroup conversionGroups[] = {ToolGroup::ConvertToPdf, ToolGroup::ConvertFromPdf, ToolGroup::OthersConvert};
constexpr ToolGroup allGroups[] = {ToolGroup::ConvertToPdf, ToolGroup::ConvertFromPdf, ToolGroup::OthersConvert,
                                   ToolGroup::EditSign};

// The tools of one group as its menu lists them, or as its cards and search
// entries do (the editing tools: crop before sign).
QList<const ToolRow *> inMenuOrder(ToolGroup group);
QList<const ToolRow *> inCardOrder(ToolGroup group);

} // namespace ToolCatalogue
