/*
 * Converts a text document, spreadsheet or presentation to PDF through the office; the handlers
 * differ only in the family they pass on.
 */
#include "server/operations/operations.h"

#include "server/office/office_input.h"

namespace {

// Reads the first upload only, and there must be one: front() on an empty list is undefined.
ConversionReply toPdf(const ConversionRequest &request, ConversionJob &job, OfficeFamily family)
{
    const UploadedFile &file = request.files.front();
    return ConversionReply::file(officeDocumentToPdf(file, family, job), "application/pdf", file,
                                 QStringLiteral("pdf"));
}

} // namespace

ConversionReply docxToPdf(const ConversionRequest &request, ConversionJob &job)
{
    return toPdf(request, job, OfficeFamily::text);
}

ConversionReply excelToPdf(const ConversionRequest &request, ConversionJob &job)
{
    return toPdf(request, job, OfficeFamily::spreadsheet);
}

ConversionReply powerpointToPdf(const ConversionRequest &request, ConversionJob &job)
{
    return toPdf(request, job, OfficeFamily::presentation);
}
