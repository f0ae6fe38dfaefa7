#pragma once

#include "pages/global_section/tappable.h"

class QVariantAnimation;

// The round arrow of the carousels: a 44 px circle with a white 20 px arrow,
// brand red with a red glow while enabled, grey and inert while disabled; the
// colour change animates over 200 ms. The widget keeps a margin around the
// circle for the glow, so place it by circleRect().
class CircleArrow : public Tappable
{
    Q_OBJECT
public:
    static constexpr int diameter = 44;
    static constexpr int margin = 12;

    enum class Direction { back, forward };
    explicit CircleArrow(Direction direction, QWidget *parent = nullptr);

    Direction direction() const { return m_direction; }
    // The circle inside the widget.
    QRect circleRect() const { return QRect(margin, margin, diameter, diameter); }
    // Moves the widget so that its circle's top-left corner is at `topLeft`.
    void placeCircle(QPoint topLeft) { move(topLeft - QPoint(margin, margin)); }

    QSize sizeHint() const override { return QSize(diameter + 2 * margin, diameter + 2 * margin); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Direction m_direction;
    qreal m_enabledness = 1; // 0 grey … 1 red
    QVariantAnimation *m_animation;
};
