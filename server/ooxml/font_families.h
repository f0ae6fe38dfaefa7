#pragma once

#include <QString>

// The family to name in an office document for text a PDF set in
// `pdfFamily` (subset tag and style already left out): the installed family
// of that name when there is one, else an installed family of its kind
// (serif, sans-serif, monospaced) when the name tells the kind, else the
// name itself, which the reader's office may have. Empty for empty.
QString documentFontFamily(const QString &pdfFamily);
