#include "server/operations/operations.h"

#include "server/content_sniffer.h"
#include "server/image_input.h"
#include "server/image_pdf_writer.h"
#include "services/operations/page_layout.h"

#include <stdexcept>

namespace {

PageLayout layoutOf(const ConversionRequest &request)
{
    try {
        return PageLayout::fromQuery(request.query);
    } catch (const std::invalid_argument &e) {
        throw HttpError(422, QString::fromStdString(e.what()));
    }
}

} // namespace

ConversionReply imageToPdf(const ConversionRequest &request, ConversionJob &job)
{
    // Every header is checked before anything is decoded, so a bad picture
    // late in the list costs no work. JPEG and PNG data go in as they are
    // stored; a picture stored rotated (the PDF cannot turn it), or one in
    // another format, is decoded upright, one page at a time, so that only
    // one is ever held in memory.
    const PageLayout layout = layoutOf(request);
    std::vector<ImageInput> inputs;
    inputs.reserve(request.files.size());
    for (const UploadedFile &file : request.files)
        inputs.push_back(inspectImage(file, job.maxPixels()));

    ImagePdfWriter writer;
    for (size_t i = 0; i < request.files.size(); ++i) {
        job.checkCancelled();
        const UploadedFile &file = request.files[i];
        const PageLayout::Placement placed = layout.place(inputs[i].size);
        if (!inputs[i].needsTransform && writer.addEncodedPage(file.bytes, placed.page, placed.image))
            continue;
        const QImage image = decodeImage(file, job.maxPixels());
        const PageLayout::Placement upright = layout.place(image.size());
        writer.addImagePage(image, upright.page, upright.image);
    }
    return ConversionReply::file(writer.finish(), "application/pdf", request.files.front(), QStringLiteral("pdf"));
}
