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
    // Every page of a multi-page TIFF is a page.
    std::vector<std::vector<ImageInput>> inputs;
    inputs.reserve(request.files.size());
    for (const UploadedFile &file : request.files)
        inputs.push_back(inspectImagePages(file, job.maxPixels()));

    ImagePdfWriter writer;
    for (size_t i = 0; i < request.files.size(); ++i) {
        const UploadedFile &file = request.files[i];
        for (size_t p = 0; p < inputs[i].size(); ++p) {
            job.checkCancelled();
            const ImageInput &input = inputs[i][p];
            const PageLayout::Placement placed = layout.place(input.size);
            if (inputs[i].size() == 1 && !input.needsTransform
                && writer.addEncodedPage(file.bytes, placed.page, placed.image))
                continue;
            const QImage image = decodeImage(file, job.maxPixels(), int(p));
            const PageLayout::Placement upright = layout.place(image.size());
            writer.addImagePage(image, upright.page, upright.image);
        }
    }
    return ConversionReply::file(writer.finish(), "application/pdf", request.files.front(), QStringLiteral("pdf"));
}
