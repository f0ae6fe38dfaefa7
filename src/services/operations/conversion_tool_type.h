#pragma once

#include <QString>

// The fifteen conversions the service offers, in the order the pages list them.
enum class ConversionToolType {
    docxToPdf,
    excelToPdf,
    powerpointToPdf,
    imageToPdf,
    pdfToWord,
    pdfToExcel,
    pdfToPowerpoint,
    pdfToText,
    imageToWord,
    imageToExcel,
    imageToPowerpoint,
    imageToText,
    documentToPng,
    documentToJpg,
    ocrPdf,
};
