/*
 * Turns left-button mouse events into tap, double-tap and drag signals, and draws the selection
 * frame. m_press is set from press to release, and m_dragging tells whether the pointer has moved
 * far enough to count as a drag, which decides what the release reports.
 */
#include "pages/edit_page/overlays/annotation_item_view.h"

#include "pages/edit_page/edit_page_painting.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

AnnotationItemView::AnnotationItemView(QWidget *parent) : QWidget(parent)
{
    updateCursor();
}

void AnnotationItemView::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    updateCursor();
    update();
}

void AnnotationItemView::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void AnnotationItemView::updateCursor()
{
    if (m_active)
        setCursor(Qt::SizeAllCursor);
    else
        unsetCursor();
}

void AnnotationItemView::paintSelectionFrame(QPainter &painter) const
{
    if (!m_selected || !m_active)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(EditPagePainting::brandRed), 1.5));
    painter.setBrush(Qt::NoBrush);
    // The inset is half the pen width, so the whole stroke stays inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 2, 2);
    painter.restore();
}

void AnnotationItemView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_passPresses) {
        // An ignored press propagates to the parent widget.
        event->ignore();
        return;
    }
    // Global coordinates stay valid if the widget itself moves during the drag.
    m_press = event->globalPosition();
    m_dragging = false;
    event->accept();
}

void AnnotationItemView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_press || !m_active) {
        event->ignore();
        return;
    }
    const QPointF at = event->globalPosition();
    if (!m_dragging) {
        if ((at - *m_press).manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragging = true;
        // Reports the original press position, so the distance covered before the threshold is not
        // lost.
        emit dragStarted(*m_press);
    }
    emit dragMoved(at);
}

void AnnotationItemView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_press) {
        event->ignore();
        return;
    }
    const bool dragged = m_dragging;
    // Cleared before the signals, so a connected slot finds the gesture already finished.
    m_press.reset();
    m_dragging = false;
    if (dragged)
        emit dragEnded();
    else if (m_active)
        emit tapped();
}

void AnnotationItemView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The second press of a double tap: no drag follows from it.
    m_press.reset();
    // The release that follows finds no press and is ignored, so it emits no further tap.
    m_dragging = false;
    emit doubleTapped();
}
