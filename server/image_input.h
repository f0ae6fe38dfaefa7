#pragma once

#include "server/conversion_job.h"

#include <QImage>
#include <QSize>

// An uploaded picture checked before anything is decoded: its type comes from
// its bytes, its pixel count from its header, so a small file that would
// inflate into gigabytes is refused with 413 up front.
struct ImageInput {
    QSize size;          // as displayed (orientation applied)
    bool needsTransform; // stored rotated or mirrored (EXIF orientation)
};

// Throws 415 for bytes that are not a picture, 422 for a picture whose header
// cannot be read, 413 over `maxPixels`.
ImageInput inspectImage(const UploadedFile &file, qint64 maxPixels);

// Decodes with orientation applied; throws like inspectImage, and 422 when the
// pixels cannot be decoded.
QImage decodeImage(const UploadedFile &file, qint64 maxPixels);
