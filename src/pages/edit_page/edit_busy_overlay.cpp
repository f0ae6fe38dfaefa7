/*
 * Dims the editor and turns a spinner while busy; setBusy() ties the timer to visibility, so
 * nothing ticks while idle.
 */
#include "pages/edit_page/edit_busy_overlay.h"

#include "pages/edit_page/edit_page_painting.h"

#include <QMouseEvent>
#include <QPainter>

EditBusyOverlay::EditBusyOverlay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("editBusyOverlay"));
    m_spin.setInterval(30);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        // 12 degrees every 30 ms make a full turn in 30 ticks, or 900 ms.
        m_angle = (m_angle + 12) % 360;
        update();
    });
    hide();
}

void EditBusyOverlay::setBusy(bool busy)
{
    setVisible(busy);
    if (busy) {
        // Siblings created later would otherwise lie above the overlay.
        raise();
        m_spin.start();
    } else {
        m_spin.stop();
    }
}

void EditBusyOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 102));
    EditPagePainting::paintSpinner(p, rect(), m_angle, 40);
}

void EditBusyOverlay::mousePressEvent(QMouseEvent *event)
{
    // An ignored event would travel on to the parent widget.
    event->accept();
}

void EditBusyOverlay::wheelEvent(QWheelEvent *event)
{
    event->accept();
}
