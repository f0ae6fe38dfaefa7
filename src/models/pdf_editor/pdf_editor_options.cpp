/*
 * Turns the export quality and text size choices into the numbers and labels that belong to them,
 * one switch per lookup.
 */
#include "models/pdf_editor/pdf_editor_options.h"

int jpegQuality(PdfEditorExportQuality quality)
{
    switch (quality) {
    case PdfEditorExportQuality::low:
        return 72;
    case PdfEditorExportQuality::medium:
        return 88;
    case PdfEditorExportQuality::high:
        return 95;
    }
    // Reached only by a value that is no enumerator, such as one cast from an integer; it gets the
    // number of low.
    return 72;
}

int pictureResolution(PdfEditorExportQuality quality)
{
    switch (quality) {
    case PdfEditorExportQuality::low:
        return 100;
    case PdfEditorExportQuality::medium:
        return 150;
    case PdfEditorExportQuality::high:
        return 300;
    }
    return 100;
}

double fontSizeFraction(PdfEditorTextFontSize size)
{
    switch (size) {
    case PdfEditorTextFontSize::small:
        return 0.022;
    case PdfEditorTextFontSize::medium:
        // On a page box 1000 units high this makes a 32 unit font.
        return 0.032;
    case PdfEditorTextFontSize::large:
        return 0.045;
    }
    return 0.032;
}

QString label(PdfEditorTextFontSize size)
{
    switch (size) {
    case PdfEditorTextFontSize::small:
        return QStringLiteral("Small");
    case PdfEditorTextFontSize::medium:
        return QStringLiteral("Medium");
    case PdfEditorTextFontSize::large:
        return QStringLiteral("Large");
    }
    // A value outside the enumeration gets a null string.
    return {};
}
