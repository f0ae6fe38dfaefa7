#pragma once

#include <QList>
#include <QString>

// The highlighted toolbar tool. `move` means no tool panel is open; every
// other tool but `addPage` has a panel, and at most one panel is open.
enum class EditToolbarTool { move, addPage, rotate, crop, filter, size, text, sign };

// One row per tool with a panel, in toolbar order: what the toolbar's tool
// row, the tool actions and the panel switch are built from. Adding a tool is
// adding its row here, its commands to the controller and its panel (and any
// overlay) to the views.
struct PdfEditorToolRow {
    EditToolbarTool tool;
    QString key;    // object names and the panel's name ("crop")
    QString label;  // the button's and the action's text ("Crop")
    QString symbol; // the button's icon symbol
};

const QList<PdfEditorToolRow> &pdfEditorToolRows();

// The row of `tool`; nullptr for `move` and `addPage`.
const PdfEditorToolRow *pdfEditorToolRow(EditToolbarTool tool);
