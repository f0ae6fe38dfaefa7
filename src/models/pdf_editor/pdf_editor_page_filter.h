#pragma once

#include <QList>

#include <array>
#include <optional>

// A 4 × 5 colour matrix, row by row (R′, G′, B′, A′), channel values 0 … 255:
// R′ = m0·R + m1·G + m2·B + m3·A + m4, and so on; the fifth column is an
// offset in 0 … 255 units.
using PdfEditorColorMatrix = std::array<double, 20>;

// Colour filter of a page, in card order.
enum class PdfEditorPageFilter {
    none,
    grayscale,
    blackAndWhite,
    sepia,
    invert,
    warm,
    addictiveBlue,
    addictiveRed,
    aden,
    amaro,
    ashby,
    brannan,
    brooklyn,
    clarendon,
    crema,
    dogpatch,
};

// All sixteen filters in card order.
const QList<PdfEditorPageFilter> &allPdfEditorPageFilters();

// The filter's matrix; none for `none`. The screen and the export both use
// these numbers, so an exported page looks like the page on screen.
std::optional<PdfEditorColorMatrix> colorFilter(PdfEditorPageFilter filter);
