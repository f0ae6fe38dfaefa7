#pragma once

// Pictures in a PDF brought down to a resolution and re-encoded as JPEG, for
// the lossy compression levels.

#include "services/pdf/pdf_tools.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <QSize>

#include <map>

class QPDF;

namespace pdftools {

struct ImageTarget {
    double ppi = 150; // pictures drawn sharper than this are brought down to it
    int jpegQuality = 80;
};

// How sharply each picture is drawn: the lowest pixels per inch of any of its
// placements (the place it is shown largest decides), found by following the
// pages' drawing operations into nested forms. A picture drawn only where the
// drawing cannot be followed (a pattern, a damaged stream) is judged as if it
// filled the page.
std::map<QPDFObjGen, double> imageResolutions(QPDF &qpdf);

// A picture's /Width and /Height, or an empty size when they are missing or
// too large to decode safely.
QSize imagePixelSize(QPDFObjectHandle dict);

// Downsamples and re-encodes the pictures above the target; returns how many
// were replaced. Pictures that cannot be decoded, that carry colour-key masks,
// palettes, CMYK or unusual sample depths are left as they are, and a new
// encoding replaces the old only when it is smaller. Soft masks follow their
// picture's new size and stay lossless.
int recompressImages(QPDF &qpdf, const ImageTarget &target, const PdfToolProgress &progress);

} // namespace pdftools
