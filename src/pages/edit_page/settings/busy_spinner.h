#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// A small turning arc showing that something runs. It turns only while shown.
class BusySpinner : public QWidget
{
    Q_OBJECT
public:
    BusySpinner(int diameter, QColor color, QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(m_diameter, m_diameter); }
    bool isTurning() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    QColor m_color;
    int m_angle = 0;
    QTimer m_timer;
};
