/*
 * A coroutine hands the picture and filter by value to a worker, then resumes to deliver the
 * result.
 */
#include "pages/edit_page/edit_filter_in_background.h"

#include "core/background_work.h"
#include "services/pdf_editor/pdf_editor_page_filter_apply.h"

#include <qcoro/qcorofuture.h>

QCoro::Task<> filterInBackground(QPointer<QObject> owner, QImage image, PdfEditorPageFilter filter,
                                 std::function<void(QImage)> done)
{
    QFuture<QImage> filtering = runInBackground(
        [](QImage picture, PdfEditorPageFilter f) { return PdfEditorPageFilterApply::applyToImage(picture, f); }, image,
        filter);
    QImage filtered = co_await filtering;
    // Tested after the await, since the owner can be deleted during it and `done` may hold it raw.
    if (owner)
        done(std::move(filtered));
}
