#pragma once

#include "services/pdf_render/pdf_rasterizer.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// A source page as the rasteriser drew it, on white, unturned and unfiltered
// (turn and filter are painting matters), with its size in points.
struct PdfEditorRenderedPage {
    QImage image; // null when the rasteriser could not draw the page
    QSizeF pointSize;
};

// Rendered pages, keyed by the identity of the source document's bytes (the
// shared buffer, see PdfEditorDocumentCache), the page index and the
// resolution. A page that an edit or an undo does not change keeps its
// bytes, page index and resolution, so it is never drawn twice while it
// stays in the cache. The cache holds at most `budgetBytes` of pixels, least
// recently used out first; requests for a page that is being drawn share
// that drawing.
//
// Belongs to one thread (the editor's); the drawing itself happens on the
// rasteriser's thread. A pending render keeps what it needs alive, so the
// cache may go away meanwhile.
class PdfEditorPageRenderCache
{
public:
    static constexpr qint64 defaultBudgetBytes = 256LL * 1024 * 1024;

    // `documents` opens the source PDFs; a PdfEditorDocumentCache shares
    // them with the editor's pool.
    explicit PdfEditorPageRenderCache(std::shared_ptr<PdfRasterizer> documents,
                                      qint64 budgetBytes = defaultBudgetBytes);
    ~PdfEditorPageRenderCache();

    // The page at `pixelsPerPoint` (pdfRenderPixelSize of its point size).
    // Fails with PdfRasterizerError when the document cannot be opened or the
    // page does not exist; a page the rasteriser cannot draw gives a null
    // image (remembered like any other result).
    QCoro::Task<PdfEditorRenderedPage> render(QByteArray documentBytes, int pageIndex, double pixelsPerPoint);

    // The page when it is in the cache, without drawing it.
    std::optional<PdfEditorRenderedPage> cached(const QByteArray &documentBytes, int pageIndex,
                                                double pixelsPerPoint) const;

    // How many pages were handed to the rasteriser to draw.
    int drawings() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};
