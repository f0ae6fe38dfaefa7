/*
 * Converts between a page as a viewer shows it (origin top left, y down, turned) and its user
 * space (y up, unturned). Cropping scales fractions to the shown size, maps that rectangle through
 * the turn and clamps the result to the page's box. The transforms expect a rotation already
 * brought to 0, 90, 180 or 270.
 */
#include "services/pdf/pdf_page_geometry.h"

#include <algorithm>
#include <cmath>

QSizeF PdfShownBox::shownSize() const
{
    const QSizeF size(x1 - x0, y1 - y0);
    return rotation % 180 != 0 ? size.transposed() : size;
}

QTransform PdfShownBox::shownToUser() const
{
    // QTransform(m11, m12, m21, m22, dx, dy): x' = m11·x + m21·y + dx, y' = m12·x + m22·y + dy.
    // The shown top-left corner is the user-space corner that the turn brings there.
    switch (rotation) {
    // Shown x runs up the page and shown y runs to the right: for a box of 600 by 800 at the
    // origin, shown (800, 600) lands on (600, 800).
    case 90:
        return QTransform(0, 1, 1, 0, x0, y0);
    case 180:
        return QTransform(-1, 0, 0, 1, x1, y0);
    case 270:
        return QTransform(0, -1, -1, 0, x1, y1);
    default:
        return QTransform(1, 0, 0, -1, x0, y1);
    }
}

int normalizedPdfRotation(long long degrees)
{
    if (degrees % 90 != 0)
        return 0;
    // The remainder of a negative number is negative in C++, hence the added turn: -90 becomes
    // 270, and 450 becomes 90.
    return int(((degrees % 360) + 360) % 360);
}

QRectF mappedBounds(const QTransform &m, const QRectF &rect)
{
    // A turn or flip changes which corner is leftmost or topmost, so all four are mapped and
    // compared.
    const QPointF corners[] = {m.map(rect.topLeft()), m.map(rect.topRight()), m.map(rect.bottomLeft()),
                               m.map(rect.bottomRight())};
    double left = corners[0].x(), right = left, top = corners[0].y(), bottom = top;
    for (const QPointF &p : corners) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

PdfShownBox croppedShownBox(const PdfShownBox &box, const QRectF &cropFractions)
{
    const QSizeF shown = box.shownSize();
    const QRectF shownCrop(cropFractions.x() * shown.width(), cropFractions.y() * shown.height(),
                           cropFractions.width() * shown.width(), cropFractions.height() * shown.height());
    const QRectF user = mappedBounds(box.shownToUser(), shownCrop);
    PdfShownBox out = box;
    // top() is the smaller y here, which is the lower edge in user space. The upper half of an
    // unturned 600 by 800 page gives y0 = 400 and y1 = 800. A crop wholly outside the box leaves
    // the edges crossed, which isEmpty() reports.
    out.x0 = std::max(box.x0, user.left());
    out.x1 = std::min(box.x1, user.right());
    out.y0 = std::max(box.y0, user.top());
    out.y1 = std::min(box.y1, user.bottom());
    return out;
}
