#pragma once

#include <QByteArray>
#include <QString>

// The name offered for a result: the upload's base name made safe, with the
// new extension ("Scan 1.png", "pdf" -> "Scan 1.pdf"). Directory parts are
// dropped, letters and digits of every script are kept, anything else but a
// space, '-', '_' or '.' becomes '_', and an empty or hidden name becomes
// "converted".
QString downloadName(const QString &uploadName, const QString &extension);

// `attachment; filename="<name>"` for a name made by downloadName(). A name
// that is not plain ASCII goes in full as `filename*` (UTF-8, percent-encoded)
// beside an ASCII form of it in `filename`, accents folded, for clients that
// read only that.
QByteArray contentDisposition(const QString &name);
