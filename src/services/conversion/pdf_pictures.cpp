/*
 * Turns the bytes of a PDF into one download holding the pictures found in it. extractPdfPictures
 * hands the bytes and the file name to picturesOf through runInBackground; picturesOf extracts the
 * pictures and lets pdfPicturesDownload name and pack them. A PDF that cannot be read and one
 * without pictures to save both end as a ConversionException with status 422, which carries
 * localEndpoint where an endpoint is expected.
 */
#include "services/conversion/pdf_pictures.h"

#include "core/background_work.h"
#include "models/conversion/conversion_exception.h"
#include "services/conversion/conversion_runner.h"
#include "services/conversion/image_archive.h"
#include "services/pdf/pdf_image_extract.h"
#include "services/pdf/pdf_structure.h"

#include <QFileInfo>

namespace {

const QString localEndpoint = QStringLiteral("local:pdf-pictures");

ConversionDownloadData picturesOf(QByteArray pdf, QString sourceName)
{
    PdfImageExtraction extraction;
    try {
        extraction = extractPdfImages(pdf);
    } catch (const PdfStructureError &e) {
        throw ConversionException(422,
                                  e.needsPassword() ? QStringLiteral("This PDF is protected by a password.")
                                                    : QStringLiteral("The PDF could not be read."),
                                  localEndpoint);
    }
    return pdfPicturesDownload(extraction, sourceName);
}

} // namespace

ConversionDownloadData pdfPicturesDownload(const PdfImageExtraction &extraction, const QString &sourceName)
{
    // The skipped count matters only here: once a single picture can be saved, the skipped ones go
    // unmentioned.
    if (extraction.images.isEmpty()) {
        throw ConversionException(422,
                                  extraction.skipped > 0
                                      ? QStringLiteral("This PDF's pictures are in a format that cannot be saved "
                                                       "as they are. Try pages as PNG instead.")
                                      : QStringLiteral("This PDF contains no pictures."),
                                  localEndpoint);
    }
    const QString archive = ConversionRunner::archiveNameFor(sourceName, QStringLiteral("images"));
    // Relies on the archive name ending in "s.zip": dropping those five characters makes
    // "report-images.zip" into "report-image".
    const QString stem = archive.chopped(QStringLiteral("s.zip").size()); // "report-image"
    if (extraction.images.size() == 1) {
        const ExtractedPdfImage &only = extraction.images.constFirst();
        return {only.bytes, stem + u'.' + only.extension, QString()};
    }
    QList<ImageArchiveEntry> entries;
    // Numbering starts at 1 and follows the list's order, so the first picture, if a jpg, becomes
    // "image-1.jpg".
    for (qsizetype i = 0; i < extraction.images.size(); ++i) {
        const ExtractedPdfImage &image = extraction.images[i];
        entries.append({QStringLiteral("image-%1.%2").arg(i + 1).arg(image.extension), image.bytes});
    }
    return {zipImageEntries(entries), archive, QString()};
}

QCoro::Task<ConversionDownloadData> extractPdfPictures(PickedFile file)
{
    // A file without bytes goes on as an empty array, which leaves the verdict to the extraction.
    const QByteArray bytes = file.bytes.value_or(QByteArray());
    const QFuture<ConversionDownloadData> work = runInBackground(&picturesOf, bytes, file.name);
    const ConversionDownloadData result = co_await work;
    co_return result;
}
