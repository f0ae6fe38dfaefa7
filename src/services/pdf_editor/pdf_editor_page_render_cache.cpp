/*
 * Serves rendered pages from a cost-limited cache and merges simultaneous requests for the same
 * page. A request looks in `pages` first, then in `drawing`, and only starts draw() when neither
 * has the key. draw() opens the document, renders, stores the page and completes the shared
 * promise on which the callers wait. The coroutines hold the state by shared pointer, so it
 * outlives the cache object while they run.
 */
#include "services/pdf_editor/pdf_editor_page_render_cache.h"

#include <QCache>
#include <QHash>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <cmath>

namespace {

// Bytes are compared by address and length, not content, so an equal document in another buffer is
// a different key. The address is only meaningful while someone holds that buffer.
struct Key {
    const char *data = nullptr;
    qsizetype size = 0;
    int pageIndex = 0;
    qint64 milliPixelsPerPoint = 0;
    friend bool operator==(const Key &, const Key &) = default;
};

size_t qHash(const Key &key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, quintptr(key.data), key.size, key.pageIndex, key.milliPixelsPerPoint);
}

Key keyOf(const QByteArray &bytes, int pageIndex, double pixelsPerPoint)
{
    // Rounding to thousandths gives the resolution an exact integer to compare: 1.5 becomes 1500,
    // while 1.0 and 1.0004 both become 1000.
    return {bytes.constData(), bytes.size(), pageIndex, qint64(std::llround(pixelsPerPoint * 1000))};
}

} // namespace

struct PdfEditorPageRenderCache::State {
    struct Entry {
        QByteArray bytes; // keeps the buffer, so its address names these bytes only
        PdfEditorRenderedPage page;
    };
    std::shared_ptr<PdfRasterizer> documents;
    QCache<Key, Entry> pages;
    QHash<Key, QFuture<PdfEditorRenderedPage>> drawing;
    int drawings = 0;

    void remember(const Key &key, const QByteArray &bytes, const PdfEditorRenderedPage &page)
    {
        // An image larger than the whole budget is simply not kept.
        const qint64 cost = qMax<qint64>(1, page.image.sizeInBytes());
        pages.insert(key, new Entry{bytes, page}, cost);
    }
};

namespace {

QCoro::Task<> draw(std::shared_ptr<PdfEditorPageRenderCache::State> state, Key key, QByteArray bytes, int pageIndex,
                   double pixelsPerPoint, std::shared_ptr<QPromise<PdfEditorRenderedPage>> promise)
{
    try {
        const QFuture<PdfRasterDocumentPtr> opening = state->documents->open(bytes);
        const PdfRasterDocumentPtr document = co_await opening;
        PdfEditorRenderedPage page;
        page.pointSize = document->pageSize(pageIndex);
        // Counted after the document has opened and its page size is known, so failures before
        // that do not count.
        ++state->drawings;
        const QFuture<QImage> rendering =
            document->renderPage(pageIndex, pdfRenderPixelSize(page.pointSize, pixelsPerPoint), Qt::white);
        page.image = co_await rendering;
        state->remember(key, bytes, page);
        promise->addResult(page);
    } catch (...) {
        // Failures reach every waiting caller but are not stored, so a later request tries again.
        promise->setException(std::current_exception());
    }
    // The key goes before the promise finishes, so a caller that resumes and asks again finds the
    // stored page or starts afresh instead of joining a completed drawing.
    state->drawing.remove(key);
    promise->finish();
}

} // namespace

PdfEditorPageRenderCache::PdfEditorPageRenderCache(std::shared_ptr<PdfRasterizer> documents, qint64 budgetBytes)
    : m_state(std::make_shared<State>())
{
    m_state->documents = std::move(documents);
    m_state->pages.setMaxCost(budgetBytes);
}

PdfEditorPageRenderCache::~PdfEditorPageRenderCache() = default;

QCoro::Task<PdfEditorRenderedPage> PdfEditorPageRenderCache::render(QByteArray documentBytes, int pageIndex,
                                                                    double pixelsPerPoint)
{
    const auto state = m_state;
    const Key key = keyOf(documentBytes, pageIndex, pixelsPerPoint);
    // The page is copied out because a later insert may evict and delete the entry.
    if (const State::Entry *entry = state->pages.object(key))
        co_return PdfEditorRenderedPage(entry->page);
    QFuture<PdfEditorRenderedPage> pending = state->drawing.value(key);
    if (!state->drawing.contains(key)) {
        auto promise = std::make_shared<QPromise<PdfEditorRenderedPage>>();
        promise->start();
        pending = promise->future();
        // Registered before draw() starts, because the coroutine runs at once up to its first
        // wait; if it completed straight away, its removal of the key would otherwise come too
        // early and leave a stale entry.
        state->drawing.insert(key, pending);
        draw(state, key, documentBytes, pageIndex, pixelsPerPoint, promise);
    }
    const PdfEditorRenderedPage page = co_await pending;
    co_return PdfEditorRenderedPage(page);
}

std::optional<PdfEditorRenderedPage> PdfEditorPageRenderCache::cached(const QByteArray &documentBytes, int pageIndex,
                                                                      double pixelsPerPoint) const
{
    if (const State::Entry *entry = m_state->pages.object(keyOf(documentBytes, pageIndex, pixelsPerPoint)))
        return entry->page;
    return std::nullopt;
}

int PdfEditorPageRenderCache::drawings() const
{
    return m_state->drawings;
}
