#include "util/tool_navigation.h"

#include "data/content.h"
#include "router/app_router.h"

#include <QPointer>
#include <QWidget>

namespace {

void goToTool(const char *id)
{
    appRouter().goNamed(Content::routeNameForId(QLatin1String(id)));
}

using Navigation = void (*)(QWidget *);

struct ToolNavigation {
    const char *id;
    Navigation navigate;
};

// Looked up in this order; the first exact match wins.
constexpr ToolNavigation navigations[] = {
    {"img_to_pdf", onImgToPdf},     {"word_to_pdf", onWordToPdf}, {"excel_to_pdf", onExcelToPdf},
    {"jpg_to_pdf", onJpgToPdf},     {"png_to_pdf", onPngToPdf},   {"text_to_pdf", onTextToPdf},
    {"ppt_to_pdf", onPptToPdf},     {"pdf_to_img", onPdfToImg},   {"pdf_to_word", onPdfToWord},
    {"pdf_to_excel", onPdfToExcel}, {"pdf_to_jpg", onPdfToJpg},   {"pdf_to_png", onPdfToPng},
    {"pdf_to_text", onPdfToText},   {"pdf_to_ppt", onPdfToPpt},   {"word_to_jpg", onWordToJpg},
    {"word_to_png", onWordToPng},   {"img_to_word", onImgToWord}, {"img_to_ppt", onImgToPpt},
    {"img_to_excel", onImgToExcel}, {"img_to_text", onImgToText}, {"edit_pdf", onEditPdf},
    {"crop_pdf", onCropPdf},        {"sign_pdf", onSignPdf},      {"rotate_pdf", onRotatePdf},
};

} // namespace

std::function<void()> toolOnTapForId(QWidget *context, const QString &id)
{
    for (const ToolNavigation &entry : navigations) {
        if (id == QLatin1String(entry.id)) {
            // A guarded pointer: the action may outlive the widget that asked for it.
            return [context = QPointer<QWidget>(context), navigate = entry.navigate] { navigate(context); };
        }
    }
    return [] {};
}

#define PL_TOOL_NAVIGATION(function, id)                                                                               \
    void function(QWidget *context)                                                                                    \
    {                                                                                                                  \
        Q_UNUSED(context);                                                                                             \
        goToTool(id);                                                                                                  \
    }

PL_TOOL_NAVIGATION(onImgToPdf, "img_to_pdf")
PL_TOOL_NAVIGATION(onWordToPdf, "word_to_pdf")
PL_TOOL_NAVIGATION(onExcelToPdf, "excel_to_pdf")
PL_TOOL_NAVIGATION(onJpgToPdf, "jpg_to_pdf")
PL_TOOL_NAVIGATION(onPngToPdf, "png_to_pdf")
PL_TOOL_NAVIGATION(onTextToPdf, "text_to_pdf")
PL_TOOL_NAVIGATION(onPptToPdf, "ppt_to_pdf")
PL_TOOL_NAVIGATION(onPdfToImg, "pdf_to_img")
PL_TOOL_NAVIGATION(onPdfToWord, "pdf_to_word")
PL_TOOL_NAVIGATION(onPdfToExcel, "pdf_to_excel")
PL_TOOL_NAVIGATION(onPdfToJpg, "pdf_to_jpg")
PL_TOOL_NAVIGATION(onPdfToPng, "pdf_to_png")
PL_TOOL_NAVIGATION(onPdfToText, "pdf_to_text")
PL_TOOL_NAVIGATION(onPdfToPpt, "pdf_to_ppt")
PL_TOOL_NAVIGATION(onWordToJpg, "word_to_jpg")
PL_TOOL_NAVIGATION(onWordToPng, "word_to_png")
PL_TOOL_NAVIGATION(onImgToWord, "img_to_word")
PL_TOOL_NAVIGATION(onImgToPpt, "img_to_ppt")
PL_TOOL_NAVIGATION(onImgToExcel, "img_to_excel")
PL_TOOL_NAVIGATION(onImgToText, "img_to_text")
PL_TOOL_NAVIGATION(onEditPdf, "edit_pdf")
PL_TOOL_NAVIGATION(onSignPdf, "sign_pdf")
PL_TOOL_NAVIGATION(onCropPdf, "crop_pdf")
PL_TOOL_NAVIGATION(onRotatePdf, "rotate_pdf")

#undef PL_TOOL_NAVIGATION
