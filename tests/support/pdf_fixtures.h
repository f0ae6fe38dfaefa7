#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSizeF>

// Small hand-written PDFs for tests. Every page has the given size in points
// and its left half filled with `fill`; the right half is left unpainted.
QByteArray makeTestPdf(const QList<QSizeF> &pageSizes, QColor fill = QColor(255, 0, 0));

// A one-page PDF that is encrypted with an unknown user password.
QByteArray makePasswordProtectedTestPdf();
