#pragma once

#include "models/conversion/picked_file.h"
#include "models/pdf_editor/pdf_editor_options.h"

class QWidget;

// Hands a picked PDF to the editor: keeps it as the pending session and
// replaces the current page with "/edit". A file without bytes shows
// "Could not read the PDF file. Please try again." and stays on the page.
void openPdfEditor(QWidget *context, const PickedFile &file, PdfEditorToolMode mode);
