#pragma once

#include <QByteArray>
#include <QString>

// The name offered for a result: the upload's base name made safe, with the
// new extension ("Scan 1.png", "pdf" -> "Scan 1.pdf"). Directory parts are
// dropped, accents are folded to plain letters, anything that is not a
// letter, digit, space, '-', '_' or '.' becomes '_', and an empty or hidden
// name becomes "converted".
QString downloadName(const QString &uploadName, const QString &extension);

// `attachment; filename="<name>"` for a name made by downloadName().
QByteArray contentDisposition(const QString &name);
