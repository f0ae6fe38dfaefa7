/*
 * Turns uploaded bytes into an open PDF, either for rendering or for reading its text. Both
 * openers check the kind of content first and report a failed open as an HttpError, so a caller
 * gets a usable document or an exception.
 */
#include "server/pdf_input.h"

#include "server/content_sniffer.h"

#include <QBuffer>
#include <QPdfDocument>

namespace {

void requirePdf(const UploadedFile &file)
{
    if (sniffContent(file.bytes) != ContentKind::pdf)
        throw HttpError(415, QStringLiteral("%1 is not a PDF document.").arg(describeUpload(file)));
}

HttpError unreadable(const UploadedFile &file, const QString &reason)
{
    return HttpError(422, QStringLiteral("%1 could not be read: %2").arg(describeUpload(file), reason));
}

} // namespace

PdfRasterDocumentPtr openRasterPdf(const UploadedFile &file)
{
    requirePdf(file);
    try {
        // A PdfRasterizerError becomes a 422 with the rasterizer's own message; other exceptions
        // pass through unchanged.
        return defaultPdfRasterizer()->open(file.bytes).result();
    } catch (const PdfRasterizerError &error) {
        throw unreadable(file, error.message());
    }
}

std::unique_ptr<QPdfDocument> openTextPdf(const UploadedFile &file)
{
    requirePdf(file);
    auto document = std::make_unique<QPdfDocument>();
    // The document reads its device lazily, so the buffer is its child.
    auto *buffer = new QBuffer(document.get());
    // The bytes go in before the buffer is opened, because QBuffer refuses setData() while open.
    buffer->setData(file.bytes);
    buffer->open(QIODevice::ReadOnly);
    document->load(buffer);
    if (document->status() != QPdfDocument::Status::Ready || document->error() != QPdfDocument::Error::None) {
        // Separates a locked file from a damaged one, so that the user learns which it is.
        const bool locked = document->error() == QPdfDocument::Error::IncorrectPassword
                            || document->error() == QPdfDocument::Error::UnsupportedSecurityScheme;
        throw unreadable(file, locked ? QStringLiteral("The PDF file is password-protected.")
                                      : QStringLiteral("The file is not a readable PDF."));
    }
    return document;
}
