#include "server/operation_registry.h"

#include "server/operations/operations.h"

const std::vector<Operation> &operations()
{
    static const std::vector<Operation> table = {
        {"/convert/docx-to-pdf", Intake::singleFile, docxToPdf},
        {"/convert/excel-to-pdf", Intake::singleFile, excelToPdf},
        {"/convert/powerpoint-to-pdf", Intake::singleFile, powerpointToPdf},
        {"/convert/image-to-pdf", Intake::files, imageToPdf},
        {"/convert/pdf-to-word", Intake::singleFile, pdfToWord},
        {"/convert/pdf-to-excel", Intake::singleFile, pdfToExcel},
        {"/convert/pdf-to-powerpoint", Intake::singleFile, pdfToPowerpoint},
        {"/convert/pdf-to-text", Intake::singleFile, pdfToText},
        {"/convert/image-to-word", Intake::files, imageToWord},
        {"/convert/image-to-excel", Intake::files, imageToExcel},
        {"/convert/image-to-powerpoint", Intake::files, imageToPowerpoint},
        {"/convert/image-to-text", Intake::singleFile, imageToText},
        {"/convert/document-to-images", Intake::singleFile, documentToImages},
    };
    return table;
}

const Operation *findOperation(std::string_view path)
{
    for (const Operation &operation : operations()) {
        if (operation.path == path)
            return &operation;
    }
    return nullptr;
}
