/*
 * Draws the whole crop tool in one pass from three values: view size, page box and selection. The
 * steps go from bottom to top, so the border and grid lie over the dimming and the handles over
 * the border. The painter's state is saved first and restored at the end.
 */
#include "pages/edit_page/overlays/crop_overlay_painter.h"

#include "models/pdf_editor/pdf_editor_overlay_geometry.h"
#include "pages/edit_page/edit_page_painting.h"

#include <QPainter>
#include <QPainterPath>

void CropOverlayPainter::paint(QPainter &painter) const
{
    const QColor red = QColor::fromRgba(EditPagePainting::brandRed);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // With the odd-even rule the selection, lying inside the view rectangle, is covered twice and
    // so stays unfilled.
    QPainterPath dim;
    dim.setFillRule(Qt::OddEvenFill);
    dim.addRect(QRectF(QPointF(), viewSize));
    dim.addRect(selection);
    painter.fillPath(dim, QColor::fromRgba(0x99000000));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(red, 2.0));
    painter.drawRect(selection);

    QColor grid = red;
    grid.setAlphaF(0.45f);
    painter.setPen(QPen(grid, 1.0));
    // A selection from x = 30 with width 90 gets its vertical lines at 60 and 90.
    for (int k = 1; k <= 2; ++k) {
        const double x = selection.left() + k * selection.width() / 3;
        const double y = selection.top() + k * selection.height() / 3;
        painter.drawLine(QPointF(x, selection.top()), QPointF(x, selection.bottom()));
        painter.drawLine(QPointF(selection.left(), y), QPointF(selection.right(), y));
    }

    painter.setPen(QPen(red, 1.5));
    painter.setBrush(Qt::white);
    const double half = cropHandleSize / 2;
    for (const CropHandle handle :
         {CropHandle::topLeft, CropHandle::top, CropHandle::topRight, CropHandle::right, CropHandle::bottomRight,
          CropHandle::bottom, CropHandle::bottomLeft, CropHandle::left}) {
        const QPointF p = cropHandlePoint(selection, handle);
        painter.drawRect(QRectF(p.x() - half, p.y() - half, cropHandleSize, cropHandleSize));
    }

    // The handles' white brush has to go first, or this rectangle would paint over the page.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xE5, 0xE5, 0xE5), 1.0));
    painter.drawRect(pageBox);
    painter.restore();
}
