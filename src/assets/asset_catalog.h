#pragma once

#include <QString>
#include <QStringList>

// Every asset path the pages refer to, in one place, so that a test can prove
// each of them ships with the executable.
namespace AssetCatalog {

// All picture paths as pages name them ("assets/icons/imgtopdf_icon.png", ...).
const QStringList &imagePaths();

// The looping success animation shown after a finished conversion.
QString celebrationAnimation();

} // namespace AssetCatalog
