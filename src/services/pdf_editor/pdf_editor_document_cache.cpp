#include "services/pdf_editor/pdf_editor_document_cache.h"

#include <QHash>
#include <QMutex>
#include <QPromise>

#include <atomic>

namespace {

// The buffer a document was opened from. The entry keeps the bytes, so the
// buffer cannot be freed and its address reused by other bytes meanwhile.
struct Key {
    // Only the address and size are compared: equal contents in two separate buffers make two
    // entries.
    const char *data = nullptr;
    qsizetype size = 0;
    friend bool operator==(const Key &, const Key &) = default;
};

// Hashes the address and not the bytes, so a lookup costs the same for a PDF of any size.
size_t qHash(const Key &key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, quintptr(key.data), key.size);
}

Key keyOf(const QByteArray &bytes)
{
    // constData() never detaches; a detaching access could move the bytes to a new address and the
    // entry would not be found.
    return {bytes.constData(), bytes.size()};
}

} // namespace

struct PdfEditorDocumentCache::State : std::enable_shared_from_this<State> {
    // The callers waiting for a document that is being opened. Shared with
    // the opening itself, which answers them even when the cache has gone.
    struct Opening {
        QList<std::shared_ptr<QPromise<PdfRasterDocumentPtr>>> waiters;
    };
    struct Entry {
        // An entry has either `opening` or `document` set, never both: success swaps one for the
        // other, and failure removes the entry.
        QByteArray bytes;
        std::shared_ptr<Opening> opening; // while it is being opened
        PdfRasterDocumentPtr document;
        int leases = 0;
        quint64 returnedAt = 0; // when the last lease came back
    };

    std::shared_ptr<PdfRasterizer> rasterizer;
    qint64 idleBudget = 0;
    mutable QMutex mutex;
    QHash<Key, Entry> entries;
    // The password last given for a locked document, so that openings that
    // know only its bytes (page renders, a document reopened after it left
    // the cache) open it too. Kept in memory only.
    QHash<Key, QString> passwords;
    // Counts events, not time; it only orders the entries by when they became idle.
    quint64 clock = 0;
    int openings = 0;

    // A new lease on the entry's document; the lock is held.
    PdfRasterDocumentPtr leaseLocked(Entry &entry, const Key &key);
    void giveBack(const Key &key);
    // Answers everyone waiting for the opening of `key`.
    void settle(const Key &key, const std::shared_ptr<Opening> &opening, const PdfRasterDocumentPtr &document,
                const std::exception_ptr &error);
    // Drops idle documents beyond the budget; returns them so that they are
    // released outside the lock.
    QList<PdfRasterDocumentPtr> trimLocked();
};

namespace {

using State = PdfEditorDocumentCache::State;

// One user's view of a cached document.
class Lease : public PdfRasterDocument
{
public:
    Lease(PdfRasterDocumentPtr document, std::weak_ptr<State> cache, Key key)
        : m_document(std::move(document)), m_cache(std::move(cache)), m_key(key)
    {}
    ~Lease() override { giveBack(); }

    int pageCount() const override { return m_document->pageCount(); }
    QSizeF pageSize(int pageIndex) const override { return m_document->pageSize(pageIndex); }
    // A returned lease refuses to render even while the shared document is still open for others.
    // The page count and sizes still answer, because the lease keeps its document until it is
    // destroyed.
    QFuture<QImage> renderPage(int pageIndex, QSize pixelSize, QColor background) const override
    {
        if (m_returned)
            return QtFuture::makeExceptionalFuture<QImage>(
                std::make_exception_ptr(PdfRasterizerError(QStringLiteral("The document is closed."))));
        return m_document->renderPage(pageIndex, pixelSize, background);
    }
    // Ready at once: only the lease is returned, and the shared document's own close() is not
    // called.
    QFuture<void> close() override
    {
        giveBack();
        return QtFuture::makeReadyFuture();
    }
    bool isClosed() const override { return m_returned || m_document->isClosed(); }

private:
    void giveBack()
    {
        // close() and the destructor both come here, possibly on different threads; the atomic
        // exchange lets just one of them lower the count.
        if (m_returned.exchange(true))
            return;
        if (const auto cache = m_cache.lock())
            cache->giveBack(m_key);
    }

    PdfRasterDocumentPtr m_document;
    std::weak_ptr<State> m_cache;
    Key m_key;
    std::atomic<bool> m_returned = false;
};

} // namespace

// Counting under the lock that also covered the lookup keeps a trim on another thread from
// dropping the document in between.
PdfRasterDocumentPtr State::leaseLocked(Entry &entry, const Key &key)
{
    ++entry.leases;
    return std::make_shared<Lease>(entry.document, weak_from_this(), key);
}

