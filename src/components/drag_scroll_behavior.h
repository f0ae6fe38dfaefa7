#pragma once

class QAbstractScrollArea;

// Lets every pointer kind drag a scroll area: touch, pen and trackpad already
// can; this adds the mouse, which desktop scroll areas ignore by default. Only
// views that ask for it get it (the horizontal card strips).
struct DragScrollBehavior {
    static void apply(QAbstractScrollArea *area);
    static bool isApplied(const QAbstractScrollArea *area);
};
