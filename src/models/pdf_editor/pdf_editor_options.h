#pragma once

#include <QString>

// How finely the pages that must become pictures are saved (a page with a
// colour filter, every page when flattening, a page whose structure cannot be
// read). Pages kept as they are do not depend on it. The editor starts with low.
enum class PdfEditorExportQuality { low, medium, high };

// JPEG quality of those pictures: 72, 88 or 95.
int jpegQuality(PdfEditorExportQuality quality);
// Their resolution in pixels per inch: 100, 150 or 300.
int pictureResolution(PdfEditorExportQuality quality);

// What a saved page is made of. `keepContent`: the source page itself (text,
// vectors, links kept), a picture only where a filter needs one. `flatten`:
// every page a picture, so nothing on it can be copied or changed.
enum class PdfEditorPageOutput { keepContent, flatten };

// Size class of a placed text. The editor starts with medium.
enum class PdfEditorTextFontSize { small, medium, large };

// Font size as a fraction of the page box height: 0.022, 0.032 or 0.045.
double fontSizeFraction(PdfEditorTextFontSize size);
// "Small", "Medium", "Large".
QString label(PdfEditorTextFontSize size);

// The tool the editor opens in when a PDF is handed over.
enum class PdfEditorToolMode { edit, crop, rotate, sign };
