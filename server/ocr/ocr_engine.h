#pragma once

#include "server/conversion_job.h"
#include "server/layout/text_layout.h"

#include <QImage>

// Text recognition with the system's OCR engine, one process per picture so
// that a picture that upsets it cannot harm the server.

// The installed language packs (script and orientation data left out).
QStringList installedOcrLanguages();

// What `languages` of recognizeText() stands for when the page's own text
// is to choose.
inline constexpr char automaticOcrLanguages[] = "auto";

// The script model that reads every Latin-script language, accents and all,
// for pages that mix them.
inline constexpr char latinScriptModel[] = "Latin";

// The packs for a "lang" query: "eng" or "eng+deu" (or "eng deu"), each of which must be
// installed; "auto" (or nothing) gives automaticOcrLanguages, or the only
// pack when just one is installed. Throws HttpError 400 for a pack that is
// not installed, 503 when none is.
QString ocrLanguages(const QString &requested);

// Recognises the text of `image`; boxes are in the image's pixels. An image
// without dots-per-metre is read as 300 dpi. With automaticOcrLanguages the
// page is read in English first; when its common words say another Latin
// language, or the reading is poor and the script detection names another
// script, it is read again in the packs of that language or script; when
// it is English with words that look like other Latin-script languages, it
// is read again with the Latin script model. The page's `ocrLanguages`
// names the packs used.
LayoutPage recognizeText(const QImage &image, const QString &languages, ConversionJob &job);

// The clockwise turn in degrees (0, 90, 180, 270) that makes the text of
// `image` upright; 0 when the detection is unsure.
int uprightRotation(const QImage &image, ConversionJob &job);

// Below this the orientation detection is not followed.
inline constexpr double minimumOrientationConfidence = 2.0;

// The language among the installed Latin-script packs whose common words
// `text` uses most; empty when none stands out.
QString latinLanguageOf(const QString &text);

// The installed packs for a script as the script detection names it
// ("Han", "Cyrillic"); empty when none is installed.
QString languagesOfScript(const QString &script);
