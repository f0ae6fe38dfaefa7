#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One picture a PDF contains, as a file of its own.
struct ExtractedPdfImage {
    QString extension; // "jpg" or "png"
    QByteArray bytes;
    bool operator==(const ExtractedPdfImage &) const = default;
};

struct PdfImageExtraction {
    QList<ExtractedPdfImage> images; // page order, each picture once
    int skipped = 0;                 // pictures in encodings this cannot write out
};

// The pictures of every page (form XObjects included), each stream once even
// when several pages use it. A JPEG stream is written out byte for byte as
// the file it is, never re-encoded; other pictures in gray, RGB, CMYK or an
// indexed palette (1 to 16 bits) are decoded and written losslessly as PNG.
// JPEG 2000, JBIG2 and fax pictures are counted in `skipped`. Stencil masks
// (shapes painted in one colour) are no pictures and are left out.
// Throws PdfStructureError when the PDF cannot be opened (see
// PdfStructureDocument::open). Runs on any thread; the document is its own.
PdfImageExtraction extractPdfImages(const QByteArray &pdf, const QString &password = {});
