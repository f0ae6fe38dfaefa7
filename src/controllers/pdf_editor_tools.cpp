/*
 * Builds the tool table on first use and searches it row by row. The search returns a pointer into
 * that static table, so callers must not delete it.
 */
#include "controllers/pdf_editor_tools.h"

const QList<PdfEditorToolRow> &pdfEditorToolRows()
{
    static const QList<PdfEditorToolRow> rows{
        {EditToolbarTool::rotate, QStringLiteral("rotate"), QStringLiteral("Rotate"), QStringLiteral("rotate_right")},
        {EditToolbarTool::crop, QStringLiteral("crop"), QStringLiteral("Crop"), QStringLiteral("crop")},
        {EditToolbarTool::filter, QStringLiteral("filter"), QStringLiteral("Filter"), QStringLiteral("filter")},
        {EditToolbarTool::size, QStringLiteral("size"), QStringLiteral("Size"), QStringLiteral("aspect_ratio")},
        {EditToolbarTool::text, QStringLiteral("text"), QStringLiteral("Text"), QStringLiteral("title")},
        {EditToolbarTool::sign, QStringLiteral("sign"), QStringLiteral("Sign"), QStringLiteral("draw")},
    };
    return rows;
}

const PdfEditorToolRow *pdfEditorToolRow(EditToolbarTool tool)
{
    // Matches on the stored tool instead of indexing by enum value: `rotate` is 2 in the enum but
    // sits in row 0.
    for (const PdfEditorToolRow &row : pdfEditorToolRows()) {
        if (row.tool == tool)
            return &row;
    }
    return nullptr;
}
