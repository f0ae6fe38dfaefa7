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

// The resolution a page is sized from: the stated one when it lies in the
// trusted range, else none (the layout's screen size).
QSizeF trusted(QSizeF stated, double fewest)
{
    constexpr double most = 1200;
    const bool inRange =
        stated.width() >= fewest && stated.height() >= fewest && stated.width() <= most && stated.height() <= most;
    return inRange ? stated : QSizeF();
}

} // namespace

ConversionReply imageToPdf(const ConversionRequest &request, ConversionJob &job)
{
    // Only a scan's resolution changes the page a picture gets by default:
    // screenshots (96, or 144 from a high-density screen) and the 72 many
    // cameras state keep the size a screen shows them at.
    return picturesToPdf(request, job, 150);
}

ConversionReply picturesToPdf(const ConversionRequest &request, ConversionJob &job, double fewestDotsPerInch)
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
            const PageLayout::Placement placed =
                layout.place(input.size, trusted(input.dotsPerInch, fewestDotsPerInch));
            if (inputs[i].size() == 1 && !input.needsTransform
                && writer.addEncodedPage(file.bytes, placed.page, placed.image))
                continue;
            const QImage image = decodeImage(file, job.maxPixels(), int(p));
            const QSizeF stated = input.dotsPerInch.isEmpty() ? statedDotsPerInch(image) : input.dotsPerInch;
            const PageLayout::Placement upright = layout.place(image.size(), trusted(stated, fewestDotsPerInch));
            writer.addImagePage(image, upright.page, upright.image);
        }
    }
    return ConversionReply::file(writer.finish(), "application/pdf", request.files.front(), QStringLiteral("pdf"));
}
