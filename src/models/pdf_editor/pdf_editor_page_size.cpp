/*
 * Lists the page sizes on offer and gives each its label and its format. The layout functions
 * build on pageFormat: layoutPageFormat turns the format to suit the carried size, and
 * layoutAspectRatio divides the sides of that result. The original size has no format, and that
 * empty value passes through both of them.
 */
#include "models/pdf_editor/pdf_editor_page_size.h"

const QList<PdfEditorPageSize> &allPdfEditorPageSizes()
{
    // Created once, on the first call, so the reference handed out remains valid.
    static const QList<PdfEditorPageSize> sizes{
        PdfEditorPageSize::original, PdfEditorPageSize::a4,     PdfEditorPageSize::a3,
        PdfEditorPageSize::a5,       PdfEditorPageSize::letter, PdfEditorPageSize::legal,
    };
    return sizes;
}

QString label(PdfEditorPageSize size)
{
    switch (size) {
    case PdfEditorPageSize::original:
        return QStringLiteral("Original");
    case PdfEditorPageSize::a4:
        return QStringLiteral("A4");
    case PdfEditorPageSize::a3:
        return QStringLiteral("A3");
    case PdfEditorPageSize::a5:
        return QStringLiteral("A5");
    case PdfEditorPageSize::letter:
        return QStringLiteral("Letter");
    case PdfEditorPageSize::legal:
        return QStringLiteral("Legal");
    }
    return {};
}

std::optional<PdfEditorPageFormat> pageFormat(PdfEditorPageSize size)
{
    switch (size) {
    case PdfEditorPageSize::original:
        // Empty because this choice names no fixed paper; callers have to test before using the
        // format.
        return std::nullopt;
    case PdfEditorPageSize::a4:
        return PdfEditorPageFormats::a4.zeroMargin();
    case PdfEditorPageSize::a3:
        return PdfEditorPageFormats::a3.zeroMargin();
    case PdfEditorPageSize::a5:
        return PdfEditorPageFormats::a5.zeroMargin();
    case PdfEditorPageSize::letter:
        return PdfEditorPageFormats::letter.zeroMargin();
    case PdfEditorPageSize::legal:
        return PdfEditorPageFormats::legal.zeroMargin();
    }
    return std::nullopt;
}

std::optional<PdfEditorPageFormat> layoutPageFormat(PdfEditorPageSize size, QSizeF carried)
{
    auto format = pageFormat(size);
    // The constants are all portrait.
    if (format && carried.width() > carried.height())
        format = format->landscape();
    return format;
}

std::optional<double> layoutAspectRatio(PdfEditorPageSize size, QSizeF carried)
{
    const auto format = layoutPageFormat(size, carried);
    // An empty optional must not be dereferenced, so the original size leaves here without a
    // ratio.
    if (!format)
        return std::nullopt;
    // Below 1 for a portrait format and above 1 for a landscape one.
    return format->width / format->height;
}
