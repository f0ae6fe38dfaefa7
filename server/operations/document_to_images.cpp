/*
 * Renders the pages of a document as PNG or JPEG and answers with one multipart body, a part for
 * each page in page order. Anything but a PDF goes through the office first, so rendering has a
 * single path. Page sizes are computed and checked against the limits up front, and the same sizes
 * are then used to reserve memory and render page by page.
 */
#include "server/operations/operations.h"

#include "server/content_sniffer.h"
#include "server/multipart_mixed_writer.h"
#include "server/office/office_input.h"
#include "server/pdf_input.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

// 150 dpi: an A4 page of 595 x 842 points comes to about 1240 x 1754 pixels.
constexpr double pixelsPerPoint = 150.0 / 72.0;
constexpr int jpegQuality = 90;
// How many times the job's limit for one picture all pages together may reach: with a limit of 40
// megapixels, the pages may add up to 800.
constexpr qint64 maxDocumentPixelsFactor = 20;

// The writer's name for a format and the file extension differ for JPEG ("jpeg", "jpg"). encode()
// compares writerFormat with "jpeg", so the two must be changed together.
struct ImageFormat {
    QByteArray writerFormat;
    QString extension;
    QByteArray contentType;
};

// Runs before the document is opened, so a wrong value costs no conversion. Case and outer spaces
// are ignored: " JPEG " is taken as JPEG.
ImageFormat requestedFormat(const ConversionRequest &request)
{
    const QString value =
        request.queryValue(QStringLiteral("output_format"), QStringLiteral("png")).trimmed().toLower();
    if (value == QLatin1String("png"))
        return {"png", QStringLiteral("png"), "image/png"};
    if (value == QLatin1String("jpg") || value == QLatin1String("jpeg"))
        return {"jpeg", QStringLiteral("jpg"), "image/jpeg"};
    throw HttpError(400, QStringLiteral("output_format must be \"png\" or \"jpg\"."));
}

// The document to render: a PDF as it is, any other document (Word, RTF,
// text) once the office has turned it into a PDF.
PdfRasterDocumentPtr renderableDocument(const UploadedFile &file, ConversionJob &job)
{
    // The bytes decide, not the file name, so a PDF named "a.docx" is still opened as a PDF.
    if (sniffContent(file.bytes) == ContentKind::pdf)
        return openRasterPdf(file);
    // Called only for its check, the result being unused: an unsuitable upload is refused before
    // the office is started. Errors other than 415 pass on unchanged.
    try {
        officeInputFor(file, OfficeFamily::text);
    } catch (const HttpError &error) {
        // Either kind would have done: the client is told both.
        if (error.status() == 415)
            throw HttpError(415, QStringLiteral("%1 is not a PDF or Word document (PDF, DOC, DOCX, ODT, RTF or TXT).")
                                     .arg(describeUpload(file)));
        throw;
    }
    return openRasterPdf(UploadedFile{file.fileName, officeDocumentToPdf(file, OfficeFamily::text, job)});
}

// Quality is set for JPEG alone, since for PNG Qt would read it as a compression level. A failed
// write is a 500, because the page itself had been rendered by then.
QByteArray encode(const QImage &image, const ImageFormat &format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format.writerFormat);
    if (format.writerFormat == "jpeg")
        writer.setQuality(jpegQuality);
    if (!writer.write(image))
        throw HttpError(500, QStringLiteral("A page image could not be encoded."));
    return bytes;
}

} // namespace

ConversionReply documentToImages(const ConversionRequest &request, ConversionJob &job)
{
    const ImageFormat format = requestedFormat(request);
    const UploadedFile &file = request.files.front();
    const PdfRasterDocumentPtr document = renderableDocument(file, job);
    if (document->pageCount() == 0)
        throw HttpError(422, QStringLiteral("%1 has no pages.").arg(describeUpload(file)));

    // Every page is measured before any is rendered: one oversized page
    // refuses the whole document before memory is spent on the others.
    std::vector<QSize> sizes;
    // Areas are summed in 64 bits: a single page of 50000 x 50000 pixels is already 2.5 billion,
    // more than a 32-bit int holds.
    qint64 total = 0;
    for (int page = 0; page < document->pageCount(); ++page) {
        const QSize size = pdfRenderPixelSize(document->pageSize(page), pixelsPerPoint);
        if (qint64(size.width()) * size.height() > job.maxPixels())
            throw HttpError(
                413, QStringLiteral("Page %1 would be %2 x %3 pixels at 150 dpi, more than the limit of %4 megapixels.")
                         .arg(page + 1)
                         .arg(size.width())
                         .arg(size.height())
                         .arg(double(job.maxPixels()) / 1e6));
        sizes.push_back(size);
        total += qint64(size.width()) * size.height();
    }
    // The whole reply is held in memory: a document of thousands of pages is
    // refused rather than rendered into gigabytes.
    if (total > job.maxPixels() * maxDocumentPixelsFactor)
        throw HttpError(413, QStringLiteral("%1 has too many pages to render at once (%2).")
                                 .arg(describeUpload(file))
                                 .arg(document->pageCount()));

    MultipartMixedWriter body;
    for (int page = 0; page < document->pageCount(); ++page) {
        job.checkCancelled();
        const QSize size = sizes[size_t(page)];
        // Held to the end of the loop body, so it covers encoding the page as well as rendering
        // it.
        const PixelReservation pixels = job.reservePixels(qint64(size.width()) * size.height());
        QImage image;
        // A rasterizer error leaves the image null, so it ends in the same 422 below as a page
        // that rendered to nothing.
        try {
            image = document->renderPage(page, size, Qt::white).result();
        } catch (const PdfRasterizerError &) {
        }
        if (image.isNull())
            throw HttpError(422, QStringLiteral("Page %1 of %2 could not be rendered.")
                                     .arg(page + 1)
                                     .arg(describeUpload(file).toLower()));
        body.addPart(encode(image, format), format.contentType,
                     QStringLiteral("page-%1.%2").arg(page + 1).arg(format.extension));
    }
    document->close();

    ConversionReply reply;
    reply.body = body.finish();
    reply.contentType = body.contentType();
    return reply;
}
