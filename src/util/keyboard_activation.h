#pragma once

class QAbstractButton;
class QWidget;

// Makes Enter and Return press a focused button, as Space already does: the
// shell's buttons are not dialog buttons, so Qt gives them only Space. Also
// records how the button got its focus, for `showsFocusRing`.
void activateOnEnter(QAbstractButton *button);

// Records how `widget` gets its focus, for `showsFocusRing`.
void trackFocusReason(QWidget *widget);

// Whether `widget` should draw its focus ring now: it has the focus and the
// keyboard (or a command) put it there, not the pointer nor the window
// handing its first widget the focus when it was activated.
bool showsFocusRing(const QWidget *widget);
