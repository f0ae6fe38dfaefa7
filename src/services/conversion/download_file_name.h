#pragma once

#include <QString>

// File names in service replies are outside input. Before one is suggested in
// the save dialog or used as an archive entry it is cut down to a plain base
// name: no directory parts (either slash), no control characters, no "." or
// ".." alone, trimmed. If nothing is left, `fallback` is used.
QString plainBaseName(const QString &name, const QString &fallback);
