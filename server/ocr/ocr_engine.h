#pragma once

#include "server/conversion_job.h"
#include "server/layout/text_layout.h"

#include <QImage>

// Text recognition with the system's OCR engine, one process per picture so
// that a picture that upsets it cannot harm the server.

// The installed language packs (script and orientation data left out).
QStringList installedOcrLanguages();

// The packs for a "lang" query: "auto" (or nothing) means every installed
// pack; otherwise "eng" or "eng+deu", each of which must be installed.
// Throws HttpError 400 for a pack that is not installed, 503 when none is.
QString ocrLanguages(const QString &requested);

// Recognises the text of `image`; boxes are in the image's pixels. An image
// without dots-per-metre is read as 300 dpi.
LayoutPage recognizeText(const QImage &image, const QString &languages, ConversionJob &job);