// Acts on the entry only if it still belongs to this very opening. Without an error but with a
// null document, the entry is removed as well and the waiters receive null.
void State::settle(const Key &key, const std::shared_ptr<Opening> &opening, const PdfRasterDocumentPtr &document,
                   const std::exception_ptr &error)
{
    QList<std::pair<std::shared_ptr<QPromise<PdfRasterDocumentPtr>>, PdfRasterDocumentPtr>> answers;
    {
        QMutexLocker lock(&mutex);
        auto found = entries.find(key);
        const bool ours = found != entries.end() && found->opening == opening;
        if (ours && document) {
            found->document = document;
            found->opening.reset();
            found->returnedAt = ++clock;
        } else if (ours) {
            entries.erase(found); // forgotten: a later open tries again
        }
        // Every waiter gets a lease of its own, so three waiters leave a count of 3. All are
        // counted before the lock is released, and emptying the list ensures that no promise is
        // answered twice.
        for (const auto &waiter : std::exchange(opening->waiters, {}))
            answers.append({waiter, ours && document ? leaseLocked(*entries.find(key), key) : document});
    }
    // Finishing a promise can run the waiter's continuation right here, and that may open or
    // return a document; with the mutex held it would deadlock.
    for (const auto &[promise, answer] : answers) {
        if (error)
            promise->setException(error);
        else
            promise->addResult(answer);
        promise->finish();
    }
}

void State::giveBack(const Key &key)
{
    // Declared outside the locked block, so the dropped documents are destroyed after the mutex is
    // free.
    QList<PdfRasterDocumentPtr> released;
    {
        QMutexLocker lock(&mutex);
        auto found = entries.find(key);
        if (found == entries.end() || found->leases == 0)
            return;
        if (--found->leases == 0)
            found->returnedAt = ++clock;
        released = trimLocked();
    }
}

// With a budget of 100, idle documents of 60 (returned first) and 50 add up to 110: the 60 goes
// and the 50 stays. A document larger than the whole budget is dropped as soon as its last lease
// returns.
QList<PdfRasterDocumentPtr> State::trimLocked()
{
    QList<PdfRasterDocumentPtr> released;
    for (;;) {
        qint64 idleBytes = 0;
        auto oldest = entries.end();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            // Leased documents and openings in progress neither count towards the budget nor can
            // be dropped.
            if (it->leases > 0 || !it->document)
                continue;
            idleBytes += it->bytes.size();
            if (oldest == entries.end() || it->returnedAt < oldest->returnedAt)
                oldest = it;
        }
        // The second test ends the loop when nothing idle is left, which a negative budget would
        // otherwise never allow.
        if (idleBytes <= idleBudget || oldest == entries.end())
            return released;
        released.append(oldest->document);
        entries.erase(oldest);
    }
}

PdfEditorDocumentCache::PdfEditorDocumentCache(std::shared_ptr<PdfRasterizer> rasterizer, qint64 idleBudgetBytes)
    : m_state(std::make_shared<State>())
{
    m_state->rasterizer = std::move(rasterizer);
    m_state->idleBudget = idleBudgetBytes;
}

PdfEditorDocumentCache::~PdfEditorDocumentCache() = default;

QFuture<PdfRasterDocumentPtr> PdfEditorDocumentCache::open(const QByteArray &bytes)
{
    return openWithPassword(bytes, QString());
}

QFuture<PdfRasterDocumentPtr> PdfEditorDocumentCache::openWithPassword(const QByteArray &bytes, const QString &given)
{
    const Key key = keyOf(bytes);
    std::shared_ptr<State::Opening> opening;
    std::shared_ptr<QPromise<PdfRasterDocumentPtr>> promise;
    QString password = given;
    {
        QMutexLocker lock(&m_state->mutex);
        if (password.isEmpty())
            password = m_state->passwords.value(key);
        else
            m_state->passwords.insert(key, password);
        auto found = m_state->entries.find(key);
        if (found != m_state->entries.end() && found->document)
            return QtFuture::makeReadyFuture(m_state->leaseLocked(*found, key));
        promise = std::make_shared<QPromise<PdfRasterDocumentPtr>>();
        promise->start();
        if (found != m_state->entries.end()) {
            found->opening->waiters.append(promise);
            return promise->future();
        }
        opening = std::make_shared<State::Opening>();
        opening->waiters.append(promise);
        m_state->entries.insert(key, State::Entry{bytes, opening, nullptr, 0, 0});
        ++m_state->openings;
    }
    // Outside the lock: an opening that is finished already settles right here.
    QFuture<PdfRasterDocumentPtr> started = m_state->rasterizer->openWithPassword(bytes, password);
    std::weak_ptr<State> weak = m_state;
    started.then(QtFuture::Launch::Sync, [weak, key, opening](QFuture<PdfRasterDocumentPtr> done) {
        PdfRasterDocumentPtr document;
        std::exception_ptr error;
        try {
            document = done.result();
        } catch (...) {
            error = std::current_exception();
        }
        if (const auto state = weak.lock()) {
            state->settle(key, opening, document, error);
            return;
        }
        // The cache has gone: every waiter gets the document alone, and it
        // closes when the last of them lets go.
        for (const auto &waiter : std::exchange(opening->waiters, {})) {
            if (error)
                waiter->setException(error);
            else
                waiter->addResult(document);
            waiter->finish();
        }
    });
    return promise->future();
}

// Failed attempts count too; joining an opening or leasing an open document does not.
int PdfEditorDocumentCache::openings() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->openings;
}

// Entries still being opened have no document yet and are left out.
int PdfEditorDocumentCache::openDocumentCount() const
{
    QMutexLocker lock(&m_state->mutex);
    int count = 0;
    for (const auto &entry : m_state->entries)
        count += entry.document ? 1 : 0;
    return count;
}
