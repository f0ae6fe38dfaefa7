/*
 * Turns pointer drags into a crop rectangle and shows it while it changes. A press picks a handle
 * or the body and starts m_drag, each move stores its result in m_liveCrop, and endDrag clears
 * both and reports the crop. Everything shown or hit-tested goes through selection(), which maps
 * the live crop, or else the committed one, into the page box. The box must therefore be set
 * before anything can be drawn or dragged.
 */
#include "pages/edit_page/overlays/edit_crop_overlay.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

Qt::CursorShape cursorOf(CropHandle handle)
{
    switch (handle) {
    case CropHandle::topLeft:
    case CropHandle::bottomRight:
        return Qt::SizeFDiagCursor;
    case CropHandle::topRight:
    case CropHandle::bottomLeft:
        return Qt::SizeBDiagCursor;
    case CropHandle::top:
    case CropHandle::bottom:
        return Qt::SizeVerCursor;
    case CropHandle::left:
    case CropHandle::right:
        return Qt::SizeHorCursor;
    }
    return Qt::ArrowCursor;
}

} // namespace

EditCropOverlay::EditCropOverlay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("editCropOverlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, moves would arrive only with a button held, and the cursor could not
    // change while hovering.
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Crop area"));
}

void EditCropOverlay::setImageRect(const QRectF &box)
{
    if (box == m_box)
        return;
    m_box = box;
    repaintIfChanged();
}

void EditCropOverlay::setCrop(const PdfEditorCropRect &crop)
{
    // A new crop from the screen while dragging changes nothing; otherwise
    // the rectangle shown follows it.
    if (m_drag.isActive() || crop == m_crop)
        return;
    m_crop = crop;
    m_liveCrop.reset();
    repaintIfChanged();
}

// During a drag this reports the live rectangle, and the drag itself goes on.
void EditCropOverlay::commitCrop()
{
    const PdfEditorCropRect crop = effectiveCrop();
    if (!isFullPageCrop(crop))
        emit cropChanged(crop);
}

// Compares what would be drawn now with what was last drawn or scheduled, so a new box or crop
// giving the same picture costs no repaint.
void EditCropOverlay::repaintIfChanged()
{
    const CropOverlayPainter next{QSizeF(size()), m_box, selection()};
    if (next == m_painted)
        return;
    m_painted = next;
    update();
}

void EditCropOverlay::paintEvent(QPaintEvent *)
{
    if (m_box.isEmpty())
        return;
    QPainter painter(this);
    // Built afresh, because a repaint can also come from outside repaintIfChanged, for instance
    // after a resize.
    m_painted = CropOverlayPainter{QSizeF(size()), m_box, selection()};
    m_painted.paint(painter);
}

void EditCropOverlay::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_box.isEmpty()) {
        event->ignore();
        return;
    }
    const QPointF at = event->position();
    const PdfEditorCropRect start = effectiveCrop();
    // Handles are tried before the body, so a press on a corner resizes even where the handle
    // overlaps the inside of the selection.
    if (const std::optional<CropHandle> handle = hitCropHandle(selection(), at))
        m_drag = CropDrag::onHandle(start, *handle, at);
    else
        m_drag = CropDrag::onBody(m_box, start, at);
    // A press that starts no drag is handed on to the parent widget.
    if (!m_drag.isActive())
        event->ignore();
}

void EditCropOverlay::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (!m_drag.isActive()) {
        updateHoverCursor(at);
        return;
    }
    // Without a result the last live crop stays, and an unchanged one asks for no repaint.
    const std::optional<PdfEditorCropRect> next = m_drag.update(m_box, at);
    if (next && next != m_liveCrop) {
        m_liveCrop = next;
        repaintIfChanged();
    }
}

void EditCropOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_drag.isActive()) {
        event->ignore();
        return;
    }
    endDrag(true);
    updateHoverCursor(event->position());
}

bool EditCropOverlay::event(QEvent *event)
{
    // The pointer taken away mid-drag (a dialog, the window losing it): what
    // was dragged so far is kept, as when the drag ends.
    if (event->type() == QEvent::UngrabMouse && m_drag.isActive())
        endDrag(m_liveCrop.has_value());
    return QWidget::event(event);
}

void EditCropOverlay::endDrag(bool commit)
{
    // Taken before the reset below, after which effectiveCrop() would give the committed crop
    // instead of the dragged one.
    const PdfEditorCropRect crop = effectiveCrop();
    // Idle before reporting: the screen answers with the new crop at once,
    // and a dragging overlay would not take it.
    m_drag = CropDrag();
    m_liveCrop.reset();
    if (commit && !isFullPageCrop(crop))
        emit cropChanged(crop);
    // Comes last, so that it compares against a crop the host may have set while handling the
    // signal.
    repaintIfChanged();
}

void EditCropOverlay::updateHoverCursor(QPointF at)
{
    const QRectF selected = selection();
    // The order decides: a handle wins over the inside of the selection, and that over the rest of
    // the page. A full-page crop shows no move cursor, as it has no room to move.
    if (const std::optional<CropHandle> handle = hitCropHandle(selected, at))
        setCursor(cursorOf(*handle));
    else if (selected.contains(at) && !isFullPageCrop(effectiveCrop()))
        setCursor(Qt::SizeAllCursor);
    else if (m_box.contains(at))
        setCursor(Qt::CrossCursor);
    else
        unsetCursor();
}
