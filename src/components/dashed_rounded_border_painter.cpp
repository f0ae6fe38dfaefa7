/*
 * Describes a rounded rectangle as eight segments laid end to end and cuts dashes out of it by
 * distance travelled. dashes() steps along the outline by dash plus gap, splits a dash where it
 * crosses into the next segment, and joins the pieces so that the dash bends around the corner.
 * paint() strokes the resulting path.
 */
#include "components/dashed_rounded_border_painter.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// One piece of the outline: a straight edge, or a quarter circle turning clockwise on screen.
struct Segment {
    bool arc = false;
    QPointF from, to;     // straight edge
    QPointF center;       // arc
    qreal startAngle = 0; // arc, radians, screen coordinates (y down), clockwise positive
    qreal length = 0;
};

std::array<Segment, 8> outlineSegments(QSizeF size, qreal radius)
{
    const qreal w = size.width(), h = size.height();
    // A radius above half the shorter side is reduced: 30 on a 100 by 40 size becomes 20, which
    // leaves the left and right edges with length 0.
    const qreal r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    const qreal quarter = std::numbers::pi / 2 * r;
    auto line = [](QPointF a, QPointF b) {
        return Segment{false, a, b, {}, 0, std::hypot(b.x() - a.x(), b.y() - a.y())};
    };
    // With y pointing down, angle 0 is right, half pi is down, pi is left and 1.5 pi is up.
    auto arc = [&](QPointF c, qreal start) { return Segment{true, {}, {}, c, start, quarter}; };
    const qreal pi = std::numbers::pi;
    // Same start and direction as a rounded-rectangle path: up the left edge's top end, then clockwise.
    return {arc({r, r}, pi),        line({r, 0}, {w - r, 0}), arc({w - r, r}, 1.5 * pi), line({w, r}, {w, h - r}),
            arc({w - r, h - r}, 0), line({w - r, h}, {r, h}), arc({r, h - r}, 0.5 * pi), line({0, h - r}, {0, r})};
}

// Maps a distance within the segment to a point. `radius` must be the clamped one the segments
// were built with; the guards avoid dividing by zero on empty edges and square corners.
QPointF pointOn(const Segment &segment, qreal radius, qreal at)
{
    if (!segment.arc) {
        const qreal t = segment.length > 0 ? at / segment.length : 0;
        return segment.from + (segment.to - segment.from) * t;
    }
    const qreal angle = segment.startAngle + (radius > 0 ? at / radius : 0);
    return segment.center + QPointF(std::cos(angle), std::sin(angle)) * radius;
}

// Appends the part [from, to] of one segment (distances within it) to the path.
void appendPiece(QPainterPath &path, const Segment &segment, qreal radius, qreal from, qreal to, bool startNew)
{
    const QPointF start = pointOn(segment, radius, from);
    if (startNew)
        path.moveTo(start);
    else
        path.lineTo(start);
    if (!segment.arc || radius <= 0) {
        path.lineTo(pointOn(segment, radius, to));
        return;
    }
    // QPainterPath angles are degrees, counter-clockwise on screen.
    const qreal startDeg = -(segment.startAngle + from / radius) * 180 / std::numbers::pi;
    // A whole first corner, from angle pi, starts at -180 degrees and sweeps -90, which is
    // clockwise.
    const qreal sweepDeg = -((to - from) / radius) * 180 / std::numbers::pi;
    path.arcTo(QRectF(segment.center - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)), startDeg, sweepDeg);
}

} // namespace

qreal DashedRoundedBorderPainter::outlineLength(QSizeF size, qreal radius)
{
    qreal total = 0;
    for (const Segment &segment : outlineSegments(size, radius))
        total += segment.length;
    return total;
}

QPainterPath DashedRoundedBorderPainter::dashes(QSizeF size) const
{
    QPainterPath path;
    // A dash length of 0 with no gap would make the period 0, and the loop below would not end.
    if (size.isEmpty() || dashLength <= 0)
        return path;
    const auto segments = outlineSegments(size, radius);
    // Must match the clamp in outlineSegments(), or the arcs would miss the ends of the straight
    // edges.
    const qreal r = std::clamp(radius, 0.0, std::min(size.width(), size.height()) / 2);
    const qreal total = outlineLength(size, radius);
    const qreal period = dashLength + std::max<qreal>(0, gapLength);

    // Dash 6 and gap 4 cover 0 to 6, 10 to 16 and so on. On an outline 245.7 long the last dash
    // starts at 240 and is cut at the end.
    for (qreal d = 0; d < total; d += period) {
        const qreal end = std::min(d + dashLength, total);
        bool startNew = true;
        qreal segmentStart = 0;
        for (const Segment &segment : segments) {
            const qreal segmentEnd = segmentStart + segment.length;
            // The overlap of dash and segment. If the first corner is 31.4 long, a dash from 30 to
            // 36 takes its last 1.4 and then the first 4.6 of the top edge.
            const qreal from = std::max(d, segmentStart);
            const qreal to = std::min(end, segmentEnd);
            if (to > from) {
                appendPiece(path, segment, r, from - segmentStart, to - segmentStart, startNew);
                startNew = false;
            }
            segmentStart = segmentEnd;
            if (segmentStart >= end)
                break;
        }
    }
    return path;
}

// The stroke is centred on the outline, so half its width falls outside `size`. Flat caps keep
// dashes at their set length; square or round ones would eat into the gaps.
void DashedRoundedBorderPainter::paint(QPainter &painter, QSizeF size) const
{
    if (strokeWidth <= 0 || !color.isValid())
        return;
    QPen pen(color, strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(dashes(size));
    painter.restore();
}
