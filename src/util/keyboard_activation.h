#pragma once

class QAbstractButton;

// Makes Enter and Return press a focused button, as Space already does: the
// shell's buttons are not dialog buttons, so Qt gives them only Space.
void activateOnEnter(QAbstractButton *button);
