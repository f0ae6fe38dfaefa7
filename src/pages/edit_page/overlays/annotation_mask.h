#pragma once

#include <QList>
#include <QRegion>
#include <QWidget>

// An overlay that is not the open tool's lets presses through to the layers
// below it, except where its own texts or signatures lie: those keep taking
// them, so that a tap on a signature in the text tool adds no text under it.
template <typename View> void applyAnnotationMask(QWidget *overlay, bool whole, const QList<View *> &views)
{
    if (whole) {
        overlay->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        overlay->clearMask();
        return;
    }
    QRegion caught;
    for (const View *view : views)
        caught += view->geometry();
    // An empty mask would mean no mask at all: the whole overlay catching.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents, caught.isEmpty());
    if (caught.isEmpty())
        overlay->clearMask();
    else
        overlay->setMask(caught);
}
