#pragma once

#include <QTimer>
#include <QWidget>

// The layer over the whole editor while it loads, appends, saves or prints:
// black at 40 % with a brand-red spinner in the middle. It takes every
// pointer event, so no other command can start underneath.
class EditBusyOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit EditBusyOverlay(QWidget *parent = nullptr);
    void setBusy(bool busy);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QTimer m_spin;
    int m_angle = 0;
};
