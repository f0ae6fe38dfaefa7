#pragma once

#include <QHashFunctions>
#include <QtGlobal>

// The visible part of a page, as fractions of the page after its rotation,
// measured from the left and top edges. Compared exactly: a page counts as
// cropped as soon as any value differs from full().
class PdfEditorCropRect
{
public:
    constexpr PdfEditorCropRect() = default;
    constexpr PdfEditorCropRect(double left, double top, double width, double height)
        : m_left(left), m_top(top), m_width(width), m_height(height)
    {}

    // (0, 0, 1, 1): the page is not cropped.
    static constexpr PdfEditorCropRect full() { return {}; }

    // Smallest crop side, as a fraction of the page side.
    static constexpr double minimumSide = 0.05;
    // Largest left or top edge, so that a minimum-size crop still fits.
    static constexpr double maximumEdge = 0.95;

    double left() const { return m_left; }
    double top() const { return m_top; }
    double width() const { return m_width; }
    double height() const { return m_height; }

    bool isFull() const { return *this == full(); }

    // At least 5 % of the page in each direction and never outside the page.
    PdfEditorCropRect clamped() const;

    friend bool operator==(const PdfEditorCropRect &, const PdfEditorCropRect &) = default;

private:
    double m_left = 0.0;
    double m_top = 0.0;
    double m_width = 1.0;
    double m_height = 1.0;
};

size_t qHash(const PdfEditorCropRect &rect, size_t seed = 0) noexcept;
