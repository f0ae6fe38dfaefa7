#pragma once

#include <QByteArray>

// A signature ready to be placed: PNG bytes and the picture's height ÷ width.
struct PdfEditorSignatureImage {
    QByteArray bytes;
    double aspectRatio = 1.0;

    friend bool operator==(const PdfEditorSignatureImage &, const PdfEditorSignatureImage &) = default;
};
