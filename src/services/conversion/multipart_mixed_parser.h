#pragma once

#include "models/conversion/conversion_image_part.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// Splits a multipart/mixed reply body into its parts, in body order.
//
// Deliberately tolerant and small: delimiters are found by a plain forward byte
// search (a delimiter inside image data is taken as a delimiter), the line break
// after a delimiter may be CR LF or LF, all trailing CR/LF bytes of a part are
// dropped (so content ending in them comes back shorter), and a segment without
// a CR LF CR LF header/content separator is skipped. A part without a
// content-disposition file name is "page.png"; without a content type,
// "application/octet-stream".
//
// Throws std::runtime_error when the media type is not multipart/mixed
// ("Expected multipart/mixed, got <contentType>") or the boundary is missing or
// empty ("multipart/mixed response missing boundary").
//
// The parts' bytes are ranges of `bytes`, shared rather than copied; the parts
// keep the body alive.
QList<ConversionImagePart> parseMultipartMixed(const QByteArray &bytes, const QString &contentType);

namespace multipart_mixed {

// The boundary parameter of a content type, unquoted; none when absent.
std::optional<QString> extractBoundary(const QString &contentType);

// First position >= start where `pattern` occurs in `haystack`, or -1.
qsizetype indexOf(QByteArrayView haystack, QByteArrayView pattern, qsizetype start);

} // namespace multipart_mixed
