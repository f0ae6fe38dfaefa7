#pragma once

#include "server/conversion_job.h"

#include <QImage>
#include <QSize>
#include <QSizeF>

// An uploaded picture checked before anything is decoded: its type comes from
// its bytes, its pixel count from its header, so a small file that would
// inflate into gigabytes is refused with 413 up front.
struct ImageInput {
    QSize size;          // as displayed (orientation applied)
    bool needsTransform; // stored rotated or mirrored (EXIF orientation)
    // The resolution a JPEG (JFIF or Exif) or PNG (pHYs) header states, in
    // dots per inch as displayed; empty when none is stated or the format's
    // resolution is only known once decoded (see statedDotsPerInch).
    QSizeF dotsPerInch;
};

// The resolution a decoded picture carries, rounded to whole dots per inch
// (a resolution stored per metre comes back a hair off the one set).
QSizeF statedDotsPerInch(const QImage &image);

// The resolution stated in a JPEG's or PNG's header bytes, read without
// decoding; empty when there is none (or only an aspect ratio).
QSizeF headerDotsPerInch(const QByteArray &bytes);

// Throws 415 for bytes that are not a picture, 422 for a picture whose header
// cannot be read, 413 over `maxPixels`. Only the first page of a multi-page
// picture (TIFF) is looked at.
ImageInput inspectImage(const UploadedFile &file, qint64 maxPixels);

// Every page of the picture (one for all but multi-page TIFFs), each checked
// as inspectImage checks the first.
std::vector<ImageInput> inspectImagePages(const UploadedFile &file, qint64 maxPixels);

// Decodes page `page` with orientation applied; throws like inspectImage, and
// 422 when the pixels cannot be decoded.
QImage decodeImage(const UploadedFile &file, qint64 maxPixels, int page = 0);

// The most pixels any one uploaded picture decodes into, read from the
// headers alone: what a job that decodes its pictures one at a time holds at
// most (the largest page of a multi-page picture). Files that are no picture, or that are over `maxPixels` (refused
// before decoding), count nothing.
qint64 largestPicturePixels(const std::vector<UploadedFile> &files, qint64 maxPixels);
