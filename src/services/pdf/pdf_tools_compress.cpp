#include "services/pdf/pdf_tools.h"
#include "services/pdf/pdf_tools_assembly.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

using namespace pdftools;

PdfCompressResult compressPdf(const PdfToolInput &input, PdfCompressLevel level, const PdfToolProgress &progress)
{
    Q_UNUSED(level);
    const PdfStructureDocumentPtr doc = openInput(input);
    PdfCompressResult result;
    result.originalSize = input.bytes.size();
    result.bytes = guarded([&] {
        reportProgress(progress, 0, 1);
        PdfWriteOptions options;
        options.objectStreams = true;
        options.recompressFlate = true;
        // A locked file stays locked: compressing is not a way around its password.
        options.keepEncryption = doc->wasEncrypted();
        return writePdfStructure(*doc, options);
    });
    reportProgress(progress, 1, 1);
    if (result.bytes.size() >= input.bytes.size()) {
        result.bytes = input.bytes;
        result.keptOriginal = true;
    }
    result.resultSize = result.bytes.size();
    return result;
}
