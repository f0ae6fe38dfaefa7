#include "server/operations/operations.h"

#include "server/content_sniffer.h"
#include "server/image_input.h"
#include "services/conversion/page_layout.h"
#include "services/pdf_editor/pdf_writer.h"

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

PdfImage pdfImageFor(const UploadedFile &file, const ImageInput &input, ConversionJob &job)
{
    // A JPEG goes into the PDF byte for byte, unless it is stored rotated:
    // the writer cannot turn it, so it is decoded upright and kept lossless.
    if (sniffContent(file.bytes) == ContentKind::jpeg && !input.needsTransform) {
        PdfImage image = PdfImage::fromEncoded(file.bytes);
        if (!image.isNull() && image.isPassThroughJpeg())
            return image;
    }
    PdfImage image = PdfImage::fromImage(decodeImage(file, job.maxPixels()));
    if (image.isNull())
        throw HttpError(422, QStringLiteral("%1 could not be decoded.").arg(describeUpload(file)));
    return image;
}

} // namespace

ConversionReply imageToPdf(const ConversionRequest &request, ConversionJob &job)
{
    // Every header is checked before anything is decoded, so a bad picture
    // late in the list costs no work; then the pictures are decoded one page
    // at a time, so only one is ever held in memory.
    const PageLayout layout = layoutOf(request);
    std::vector<ImageInput> inputs;
    inputs.reserve(request.files.size());
    for (const UploadedFile &file : request.files)
        inputs.push_back(inspectImage(file, job.maxPixels()));

    PdfWriter writer;
    for (size_t i = 0; i < request.files.size(); ++i) {
        job.checkCancelled();
        const PdfImage image = pdfImageFor(request.files[i], inputs[i], job);
        const PageLayout::Placement placed = layout.place(image.pixelSize());
        writer.addPage(placed.page);
        writer.drawImage(image, placed.image);
    }
    return ConversionReply::file(writer.finish(), "application/pdf", request.files.front(), QStringLiteral("pdf"));
}
