#pragma once

#include "models/conversion/conversion_download_data.h"
#include "models/conversion/picked_file.h"

#include <qcoro/qcorotask.h>

struct PdfImageExtraction;

// What a PDF to image conversion gives the user.
enum class PdfImageOutput {
    pagesPng,
    pagesJpg,
    pictures, // the pictures the PDF contains, as they are, read on this computer
};

// The pictures of a PDF as one download: one picture as itself
// ("report-image.jpg"), several as "report-images.zip" with "image-1.jpg",
// "image-2.png", … in page order. Throws ConversionException (status 422)
// "This PDF contains no pictures." when there are none, and names the
// skipped ones when only such pictures were found.
ConversionDownloadData pdfPicturesDownload(const PdfImageExtraction &extraction, const QString &sourceName);

// Reads the pictures of `file` off the UI thread; nothing leaves the computer.
// Throws ConversionException with a message for the user when the PDF cannot
// be read or has no pictures.
QCoro::Task<ConversionDownloadData> extractPdfPictures(PickedFile file);
