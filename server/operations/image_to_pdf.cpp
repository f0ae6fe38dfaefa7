#include "server/operations/operations.h"

#include "server/content_sniffer.h"
#include "server/image_input.h"
#include "services/pdf_editor/pdf_writer.h"

namespace {

// Pages take the picture's size at 96 pixels per inch, as a screen shows it.
constexpr double pointsPerPixel = 72.0 / 96.0;

PdfImage pdfImageFor(const UploadedFile &file, const ImageInput &input, int page, ConversionJob &job)
{
    // A JPEG goes into the PDF byte for byte, unless it is stored rotated:
    // the writer cannot turn it, so it is decoded upright and kept lossless.
    if (sniffContent(file.bytes) == ContentKind::jpeg && !input.needsTransform) {
        PdfImage image = PdfImage::fromEncoded(file.bytes);
        if (!image.isNull() && image.isPassThroughJpeg())
            return image;
    }
    PdfImage image = PdfImage::fromImage(decodeImage(file, job.maxPixels(), page));
    if (image.isNull())
        throw HttpError(422, QStringLiteral("%1 could not be decoded.").arg(describeUpload(file)));
    return image;
}

} // namespace

ConversionReply imageToPdf(const ConversionRequest &request, ConversionJob &job)
{
    // Every header is checked before anything is decoded, so a bad picture
    // late in the list costs no work; then the pictures are decoded one page
    // at a time, so only one is ever held in memory. Every page of a
    // multi-page TIFF is a page.
    std::vector<std::vector<ImageInput>> inputs;
    inputs.reserve(request.files.size());
    for (const UploadedFile &file : request.files)
        inputs.push_back(inspectImagePages(file, job.maxPixels()));

    PdfWriter writer;
    for (size_t i = 0; i < request.files.size(); ++i) {
        for (size_t p = 0; p < inputs[i].size(); ++p) {
            job.checkCancelled();
            const PdfImage image = pdfImageFor(request.files[i], inputs[i][p], int(p), job);
            const QSizeF page = QSizeF(image.pixelSize()) * pointsPerPixel;
            writer.addPage(page);
            writer.drawImage(image, QRectF(QPointF(0, 0), page));
        }
    }
    return ConversionReply::file(writer.finish(), "application/pdf", request.files.front(), QStringLiteral("pdf"));
}
