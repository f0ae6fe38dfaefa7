#include "services/pdf_editor/pdf_editor_document_pool.h"

#include <qcoro/qcorofuture.h>

#include <optional>

struct PdfEditorDocumentPool::State {
    struct Slot {
        QByteArray bytes;
        PdfRasterDocumentPtr opened;
        // The opening in progress, shared by every request made meanwhile.
        std::optional<QFuture<PdfRasterDocumentPtr>> opening;
        quint64 openingId = 0;
        QString password;
    };
    QList<Slot> entries;
    // Bumped by closeAll: an opening that started before it must not fill a slot.
    quint64 generation = 0;
    quint64 lastOpeningId = 0;
};

PdfEditorDocumentPool::PdfEditorDocumentPool(std::shared_ptr<PdfRasterizer> rasterizer)
    : m_rasterizer(std::move(rasterizer)), m_state(std::make_shared<State>())
{}

PdfEditorDocumentPool::PdfEditorDocumentPool(const PdfEditorDocumentPool &other)
    : m_rasterizer(other.m_rasterizer), m_state(std::make_shared<State>())
{
    for (const auto &slot : other.m_state->entries)
        m_state->entries.append({slot.bytes, nullptr, std::nullopt, 0, slot.password});
}

PdfEditorDocumentPool &PdfEditorDocumentPool::operator=(const PdfEditorDocumentPool &other)
{
    if (this != &other)
        *this = PdfEditorDocumentPool(other);
    return *this;
}

PdfEditorDocumentPool::~PdfEditorDocumentPool() = default;

int PdfEditorDocumentPool::addDocument(const QByteArray &bytes)
{
    m_state->entries.append({bytes, nullptr, std::nullopt, 0, QString()});
    return int(m_state->entries.size()) - 1;
}

int PdfEditorDocumentPool::documentCount() const
{
    return int(m_state->entries.size());
}

const QByteArray &PdfEditorDocumentPool::documentBytes(int index) const
{
    return m_state->entries.at(index).bytes;
}

QString PdfEditorDocumentPool::documentPassword(int index) const
{
    return m_state->entries.at(index).password;
}

void PdfEditorDocumentPool::setDocumentPassword(int index, const QString &password)
{
    m_state->entries[index].password = password;
}

bool PdfEditorDocumentPool::isOpened(int index) const
{
    return m_state->entries.at(index).opened != nullptr;
}

QCoro::Task<PdfRasterDocumentPtr> PdfEditorDocumentPool::open(int index)
{
    // Only `state` is used after the first wait: the pool may be gone by then.
    const auto state = m_state;
    {
        auto &slot = state->entries[index];
        // An explicit copy: co_return may move from what it is given.
        if (slot.opened)
            co_return PdfRasterDocumentPtr(slot.opened);
        if (!slot.opening) {
            slot.opening = m_rasterizer->openWithPassword(slot.bytes, slot.password);
            slot.openingId = ++state->lastOpeningId;
        }
    }
    const auto opening = *state->entries.at(index).opening;
    const auto openingId = state->entries.at(index).openingId;
    const auto generation = state->generation;

    PdfRasterDocumentPtr document;
    try {
        document = co_await opening;
    } catch (...) {
        // Every waiter of a failed opening gets here; only the first clears
        // the slot, never a newer opening started in between.
        if (state->generation == generation) {
            auto &slot = state->entries[index];
            if (slot.opening && slot.openingId == openingId)
                slot.opening.reset();
        }
        throw;
    }

    if (state->generation != generation) {
        // Closed or rebuilt meanwhile: hand it to the caller only; it closes
        // itself when the caller lets go.
        co_return document;
    }
    auto &slot = state->entries[index];
    slot.opening.reset();
    if (!slot.opened)
        slot.opened = document;
    co_return PdfRasterDocumentPtr(slot.opened);
}

QList<QByteArray> PdfEditorDocumentPool::exportBytes() const
{
    QList<QByteArray> list;
    list.reserve(m_state->entries.size());
    for (const auto &slot : m_state->entries)
        list.append(slot.bytes);
    return list;
}

QCoro::Task<> PdfEditorDocumentPool::replaceFromBytes(QList<QByteArray> list)
{
    const auto state = m_state;
    co_await closeAll();
    state->entries.clear();
    for (const auto &bytes : std::as_const(list))
        state->entries.append({bytes, nullptr, std::nullopt, 0, QString()});
}

QCoro::Task<> PdfEditorDocumentPool::closeAll()
{
    const auto state = m_state;
    ++state->generation;
    QList<PdfRasterDocumentPtr> toClose;
    for (auto &slot : state->entries) {
        if (slot.opened)
            toClose.append(std::exchange(slot.opened, nullptr));
        slot.opening.reset();
    }
    for (const auto &document : std::as_const(toClose)) {
        try {
            co_await document->close();
        } catch (...) {
            // A document that fails to close is released with its handle anyway.
        }
    }
}
