#pragma once

#include <QColor>
#include <QWidget>

// A rounded card drawn by hand, with an optional outline and an optional soft
// drop shadow. The shadow is painted inside `shadowMargin` transparent pixels
// around the card, so a floating card's geometry includes that margin.
class CardFrame : public QWidget
{
    Q_OBJECT
public:
    struct Style {
        QColor fill = Qt::white;
        QColor border = Qt::transparent;
        int radius = 12;
        int shadowMargin = 0; // 0: no shadow
    };

    explicit CardFrame(Style style, QWidget *parent = nullptr);

    const Style &style() const { return m_style; }
    // The card itself, inside the shadow margin.
    QRect cardRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
};
