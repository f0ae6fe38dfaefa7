#pragma once

#include <QPointF>
#include <QWidget>

#include <optional>

// The gestures of one text or signature on a page: tap, double tap and drag,
// told as signals; what they mean is the overlay's business.
//
// Drag positions are global (screen) positions: they stay meaningful while
// the view itself moves under the pointer with every update, and only their
// difference counts. A press becomes a drag once it moved the platform's drag
// distance; a drag reports its start where the button went down.
//
// While the view is not active it only reports double taps; presses are
// swallowed (a text in sign mode must not let a tap fall through to the
// page), unless passPresses is set (the page column, which pans and scrolls
// under its pages).
class AnnotationItemView : public QWidget
{
    Q_OBJECT

public:
    explicit AnnotationItemView(QWidget *parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setPassPresses(bool pass) { m_passPresses = pass; }

signals:
    void tapped();
    void doubleTapped();
    void dragStarted(QPointF globalPress);
    void dragMoved(QPointF globalPosition);
    void dragEnded();

protected:
    // The selection frame: 1.5 px brand red with 2 px corners, when selected
    // in an active overlay.
    void paintSelectionFrame(class QPainter &painter) const;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void updateCursor();

    bool m_active = false;
    bool m_selected = false;
    bool m_passPresses = false;
    std::optional<QPointF> m_press;
    bool m_dragging = false;
};
