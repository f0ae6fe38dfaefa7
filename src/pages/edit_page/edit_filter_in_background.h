#pragma once

#include "models/pdf_editor/pdf_editor_page_filter.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>

#include <qcoro/qcorotask.h>

// Filters a page picture on a worker thread and hands the result to `done`
// on this thread, unless `owner` (the view that asked) has gone meanwhile:
// page views and thumbnails never filter pixels on the UI thread.
QCoro::Task<> filterInBackground(QPointer<QObject> owner, QImage image, PdfEditorPageFilter filter,
                                 std::function<void(QImage)> done);
