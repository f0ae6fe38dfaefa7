/*
 * Brings a crop inside the page, fixing the edges first because the room left for each side
 * depends on them.
 */
#include "models/pdf_editor/pdf_editor_crop_rect.h"

#include <algorithm>

PdfEditorCropRect PdfEditorCropRect::clamped() const
{
    const double left = std::clamp(m_left, 0.0, maximumEdge);
    const double top = std::clamp(m_top, 0.0, maximumEdge);
    // std::clamp needs its low bound not above its high one, which left at most 0.95 ensures; left
    // 0.9 and width 0.5 give about 0.1.
    double width = std::clamp(m_width, minimumSide, 1.0 - left);
    double height = std::clamp(m_height, minimumSide, 1.0 - top);
    // 1 - left may not add back up to exactly 1.
    if (left + width > 1.0)
        width = 1.0 - left;
    if (top + height > 1.0)
        height = 1.0 - top;
    return {left, top, width, height};
}

size_t qHash(const PdfEditorCropRect &rect, size_t seed) noexcept
{
    return qHashMulti(seed, rect.left(), rect.top(), rect.width(), rect.height());
}
