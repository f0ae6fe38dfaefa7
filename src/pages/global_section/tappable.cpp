/*
 * Adds hover and keyboard-focus state to QAbstractButton for controls that paint themselves. Event
 * handlers update the two flags and ask for a repaint; a subclass reads them in its paintEvent and
 * calls paintFocusRing itself.
 */
#include "pages/global_section/tappable.h"

#include <QKeyEvent>
#include <QPainter>

Tappable::Tappable(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // Buttons default to a fixed height from their size hint; these take what their layout gives.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// The 2 px pen is centred 2 px outside `rect`, so it covers 1 to 3 px beyond it; the subclass has
// to leave that margin inside its widget.
void Tappable::paintFocusRing(QPainter &painter, const QRectF &rect, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x1F, 0x6F, 0xEB), 2));
    painter.drawRoundedRect(rect.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
    painter.restore();
}

void Tappable::keyPressEvent(QKeyEvent *event)
{
    // animateClick shows the pressed state briefly before clicked is emitted. Other keys go to the
    // base class, which handles Space.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void Tappable::focusInEvent(QFocusEvent *event)
{
    // Other reasons, such as a mouse press or the window becoming active again, leave the ring
    // off.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
                      || event->reason() == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
    update();
}

void Tappable::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
    update();
}

void Tappable::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void Tappable::leaveEvent(QEvent *event)
{
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void Tappable::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setHovered(false);
    QAbstractButton::changeEvent(event);
}

void Tappable::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    // Stored before the signal, so slots that call isHovered() see the new state.
    m_hovered = hovered;
    emit hoveredChanged(hovered);
    update();
}
