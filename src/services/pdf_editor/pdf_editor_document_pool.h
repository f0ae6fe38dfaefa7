#pragma once

#include "services/pdf_render/pdf_rasterizer.h"

#include <QByteArray>
#include <QList>

#include <qcoro/qcorotask.h>

#include <memory>

// Every source PDF the editor has taken in, indexed as PdfEditorPageRef's
// documentIndex refers to them. Documents are opened in the rasteriser lazily,
// once, and kept until closeAll().
//
// The stored bytes are never changed, so they are shared (implicitly) with
// clones, exports and the rasteriser rather than copied: an undo snapshot costs
// only its page lists however large the PDFs are.
//
// A copy of a pool is a clone: the same bytes, nothing opened. Asynchronous
// operations keep the pool's state alive themselves, so a pool may be
// destroyed while they are pending (a late-opened document is then closed).
class PdfEditorDocumentPool
{
public:
    explicit PdfEditorDocumentPool(std::shared_ptr<PdfRasterizer> rasterizer = defaultPdfRasterizer());
    PdfEditorDocumentPool(const PdfEditorDocumentPool &other);
    PdfEditorDocumentPool &operator=(const PdfEditorDocumentPool &other);
    PdfEditorDocumentPool(PdfEditorDocumentPool &&other) noexcept = default;
    PdfEditorDocumentPool &operator=(PdfEditorDocumentPool &&other) noexcept = default;
    ~PdfEditorDocumentPool();

    // Appends the bytes (not opened, not validated); returns the new index.
    int addDocument(const QByteArray &bytes);

    int documentCount() const;
    const QByteArray &documentBytes(int index) const;
    // The password a locked document opens with (empty for none). Setting it
    // affects later openings only; it is kept in memory, never written out.
    QString documentPassword(int index) const;
    void setDocumentPassword(int index, const QString &password);
    bool isOpened(int index) const;

    // The opened document of the slot, opening it on first use. Requests for a
    // slot that is still opening share that one opening. Fails with the
    // rasteriser's PdfRasterizerError and leaves the slot empty.
    QCoro::Task<PdfRasterDocumentPtr> open(int index);

    // Same bytes, same order, nothing opened.
    PdfEditorDocumentPool clonePool() const { return PdfEditorDocumentPool(*this); }
    QList<QByteArray> exportBytes() const;

    // closeAll(), then exactly the given documents at indexes 0 … n-1.
    QCoro::Task<> replaceFromBytes(QList<QByteArray> list);
    // Closes every opened document, one after another; the bytes stay, so a
    // later open() reopens.
    QCoro::Task<> closeAll();

    const std::shared_ptr<PdfRasterizer> &rasterizer() const { return m_rasterizer; }

private:
    struct State;
    std::shared_ptr<PdfRasterizer> m_rasterizer;
    std::shared_ptr<State> m_state;
};
