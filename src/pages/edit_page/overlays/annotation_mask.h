#pragma once

#include <QList>
#include <QRegion>
#include <QWidget>

// Which presses an overlay takes. An inert one (the hand tool is on: drags
// pan the page) takes none. The open tool's overlay takes all of its area.
// Any other lets presses through to the layers below it, except where its
// own texts or signatures lie: those keep taking them, so that a tap on a
// signature in the text tool adds no text under it.
template <typename View> void applyAnnotationMask(QWidget *overlay, bool inert, bool whole, const QList<View *> &views)
{
    if (inert) {
        overlay->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        overlay->clearMask();
        return;
    }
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
