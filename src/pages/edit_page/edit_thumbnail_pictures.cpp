/*
 * Keeps one live picture per source page the list has drawn, and a cache of filtered copies.
 * During a paint, picture() stamps the entry it hands out with the running pass number; endPass()
 * then cancels the entries with an older stamp and trims the map. Filtering runs in the
 * background, and its result, like a picture's own arrival, ends in changed(), which asks for
 * another paint.
 */
#include "pages/edit_page/edit_thumbnail_pictures.h"

#include "controllers/pdf_editor_controller.h"
#include "core/background_work.h"
#include "pages/edit_page/edit_filter_in_background.h"
#include "pages/edit_page/edit_page_picture.h"
#include "services/pdf_editor/pdf_editor_page_filter_apply.h"

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <functional>

namespace {

quint64 keyOf(const PdfEditorPageRef &ref)
{
    // Document index in the high half, page index in the low: document 1, page 2 gives
    // 0x100000002. Going through quint32 keeps a negative index from spilling into the other half.
    return (quint64(quint32(ref.documentIndex)) << 32) | quint32(ref.pageIndex);
}

} // namespace

EditThumbnailPictures::EditThumbnailPictures(PdfEditorController *editor, PdfEditorRenderScheduler *scheduler,
                                             QObject *parent)
    : QObject(parent), m_editor(editor), m_scheduler(scheduler)
{
    // Filtered thumbnails, counted in pictures.
    m_filtered.setMaxCost(keptPictures);
}

EditThumbnailPictures::~EditThumbnailPictures() = default;

const EditPagePicture &EditThumbnailPictures::picture(const PdfEditorPageRef &ref, double pixelsPerPoint)
{
    Entry &entry = m_pictures[keyOf(ref)];
    if (!entry.picture) {
        entry.picture = std::make_unique<EditPagePicture>(m_editor, m_scheduler);
        // Queued: a picture that answers from the cache at once must not
        // repaint the list in the middle of its paint.
        connect(entry.picture.get(), &EditPagePicture::changed, this, &EditThumbnailPictures::changed,
                Qt::QueuedConnection);
    }
    entry.pass = m_pass;
    EditPagePicture &picture = *entry.picture;
    picture.setSource(ref);
    picture.want(pixelsPerPoint);
    if (picture.image().isNull() && !picture.failed())
        m_waitingThisPass = true;
    return picture;
}

QImage EditThumbnailPictures::filtered(const EditPagePicture &picture, PdfEditorPageFilter filter)
{
    const QImage &image = picture.image();
    if (filter == PdfEditorPageFilter::none || image.isNull())
        return image;
    const FilterKey key{image.cacheKey(), int(filter)};
    if (const QImage *known = m_filtered.object(key))
        return *known;
    // Paints repeat while a job runs, so the set keeps one image and filter from being queued
    // twice.
    if (!m_filtering.contains(key)) {
        m_filtering.insert(key);
        filterInBackground(this, image, filter, [this, key](QImage result) {
            m_filtering.remove(key);
            m_filtered.insert(key, new QImage(std::move(result)));
            emit changed();
        });
    }
    return image;
}

void EditThumbnailPictures::endPass()
{
    m_waiting = m_waitingThisPass;
    m_waitingThisPass = false;
    const quint64 pass = m_pass++;
    QList<std::pair<quint64, quint64>> stale; // (pass, key)
    for (auto &[key, entry] : m_pictures) {
        if (entry.pass != pass) {
            entry.picture->cancel();
            stale.append({entry.pass, key});
        }
    }
    const qsizetype excess = qsizetype(m_pictures.size()) - keptPictures;
    if (excess <= 0)
        return;
    // Oldest pass first. With 250 entries the excess is 10, and since just stale ones are listed,
    // a pass that drew more than keptPictures loses none of its own.
    std::sort(stale.begin(), stale.end());
    for (qsizetype i = 0; i < excess && i < stale.size(); ++i)
        m_pictures.erase(stale[i].second);
}
