#pragma once

#include <QtGlobal>

class QPDF;

// Wraps the JPEG data of picture streams in a lossless Flate layer where that
// saves at least `minSaving` of their stored bytes (scans of clean paper pack
// by a tenth, noisy ones by a few hundredths of that; reading the layer costs
// next to nothing). A reader undoes the Flate layer and finds the JPEG byte for
// byte as it was, so no picture is re-encoded and none changes. Returns the
// bytes saved.
qint64 packJpegPictureStreams(QPDF &pdf, double minSaving = 0.001);
