#include "server/operations/operations.h"

#include "server/content_sniffer.h"
#include "server/image_input.h"
#include "server/image_pdf_writer.h"

namespace {

// Pages take the picture's size at 96 pixels per inch, as a screen shows it.
constexpr double pointsPerPixel = 72.0 / 96.0;

} // namespace

ConversionReply imageToPdf(const ConversionRequest &request, ConversionJob &job)
{
    // Every header is checked before anything is decoded, so a bad picture
    // late in the list costs no work. JPEG and PNG data go in as they are
    // stored; a picture stored rotated (the PDF cannot turn it), or one in
    // another format, is decoded upright, one page at a time, so that only
    // one is ever held in memory.
    std::vector<ImageInput> inputs;
    inputs.reserve(request.files.size());
    for (const UploadedFile &file : request.files)
        inputs.push_back(inspectImage(file, job.maxPixels()));

    ImagePdfWriter writer;
    for (size_t i = 0; i < request.files.size(); ++i) {
        job.checkCancelled();
        const UploadedFile &file = request.files[i];
        if (!inputs[i].needsTransform && writer.addEncodedPage(file.bytes, QSizeF(inputs[i].size) * pointsPerPixel))
            continue;
        const QImage image = decodeImage(file, job.maxPixels());
        writer.addImagePage(image, QSizeF(image.size()) * pointsPerPixel);
    }
    return ConversionReply::file(writer.finish(), "application/pdf", request.files.front(), QStringLiteral("pdf"));
}
