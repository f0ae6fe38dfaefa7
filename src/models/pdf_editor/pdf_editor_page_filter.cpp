/*
 * Supplies the colour matrix of each page filter and the list of filters in display order.
 * colorFilter picks a filter's numbers in a switch, and rows() completes them to the full 4 × 5
 * matrix. Nothing is applied to pixels here, and nothing limits the results to 0 … 255.
 */
#include "models/pdf_editor/pdf_editor_page_filter.h"

namespace {
// Alpha passes unchanged in every filter; only the colour rows differ.
constexpr PdfEditorColorMatrix rows(double r0, double g0, double b0, double o0, double r1, double g1, double b1,
                                    double o1, double r2, double g2, double b2, double o2)
{
    // The fourth column is 0 in the colour rows, so alpha never tints a colour, and the last row
    // is 0, 0, 0, 1, 0.
    return {r0, g0, b0, 0, o0, r1, g1, b1, 0, o1, r2, g2, b2, 0, o2, 0, 0, 0, 1, 0};
}
} // namespace

const QList<PdfEditorPageFilter> &allPdfEditorPageFilters()
{
    using F = PdfEditorPageFilter;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<F> filters{
        F::none,          F::grayscale,    F::blackAndWhite, F::sepia,    F::invert, F::warm,
        F::addictiveBlue, F::addictiveRed, F::aden,          F::amaro,    F::ashby,  F::brannan,
        F::brooklyn,      F::clarendon,    F::crema,         F::dogpatch,
    };
    return filters;
}

std::optional<PdfEditorColorMatrix> colorFilter(PdfEditorPageFilter filter)
{
    using F = PdfEditorPageFilter;
    switch (filter) {
    case F::none:
        // No matrix rather than an identity one, so a caller can tell that there is nothing to
        // apply.
        return std::nullopt;
    case F::grayscale:
        // The weights add up to 1, so white stays 255, and three equal rows make the result grey.
        return rows(0.2126, 0.7152, 0.0722, 0, 0.2126, 0.7152, 0.0722, 0, 0.2126, 0.7152, 0.0722, 0);
    // The weights add up to 2: grey 64 becomes 0, 128 stays 128 and 192 becomes 256.
    case F::blackAndWhite:
        // Luminance at twice the contrast about mid-grey (2·L − 128): paper
        // from light grey up turns white, ink from dark grey down turns black,
        // mid-grey stays, and no threshold breaks up smooth edges or photos.
        return rows(0.6, 1.18, 0.22, -128, 0.6, 1.18, 0.22, -128, 0.6, 1.18, 0.22, -128);
    case F::sepia:
        // White overshoots in red: 1.351 × 255 is about 344.5.
        return rows(0.393, 0.769, 0.189, 0, 0.349, 0.686, 0.168, 0, 0.272, 0.534, 0.131, 0);
    case F::invert:
        // Each channel becomes 255 less itself, so 200 turns into 55.
        return rows(-1, 0, 0, 255, 0, -1, 0, 255, 0, 0, -1, 255);
    case F::warm:
        return rows(1.1, 0.05, 0, 10, 0, 0.95, 0, 0, 0, 0, 0.85, 0);
    case F::addictiveBlue:
        return rows(0.75, 0.1, 0.05, 0, 0.05, 0.8, 0.1, 0, 0.05, 0.1, 1.3, 25);
    case F::addictiveRed:
        return rows(1.3, 0.1, 0.05, 25, 0.05, 0.75, 0.1, 0, 0.05, 0.1, 0.8, 0);
    case F::aden:
        return rows(0.88, 0.12, 0.05, 18, 0.05, 0.85, 0.05, 8, 0.05, 0.05, 0.78, 12);
    case F::amaro:
        return rows(1.12, 0.08, 0.04, 16, 0.04, 1.06, 0.04, 12, 0.04, 0.04, 0.96, 8);
    case F::ashby:
        return rows(1.0, 0.15, 0.05, 12, 0.05, 0.9, 0.05, 12, 0, 0.05, 0.78, 6);
    case F::brannan:
        return rows(0.9, 0.18, 0.08, 8, 0.08, 0.88, 0.08, 12, 0.04, 0.08, 0.72, 0);
    case F::brooklyn:
        return rows(0.95, 0.08, 0.04, 12, 0.04, 0.95, 0.04, 18, 0.04, 0.08, 0.92, 24);
    case F::clarendon:
        // Negative weights take a little of the other channels away, which drives colours apart,
        // while the sums above 1 brighten greys.
        return rows(1.25, -0.08, -0.04, 0, -0.04, 1.18, -0.04, 0, -0.04, -0.08, 1.3, 0);
    case F::crema:
        return rows(1.0, 0.1, 0.05, 18, 0.05, 0.95, 0.05, 12, 0, 0.05, 0.82, 8);
    case F::dogpatch:
        return rows(1.18, 0, -0.04, -8, -0.04, 1.12, -0.04, -8, -0.04, 0, 1.18, -8);
    }
    return std::nullopt;
}
