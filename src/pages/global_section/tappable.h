#pragma once

#include <QAbstractButton>

// A hand-drawn control that behaves like a button: hand cursor, a click on
// release, Space, Enter and Return from the keyboard, and a focus ring drawn
// by the subclass while it has keyboard focus (not after a mouse press).
class Tappable : public QAbstractButton
{
    Q_OBJECT
public:
    explicit Tappable(QWidget *parent = nullptr);

    bool isHovered() const { return m_hovered; }
    bool showsFocusRing() const { return hasFocus() && m_keyboardFocus; }

signals:
    void hoveredChanged(bool hovered);

protected:
    // The ring of keyboard focus around `rect`, outside it by two pixels.
    static void paintFocusRing(QPainter &painter, const QRectF &rect, qreal radius);

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setHovered(bool hovered);

    bool m_hovered = false;
    bool m_keyboardFocus = false;
};
