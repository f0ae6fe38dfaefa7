#pragma once

#include <QByteArray>
#include <QFuture>

// A one-page PDF holding a single empty A4 page (595.28 x 841.89 points), the
// document behind the editor's "Add Blank Page".
QByteArray pdfEditorBlankPagePdf();

// The same, written on a worker thread (await it with QCoro from the UI).
QFuture<QByteArray> pdfEditorBlankPagePdfAsync();
