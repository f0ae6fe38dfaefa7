#include "services/pdf_editor/pdf_editor_export.h"

#include "core/background_work.h"
#include "services/pdf_editor/pdf_editor_export_page.h"
#include "services/pdf_editor/pdf_editor_image_codec.h"
#include "services/pdf_editor/pdf_editor_page_filter_apply.h"
#include "services/pdf_editor/pdf_editor_page_image.h"
#include "services/pdf_editor/pdf_writer.h"

#include <QFuture>
#include <QHash>
#include <QMap>

#include <cmath>
#include <exception>
#include <memory>
#include <vector>

namespace {

// Awaited futures are always named variables: GCC 12 can destroy temporaries
// of a co_await expression (a lambda's captures, say) twice.

// How many pages the rasteriser may render ahead of the pixel work.
constexpr int kRenderAhead = 2;

struct PageSettings {
    QSizeF sourceSize;
    PdfEditorDocumentPage page;
};

struct PreparedPage {
    PdfEditorExportPage page;
    std::exception_ptr error;
};

// Filter, turn, crop and one JPEG encode; runs on a worker thread. Errors are
// handed back as they are, so the caller sees the original exception type.
PreparedPage preparePage(const QImage &rendered, const PageSettings &settings, int quality,
                         const QHash<QByteArray, PdfImage> &knownSignatures)
{
    PreparedPage result;
    try {
        const PdfEditorDocumentPage &source = settings.page;
        const int rotation = normalizedQuarterTurns(source.rotation);
        PdfEditorExportPage &page = result.page;
        page.sourceSize = settings.sourceSize;
        page.rotation = rotation;
        page.crop = source.crop;
        page.size = source.size;
        page.texts = source.texts;
        page.signatures = source.signatures;

        const QImage picture = PdfEditorPageFilterApply::applyToImage(rendered, source.filter);
        const std::optional<PdfEditorPreparedPage> prepared =
            preparePageImage(source.crop, picture, rotation, settings.sourceSize.height(), settings.sourceSize.width());
        if (prepared) {
            page.picture = PdfImage::fromEncoded(encodePdfEditorJpeg(prepared->image, quality));
            page.contentSize = QSizeF(prepared->widthPoints, prepared->heightPoints);
        } else {
            page.prepared = false;
            page.picture = PdfImage::fromEncoded(encodePdfEditorJpeg(picture, quality));
            page.contentSize = pdfEditorFallbackContentSize(settings.sourceSize, rotation, source.crop);
        }
        if (page.picture.isNull())
            throw PdfEditorImageError(QStringLiteral("The page picture could not be encoded."));

        for (const PdfEditorSignatureAnnotation &signature : source.signatures) {
            const auto known = knownSignatures.constFind(signature.imageBytes());
            page.signatureImages.append(
                known != knownSignatures.constEnd() ? *known : pdfEditorSignatureImage(signature.imageBytes()));
        }
    } catch (...) {
        result.error = std::current_exception();
    }
    return result;
}

std::exception_ptr writePage(const std::shared_ptr<PdfWriter> &writer, const PdfEditorExportPage &page)
{
    try {
        writePdfEditorExportPage(*writer, page);
        return {};
    } catch (...) {
        return std::current_exception();
    }
}

struct Finished {
    QByteArray bytes;
    std::exception_ptr error;
};

Finished finishDocument(const std::shared_ptr<PdfWriter> &writer)
{
    Finished result;
    try {
        result.bytes = writer->finish();
    } catch (...) {
        result.error = std::current_exception();
    }
    return result;
}

} // namespace

QCoro::Task<PdfEditorExportResult> PdfEditorExport::assemble(PdfEditorDocument document, PdfEditorDocumentPool &pool,
                                                             PdfEditorExportQuality exportQuality)
{
    if (document.isEmpty())
        co_return PdfEditorExportResult();
    const int quality = jpegQuality(exportQuality);
    const int count = document.pageCount();

    // Ask for every source document before the first wait: after it, `pool`
    // may be gone, and these tasks keep what they need alive themselves.
    QMap<int, int> slotOfDocument;
    std::vector<QCoro::Task<PdfRasterDocumentPtr>> opening;
    for (int i = 0; i < count; ++i) {
        const PdfEditorPageRef &ref = document.page(i).ref;
        if (!slotOfDocument.contains(ref.documentIndex)) {
            slotOfDocument.insert(ref.documentIndex, int(opening.size()));
            opening.push_back(pool.open(ref.documentIndex));
        }
    }
    std::vector<PdfRasterDocumentPtr> documents(opening.size());

    struct Render {
        QFuture<QImage> image;
        QSizeF size;
    };
    std::vector<Render> renders(count);
    int issued = 0;

    // Held by every write job, so a job still running when an error ends the
    // export never outlives its writer.
    auto writer = std::make_shared<PdfWriter>();
    QFuture<std::exception_ptr> writing = QtFuture::makeReadyFuture(std::exception_ptr());
    QHash<QByteArray, PdfImage> knownSignatures;
    QList<int> omitted;

    for (int i = 0; i < count; ++i) {
        while (issued < count && issued <= i + kRenderAhead) {
            const PdfEditorPageRef ref = document.page(issued).ref;
            const int slot = slotOfDocument.value(ref.documentIndex);
            if (!documents[slot]) {
                PdfRasterDocumentPtr opened = co_await opening[slot];
                documents[slot] = std::move(opened);
                if (!documents[slot])
                    throw PdfRasterizerError(QStringLiteral("The document could not be opened."));
            }
            const QSizeF size = documents[slot]->pageSize(ref.pageIndex);
            // A zero-area page box (seen in real files) has nothing to show and
            // no sheet to write: it is left out like a page that fails to render.
            const bool degenerate = !(size.width() > 0 && size.height() > 0) || !std::isfinite(size.width())
                                    || !std::isfinite(size.height());
            renders[issued] = {degenerate
                                   ? QtFuture::makeReadyFuture(QImage())
                                   : documents[slot]->renderPage(ref.pageIndex, pdfRenderPixelSize(size), Qt::white),
                               size};
            ++issued;
        }

        const QFuture<QImage> rendering = std::exchange(renders[i].image, QFuture<QImage>());
        const QImage rendered = co_await rendering;
        if (rendered.isNull()) {
            omitted.append(i); // the rasteriser could not render this page: leave it out
            continue;
        }

        const PageSettings settings{renders[i].size, document.page(i)};

        const QFuture<PreparedPage> preparing =
            runInBackground(preparePage, rendered, settings, quality, knownSignatures);
        const PreparedPage prepared = co_await preparing;
        if (prepared.error)
            std::rethrow_exception(prepared.error);
        for (qsizetype s = 0; s < prepared.page.signatures.size(); ++s)
            knownSignatures.insert(prepared.page.signatures[s].imageBytes(), prepared.page.signatureImages[s]);

        if (const std::exception_ptr failed = co_await writing)
            std::rethrow_exception(failed);
        writing = runInBackground(writePage, writer, prepared.page);
    }
    if (const std::exception_ptr failed = co_await writing)
        std::rethrow_exception(failed);

    const QFuture<Finished> finishing = runInBackground(finishDocument, writer);
    const Finished finished = co_await finishing;
    if (finished.error)
        std::rethrow_exception(finished.error);
    co_return PdfEditorExportResult{finished.bytes, omitted};
}
