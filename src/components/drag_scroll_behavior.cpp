/*
 * Turns on mouse dragging for a scroll area through QScroller and marks the area with a dynamic
 * property, which isApplied() reads back.
 */
#include "components/drag_scroll_behavior.h"

#include <QAbstractScrollArea>
#include <QScroller>
#include <QScrollerProperties>

namespace {
constexpr const char *appliedProperty = "dragScrollBehavior";
}

void DragScrollBehavior::apply(QAbstractScrollArea *area)
{
    QWidget *viewport = area->viewport();
    // The gesture belongs to the viewport, which receives the mouse events; the scroller must be
    // fetched for that same widget.
    QScroller::grabGesture(viewport, QScroller::LeftMouseButtonGesture);
    QScroller *scroller = QScroller::scroller(viewport);
    QScrollerProperties props = scroller->scrollerProperties();
    // No rubber-band past the ends: the strip should stop where its cards stop.
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, QScrollerProperties::OvershootAlwaysOff);
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, QScrollerProperties::OvershootAlwaysOff);
    scroller->setScrollerProperties(props);
    area->setProperty(appliedProperty, true);
}

bool DragScrollBehavior::isApplied(const QAbstractScrollArea *area)
{
    return area->property(appliedProperty).toBool();
}
