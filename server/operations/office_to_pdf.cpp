#include "server/operations/operations.h"

#include "server/download_name.h"
#include "server/office/office_input.h"

namespace {

ConversionReply toPdf(const ConversionRequest &request, ConversionJob &job, OfficeFamily family)
{
    const UploadedFile &file = request.files.front();
    ConversionReply reply;
    reply.body = officeDocumentToPdf(file, family, job);
    reply.contentType = "application/pdf";
    reply.downloadName = downloadName(file.fileName, QStringLiteral("pdf"));
    return reply;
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
