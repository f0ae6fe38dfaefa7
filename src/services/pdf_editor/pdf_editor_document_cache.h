#pragma once

#include "services/pdf_render/pdf_rasterizer.h"

#include <QByteArray>

#include <memory>

// A rasteriser that opens each source PDF once and hands out leases on it.
//
// Documents are keyed by the identity of their bytes (the shared buffer, not
// its content): the editor's bytes are never changed, so every pool, history
// snapshot and export that refers to a document holds that very buffer, and
// an undo that brings the document back finds it still open. A lease behaves
// like an opened document of its own; closing or dropping it only returns it,
// the document stays open while any lease is out.
//
// Documents without leases stay open too (an undo may bring them back), until
// their bytes together exceed `idleBudgetBytes`; the one returned longest ago
// goes first. Openings in progress are shared; a failed opening is forgotten,
// so a later open tries again.
//
// open() belongs to one thread (the editor's); leases may be used and dropped
// on any thread.
class PdfEditorDocumentCache : public PdfRasterizer
{
public:
    static constexpr qint64 defaultIdleBudgetBytes = 512LL * 1024 * 1024;

    explicit PdfEditorDocumentCache(std::shared_ptr<PdfRasterizer> rasterizer = defaultPdfRasterizer(),
                                    qint64 idleBudgetBytes = defaultIdleBudgetBytes);
    ~PdfEditorDocumentCache() override;

    QFuture<PdfRasterDocumentPtr> open(const QByteArray &bytes) override;
    // A password given once is remembered for the bytes: later open() calls
    // for the same document use it.
    QFuture<PdfRasterDocumentPtr> openWithPassword(const QByteArray &bytes, const QString &password) override;

    // How many documents the underlying rasteriser was asked to open.
    int openings() const;
    // Documents held open (leased or idle).
    int openDocumentCount() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};
