/*
 * Maps each page size choice to its chip text, its sheet and its width ÷ height. The sheet for
 * layout and the ratio both start from pageFormat() and both swap sides on odd quarter turns, so
 * they must stay in step.
 */
#include "models/pdf_editor/pdf_editor_page_size.h"

namespace {
bool isOdd(int quarterTurns)
{
    // In C++ -1 % 2 is -1, so a comparison with 1 would miss negative odd turns.
    return quarterTurns % 2 != 0; // also for negative turns
}
} // namespace

const QList<PdfEditorPageSize> &allPdfEditorPageSizes()
{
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
        return std::nullopt;
    case PdfEditorPageSize::a4:
        // The constants carry margins, which are dropped here so the content can use the whole
        // sheet.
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

std::optional<PdfEditorPageFormat> layoutPageFormat(PdfEditorPageSize size, int quarterTurns)
{
    auto format = pageFormat(size);
    // Only odd turns swap the sides; after two turns the sheet is upright again.
    if (format && isOdd(quarterTurns))
        format = format->landscape();
    return format;
}

std::optional<double> layoutAspectRatio(PdfEditorPageSize size, int quarterTurns)
{
    const auto format = pageFormat(size);
    if (!format)
        return std::nullopt;
    // A4 gives about 0.707 upright and about 1.414 after one turn.
    return isOdd(quarterTurns) ? format->height / format->width : format->width / format->height;
}
