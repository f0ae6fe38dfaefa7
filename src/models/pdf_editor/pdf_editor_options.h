#pragma once

#include <QString>

// JPEG quality of the page pictures written on export. The editor starts with low.
enum class PdfEditorExportQuality { low, medium, high };

// 72, 88 or 95.
int jpegQuality(PdfEditorExportQuality quality);

// Size class of a placed text. The editor starts with medium.
enum class PdfEditorTextFontSize { small, medium, large };

// Font size as a fraction of the page box height: 0.022, 0.032 or 0.045.
double fontSizeFraction(PdfEditorTextFontSize size);
// "Small", "Medium", "Large".
QString label(PdfEditorTextFontSize size);

// The tool the editor opens in when a PDF is handed over.
enum class PdfEditorToolMode { edit, crop, rotate, sign };
