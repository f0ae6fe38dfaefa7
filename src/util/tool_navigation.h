#pragma once

#include <QString>

#include <algorithm>
#include <cstddef>
#include <functional>

class QWidget;

// The action of a tool entry: goes to the tool's route by name, replacing the
// current location, with no extra value. For an id the catalogue does not have
// (ids compare exactly, letter case included) the action does nothing. The
// context is where the tap came from; it may be null.
std::function<void()> toolOnTapForId(QWidget *context, const QString &id);

// A tool id spelled as a template argument.
template <std::size_t N> struct ToolIdText {
    char text[N];
    constexpr ToolIdText(const char (&id)[N]) { std::copy_n(id, N, text); }
};

// Runs the tap action of the tool `Id` at once.
template <ToolIdText Id> void navigateToTool(QWidget *context)
{
    toolOnTapForId(context, QLatin1String(Id.text))();
}

using ToolNavigation = void (*)(QWidget *context);

// One navigation per tool, by name. The four editing tools lead to their
// landing pages, not straight into the editor.
inline constexpr ToolNavigation onImgToPdf = navigateToTool<"img_to_pdf">;
inline constexpr ToolNavigation onWordToPdf = navigateToTool<"word_to_pdf">;
inline constexpr ToolNavigation onExcelToPdf = navigateToTool<"excel_to_pdf">;
inline constexpr ToolNavigation onJpgToPdf = navigateToTool<"jpg_to_pdf">;
inline constexpr ToolNavigation onPngToPdf = navigateToTool<"png_to_pdf">;
inline constexpr ToolNavigation onTextToPdf = navigateToTool<"text_to_pdf">;
inline constexpr ToolNavigation onPptToPdf = navigateToTool<"ppt_to_pdf">;
inline constexpr ToolNavigation onPdfToImg = navigateToTool<"pdf_to_img">;
inline constexpr ToolNavigation onPdfToWord = navigateToTool<"pdf_to_word">;
inline constexpr ToolNavigation onPdfToExcel = navigateToTool<"pdf_to_excel">;
inline constexpr ToolNavigation onPdfToJpg = navigateToTool<"pdf_to_jpg">;
inline constexpr ToolNavigation onPdfToPng = navigateToTool<"pdf_to_png">;
inline constexpr ToolNavigation onPdfToText = navigateToTool<"pdf_to_text">;
inline constexpr ToolNavigation onPdfToPpt = navigateToTool<"pdf_to_ppt">;
inline constexpr ToolNavigation onWordToJpg = navigateToTool<"word_to_jpg">;
inline constexpr ToolNavigation onWordToPng = navigateToTool<"word_to_png">;
inline constexpr ToolNavigation onImgToWord = navigateToTool<"img_to_word">;
inline constexpr ToolNavigation onImgToPpt = navigateToTool<"img_to_ppt">;
inline constexpr ToolNavigation onImgToExcel = navigateToTool<"img_to_excel">;
inline constexpr ToolNavigation onImgToText = navigateToTool<"img_to_text">;
inline constexpr ToolNavigation onEditPdf = navigateToTool<"edit_pdf">;
inline constexpr ToolNavigation onSignPdf = navigateToTool<"sign_pdf">;
inline constexpr ToolNavigation onCropPdf = navigateToTool<"crop_pdf">;
inline constexpr ToolNavigation onRotatePdf = navigateToTool<"rotate_pdf">;
