#pragma once

#include <QPoint>

class QMenu;
class QWidget;

// The pop-up menu of the add-page buttons: "Add Document" (the PDF picker,
// pages appended) and "Add Blank Page", running the actions of the editor
// screen `anchor` lies in. Shown with its top-left corner at `globalTopLeft`;
// it deletes itself when closed, and dismissing it does nothing. None
// outside an editor screen.
QMenu *showEditAddPageMenu(QWidget *anchor, QPoint globalTopLeft);
