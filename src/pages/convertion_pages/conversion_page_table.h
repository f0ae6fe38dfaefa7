#pragma once

#include "components/how_it_works_convert_section.h"
#include "services/operations/conversion_tool_type.h"
#include "services/operations/pickable_file_type.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Whether a page may run its conversion. `whenServiceAccepts`: only when the
// service lists the first extension of the page's family (for text, "txt")
// among what the tool's operation takes; the page asks when a file is offered.
enum class ConversionAvailability { available, unavailable, whenServiceAccepts };

// Everything one conversion page shows and does; the pages differ
// only in these values.
struct ConversionPageRow {
    QString pageName;   // "WordToPdf"
    QString routeName;  // "word-to-pdf"
    QString toolId;     // "word_to_pdf"
    QString titleWords; // "DOC To PDF"; the hero says "DOC To PDF Converter"
    QString iconAsset;
    QString subtitle;
    QString selectLabel;
    PickableFileType fileType;
    std::optional<QStringList> allowedExtensions;
    ConversionToolType toolType;
    ConversionAvailability availability;
    QString downloadLabel;
    QString howItWorksImage;
    QList<HowItWorksStep> steps;

    QString title() const { return titleWords + QStringLiteral(" Converter"); }
    bool isAvailable() const { return availability == ConversionAvailability::available; }
};

// The conversion pages, in route-table order.
const QList<ConversionPageRow> &conversionPageRows();
// The row of a route name; null for a route that is not a conversion page.
const ConversionPageRow *conversionPageRowForRoute(const QString &routeName);
