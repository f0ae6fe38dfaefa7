#pragma once

#include "components/sidebar_metrics.h"

#include <QList>
#include <QWidget>

class ConversionToolNavButton;

// The grid of the twenty conversion tools beside a conversion page's panel.
// Sizes follow the width it is offered (the window width when that width is
// unbounded, as inside a horizontally scrolling area). It is exactly as tall
// as its rows and never scrolls by itself: the page scrolls.
class ConversionToolsSidebar : public QWidget
{
    Q_OBJECT
public:
    ConversionToolsSidebar(QString currentToolId, int crossAxisCount, QWidget *parent = nullptr);
    ~ConversionToolsSidebar() override;

    const QString &currentToolId() const { return m_currentToolId; }
    int crossAxisCount() const { return m_crossAxisCount; }
    // The metrics the buttons are currently built with.
    SidebarMetrics metrics() const { return m_metrics; }
    // One per sidebar item, in item order.
    QList<ConversionToolNavButton *> buttons() const { return m_buttons; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool widthIsUnbounded() const;
    double metricsWidth(int offeredWidth) const;
    void rebuildButtons();
    void relayout();

    const QString m_currentToolId;
    const int m_crossAxisCount;
    SidebarMetrics m_metrics;
    QList<ConversionToolNavButton *> m_buttons;
};
