#pragma once

#include <QPoint>

class PdfEditorController;
class QMenu;
class QWidget;

// The pop-up menu of the add-page buttons: "Add Document" (the PDF picker,
// pages appended) and "Add Blank Page". Shown with its top-left corner at
// `globalTopLeft`; it deletes itself when closed, and dismissing it does nothing.
QMenu *showEditAddPageMenu(PdfEditorController *editor, QWidget *anchor, QPoint globalTopLeft);
