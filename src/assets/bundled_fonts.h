#pragma once

#include <QStringList>

// Registers every font bundled under ":/fonts" with the application's font
// database and returns the families that were added. Safe to call repeatedly.
QStringList registerBundledFonts();
