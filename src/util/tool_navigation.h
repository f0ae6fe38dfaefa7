#pragma once

#include <QString>

#include <functional>

class QWidget;

// The action of a tool entry: goes to the tool's route by name, replacing the
// current location, with no extra value. For an id the catalogue does not have
// (ids compare exactly, letter case included) the action does nothing. The
// context is where the tap came from; it may be null.
std::function<void()> toolOnTapForId(QWidget *context, const QString &id);
