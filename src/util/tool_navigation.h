#pragma once

#include <QString>

#include <functional>

class QWidget;

// The action of a tool entry: goes to the tool's route by name, replacing the
// current location, with no extra value. For an id the catalogue does not have
// (ids compare exactly, letter case included) the action does nothing. The
// context is where the tap came from; it may be null.
std::function<void()> toolOnTapForId(QWidget *context, const QString &id);

// One navigation per tool. The four editing tools lead to their landing pages,
// not straight into the editor.
void onImgToPdf(QWidget *context);
void onWordToPdf(QWidget *context);
void onExcelToPdf(QWidget *context);
void onJpgToPdf(QWidget *context);
void onPngToPdf(QWidget *context);
void onTextToPdf(QWidget *context);
void onPptToPdf(QWidget *context);
void onPdfToImg(QWidget *context);
void onPdfToWord(QWidget *context);
void onPdfToExcel(QWidget *context);
void onPdfToJpg(QWidget *context);
void onPdfToPng(QWidget *context);
void onPdfToText(QWidget *context);
void onPdfToPpt(QWidget *context);
void onWordToJpg(QWidget *context);
void onWordToPng(QWidget *context);
void onImgToWord(QWidget *context);
void onImgToPpt(QWidget *context);
void onImgToExcel(QWidget *context);
void onImgToText(QWidget *context);
void onEditPdf(QWidget *context);
void onSignPdf(QWidget *context);
void onCropPdf(QWidget *context);
void onRotatePdf(QWidget *context);
