#pragma once

#include <QString>
#include <QStringList>

// Registers every font bundled under ":/fonts" with the application's font
// database and returns the families that were added. Safe to call repeatedly
// and from any thread once a QGuiApplication exists.
QStringList registerBundledFonts();

// The bundled TrueType files live under ":/fonts/<fileName>", for example
// "Roboto-Regular.ttf", "Roboto-Medium.ttf", "Roboto-Bold.ttf",
// "MaterialIcons-Regular.ttf", "dancing-script-latin-600-normal.ttf".
namespace BundledFonts {

// The folder the fonts were gathered into at setup time (compiled in). It may
// be gone on another machine; use fontFilePath() to get a file that exists.
QString sourceDirectory();

// A path on disk holding the named bundled font, for libraries that read font
// files themselves (the PDF writer). Uses the setup folder when it still holds
// the file, otherwise copies the font out of the executable into a temporary
// folder that lives as long as the process. Empty when no such font is bundled.
QString fontFilePath(const QString &fileName);

} // namespace BundledFonts
