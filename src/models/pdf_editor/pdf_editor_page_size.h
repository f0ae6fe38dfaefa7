#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

// A sheet in PDF points (1/72 inch) with its four margins.
struct PdfEditorPageFormat {
    double width = 0.0;
    double height = 0.0;
    double marginLeft = 0.0;
    double marginTop = 0.0;
    double marginRight = 0.0;
    double marginBottom = 0.0;

    PdfEditorPageFormat zeroMargin() const { return {width, height, 0.0, 0.0, 0.0, 0.0}; }
    PdfEditorPageFormat landscape() const { return {height, width, marginTop, marginRight, marginBottom, marginLeft}; }

    friend bool operator==(const PdfEditorPageFormat &, const PdfEditorPageFormat &) = default;
};

// Output page size of a page, in chip order. `original` keeps the size of the
// page's own content.
enum class PdfEditorPageSize { original, a4, a3, a5, letter, legal };

namespace PdfEditorPageFormats {
// Sheets with their usual margins (2 cm for the ISO sizes, 1 inch otherwise).
// The margins never reach an exported page: see pageFormat().
inline constexpr PdfEditorPageFormat a4{595.275590551181,  841.8897637795275, 56.69291338582677,
                                        56.69291338582677, 56.69291338582677, 56.69291338582677};
inline constexpr PdfEditorPageFormat a3{841.8897637795275, 1190.551181102362, 56.69291338582677,
                                        56.69291338582677, 56.69291338582677, 56.69291338582677};
inline constexpr PdfEditorPageFormat a5{419.5275590551181, 595.275590551181,  56.69291338582677,
                                        56.69291338582677, 56.69291338582677, 56.69291338582677};
inline constexpr PdfEditorPageFormat letter{612.0, 792.0, 72.0, 72.0, 72.0, 72.0};
inline constexpr PdfEditorPageFormat legal{612.0, 1008.0, 72.0, 72.0, 72.0, 72.0};
} // namespace PdfEditorPageFormats

// All six sizes in chip order.
const QList<PdfEditorPageSize> &allPdfEditorPageSizes();

// The size chip's text: "Original", "A4", "A3", "A5", "Letter", "Legal".
QString label(PdfEditorPageSize size);

// The sheet of the size with zero margins; none for `original`.
std::optional<PdfEditorPageFormat> pageFormat(PdfEditorPageSize size);

// The sheet that carries `carried` (the page's content as it is saved:
// turned, then cropped, in points): pageFormat() in the orientation of what it
// carries, landscape for content wider than tall, portrait otherwise (a
// square too). Every view of a page and the export take their sheet from
// here, so a turned or a landscape page never sits in a sheet of the other
// orientation.
std::optional<PdfEditorPageFormat> layoutPageFormat(PdfEditorPageSize size, QSizeF carried);

// Width ÷ height of layoutPageFormat(); none for `original`.
std::optional<double> layoutAspectRatio(PdfEditorPageSize size, QSizeF carried);
