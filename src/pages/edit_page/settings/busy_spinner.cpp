/*
 * Draws a three-quarter arc whose angle advances on a timer that the show and hide events start
 * and stop.
 */
#include "pages/edit_page/settings/busy_spinner.h"

#include <QPainter>

BusySpinner::BusySpinner(int diameter, QColor color, QWidget *parent)
    : QWidget(parent), m_diameter(diameter), m_color(color)
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Eight degrees a tick makes 45 ticks a turn, about 720 ms.
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

void BusySpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = std::max(2.0, m_diameter / 9.0);
    QPen pen(m_color, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The pen is centred on the arc, so half its width comes off each side to keep the stroke
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    // Qt counts angles anticlockwise in sixteenths of a degree.
    painter.drawArc(box, -m_angle * 16, 270 * 16);
}

void BusySpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void BusySpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}
