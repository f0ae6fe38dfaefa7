#pragma once

#include <functional>

class PdfEditorActions;
class QAbstractButton;
class QAction;
class QWidget;

// Makes `button` one face of `action`: a click triggers the action, and the
// button is enabled and tooltipped as the action is, now and on every change.
// `showChecked` shows the action's checked state, for buttons that highlight
// rather than check themselves.
void bindButtonToAction(QAbstractButton *button, QAction *action, std::function<void(bool)> showChecked = {});

// The editor actions of the screen `widget` lies in (the EditPage above it),
// for views built deep inside it; nullptr outside an editor screen.
PdfEditorActions *editActionsFor(const QWidget *widget);
