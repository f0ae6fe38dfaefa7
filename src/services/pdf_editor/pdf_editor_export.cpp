/*
 * Turns an editor document into PDF bytes along two routes: pages copied with their structure, and
 * pages rendered to JPEG pictures. A coroutine requests the sources, picks a route for each page,
 * then walks the pages in order. Picture pages pass from the rasteriser through preparePage to
 * writePage and into one shared PdfWriter, while copied pages only record their placement and, if
 * annotated, an overlay. Both routes gather in one Assembly, which finishAssembly turns into the
 * result, so it may start only after the last write has ended. preparePage, writePage and
 * finishAssembly hand failures back as an exception_ptr, which the coroutine rethrows.
 */
#include "services/pdf_editor/pdf_editor_export.h"

#include "core/background_work.h"
#include "services/pdf/pdf_assembly.h"
#include "services/pdf_editor/pdf_editor_export_page.h"
#include "services/pdf_editor/pdf_editor_image_codec.h"
#include "services/pdf_editor/pdf_editor_page_filter_apply.h"
#include "services/pdf_editor/pdf_editor_page_image.h"
#include "services/pdf_render/pdf_writer.h"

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
        // Height goes in before width. Both are plain doubles of the unturned page, so a swap
        // would compile and distort the point size.
        const std::optional<PdfEditorPreparedPage> prepared =
            preparePageImage(source.crop, picture, rotation, settings.sourceSize.height(), settings.sourceSize.width());
        if (prepared) {
            page.picture = PdfImage::fromEncoded(encodePdfEditorJpeg(prepared->image, quality));
            page.contentSize = QSizeF(prepared->widthPoints, prepared->heightPoints);
        } else {
            // The fallback encodes the filtered but unturned, uncropped picture. The cleared flag
            // makes the page writer turn and crop it while drawing, and contentSize is computed to
            // match that.
            page.prepared = false;
            page.picture = PdfImage::fromEncoded(encodePdfEditorJpeg(picture, quality));
            page.contentSize = pdfEditorFallbackContentSize(settings.sourceSize, rotation, source.crop);
        }
        if (page.picture.isNull())
            throw PdfEditorImageError(QStringLiteral("The page picture could not be encoded."));

        // One image is appended per signature, null ones included, so signatureImages keeps the
        // same indexes as signatures.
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

// A null result means success. The writer is shared between calls, so a call must not start before
// the previous one has finished.
std::exception_ptr writePage(const std::shared_ptr<PdfWriter> &writer, const PdfEditorExportPage &page)
{
    try {
        writePdfEditorExportPage(*writer, page);
        return {};
    } catch (...) {
        return std::current_exception();
    }
}

// A source's structure as the assembly sees it: null when qpdf cannot read
// it; per page, the shown size, empty for a page that cannot be copied.
struct SourceStructure {
    PdfStructureDocumentPtr document;
    QList<QSizeF> shownSizes;
};

// Returns one entry per source in the order given, so a source that fails to open still holds its
// index.
std::vector<SourceStructure> openStructures(const QList<QByteArray> &bytes, const QList<QString> &passwords)
{
    std::vector<SourceStructure> result(size_t(bytes.size()));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        try {
            PdfStructureDocumentPtr document = PdfStructureDocument::open(bytes[i], passwords.value(i));
            SourceStructure &source = result[size_t(i)];
            for (int page = 0; page < document->pageCount(); ++page)
                source.shownSizes.append(pdfPageIsCopyable(*document, page) ? pdfShownPageSize(*document, page)
                                                                            : QSizeF());
            // Assigned last: an error while measuring pages leaves document null even if some
            // sizes were already appended. Readers must therefore test document, not the sizes
            // alone.
            source.document = std::move(document);
        } catch (const std::exception &) {
            // Left null: its pages are drawn by the renderer instead.
        }
    }
    return result;
}

struct Finished {
    QByteArray bytes;
    std::exception_ptr error;
};

// The state handed from the coroutine to finishAssembly. The entries of pages refer to the other
// members by index: source into sources, overlayPage into overlays, picturePage into the pages of
// pictures. None of these may be reordered once a page has been recorded.
struct Assembly {
    std::vector<SourceStructure> sources;
    std::shared_ptr<PdfWriter> pictures; // holds every picture page, in order
    std::vector<PdfEditorExportPage> overlays;
    std::vector<PdfAssemblyPage> pages;
    int infoSource = 0;
};

// The one call that touches the sources' structure after they were opened:
// overlays written, pictures and overlays read back, every page assembled.
Finished finishAssembly(const std::shared_ptr<Assembly> &assembly)
{
    Finished result;
    try {
        PdfAssemblyInput input;
        // An unreadable source is replaced by an empty document rather than skipped, since
        // skipping would shift the source index of every later one.
        for (const SourceStructure &source : assembly->sources)
            input.sources.push_back(source.document ? source.document : PdfStructureDocument::createEmpty());
        if (assembly->pictures->pageCount() > 0)
            input.pictures = PdfStructureDocument::open(assembly->pictures->finish());
        if (!assembly->overlays.empty()) {
            PdfWriter overlays;
            // Keyed by the encoded bytes, so a signature repeated across pages is decoded once and
            // its PdfImage reused.
            QHash<QByteArray, PdfImage> decoded;
            for (PdfEditorExportPage &page : assembly->overlays) {
                for (const PdfEditorSignatureAnnotation &signature : page.signatures) {
                    auto known = decoded.constFind(signature.imageBytes());
                    if (known == decoded.constEnd())
                        known = decoded.insert(signature.imageBytes(), pdfEditorSignatureImage(signature.imageBytes()));
                    page.signatureImages.append(*known);
                }
                // Exactly one page is written per overlay, in order, which is what makes
                // overlayPage a valid page index in the finished overlay document.
                writePdfEditorOverlayPage(overlays, page);
            }
            input.overlays = PdfStructureDocument::open(overlays.finish());
        }
        input.pages = assembly->pages;
        input.infoSource = assembly->infoSource;
        result.bytes = assemblePdf(input);
    } catch (...) {
        result.error = std::current_exception();
    }
    return result;
}

} // namespace

// The document is taken by value so that the coroutine owns it across its waits; the pool is only
// a reference and has no such guarantee.
QCoro::Task<PdfEditorExportResult> PdfEditorExport::assemble(PdfEditorDocument document, PdfEditorDocumentPool &pool,
                                                             PdfEditorExportQuality exportQuality,
                                                             PdfEditorPageOutput output)
{
    if (document.isEmpty())
        co_return PdfEditorExportResult();
    const int quality = jpegQuality(exportQuality);
    // A point is 1/72 inch, so a resolution of 144 would give 2 pixels per point.
    const double pixelsPerPoint = pictureResolution(exportQuality) / 72.0;
    const int count = document.pageCount();

    // Ask for every source document before the first wait: after it, `pool`
    // may be gone, and these tasks keep what they need alive themselves.
    QMap<int, int> slotOfDocument;
    std::vector<QCoro::Task<PdfRasterDocumentPtr>> opening;
    QList<QByteArray> sourceBytes;
    QList<QString> sourcePasswords;
    // Slots number the documents by first use: pages from documents 5, 2, 5 get slots 0, 1, 0.
    // opening, sourceBytes, sourcePasswords, documents, awaited and assembly->sources all share
    // this index, and documents that no page refers to are not opened.
    for (int i = 0; i < count; ++i) {
        const PdfEditorPageRef &ref = document.page(i).ref;
        if (!slotOfDocument.contains(ref.documentIndex)) {
            slotOfDocument.insert(ref.documentIndex, int(opening.size()));
            opening.push_back(pool.open(ref.documentIndex));
            sourceBytes.append(pool.documentBytes(ref.documentIndex));
            sourcePasswords.append(pool.documentPassword(ref.documentIndex));
        }
    }
    std::vector<PdfRasterDocumentPtr> documents(opening.size());
    // Marks the slots whose task has been awaited, so that the loop at the end waits only for the
    // others.
    std::vector<bool> awaited(opening.size(), false);

    auto assembly = std::make_shared<Assembly>();
    {
        const QFuture<std::vector<SourceStructure>> reading =
            runInBackground(openStructures, sourceBytes, sourcePasswords);
        assembly->sources = co_await reading;
    }
    assembly->pictures = std::make_shared<PdfWriter>();
    // The document of the first logical page supplies the info source, even if that page is later
    // omitted.
    assembly->infoSource = slotOfDocument.value(document.page(0).ref.documentIndex);

    // Which pages keep their content: the rest are rendered.
    std::vector<bool> keepsContent(size_t(count), false);
    QList<int> asPictures;
    for (int i = 0; i < count; ++i) {
        const PdfEditorDocumentPage &page = document.page(i);
        const SourceStructure &source = assembly->sources[size_t(slotOfDocument.value(page.ref.documentIndex))];
        // value() yields an empty size for a page index beyond the list, so a missing page is
        // treated like one that cannot be copied and goes to the renderer.
        const QSizeF shown = source.shownSizes.value(page.ref.pageIndex);
        const bool readable = source.document && !shown.isEmpty();
        const bool wanted = output == PdfEditorPageOutput::keepContent && page.filter == PdfEditorPageFilter::none;
        keepsContent[size_t(i)] = wanted && readable;
        // Only pages that should have kept their content are reported; flattened or filtered pages
        // are pictures by request.
        if (wanted && !readable)
            asPictures.append(i);
    }

    struct Render {
        QFuture<QImage> image;
        QSizeF size;
    };
    // Indexed by logical page. Entries of pages that keep their content are never filled.
    std::vector<Render> renders(count);
    int issued = 0;
    // Returns the first page at or after `from` that must be rendered, or count if there is none.
    const auto skipToPicture = [&](int from) {
        while (from < count && keepsContent[size_t(from)])
            ++from;
        return from;
    };

    // Starts as a finished, successful write, so the first picture page needs no special case when
    // it awaits the previous one.
    QFuture<std::exception_ptr> writing = QtFuture::makeReadyFuture(std::exception_ptr());
    QHash<QByteArray, PdfImage> knownSignatures;
    QList<int> omitted;
    int picturePages = 0;
    issued = skipToPicture(0);

    for (int i = 0; i < count; ++i) {
        const PdfEditorDocumentPage &source = document.page(i);
        const int slot = slotOfDocument.value(source.ref.documentIndex);
        if (keepsContent[size_t(i)]) {
            const QSizeF shown = assembly->sources[size_t(slot)].shownSizes.value(source.ref.pageIndex);
            const int turns = normalizedQuarterTurns(source.rotation);
            // The crop is relative to the turned page, so the sides are exchanged first: 595 × 842
            // with one turn is 842 × 595, and a crop half as wide then gives a content box of 421
            // × 595.
            const QSizeF turned = turns % 2 != 0 ? shown.transposed() : shown;
            const PdfEditorCropRect &crop = source.crop;
            PdfAssemblyPage page;
            page.source = slot;
            page.pageIndex = source.ref.pageIndex;
            page.quarterTurns = turns;
            if (!crop.isFull())
                page.crop = QRectF(crop.left(), crop.top(), crop.width(), crop.height());
            const QSizeF content(turned.width() * page.crop.width(), turned.height() * page.crop.height());
            if (const std::optional<PdfEditorPageFormat> sheet = layoutPageFormat(source.size, content)) {
                page.sheet = QSizeF(sheet->width, sheet->height);
                page.contentOnSheet = fitCentred(content, page.sheet);
            }
            // No picture is set, so only texts and signatures will be drawn. Signature images are
            // left empty here and decoded in finishAssembly, off this thread.
            if (!source.texts.isEmpty() || !source.signatures.isEmpty()) {
                PdfEditorExportPage overlay;
                overlay.contentSize = content;
                overlay.texts = source.texts;
                overlay.signatures = source.signatures;
                page.overlayPage = int(assembly->overlays.size());
                assembly->overlays.push_back(overlay);
            }
            assembly->pages.push_back(page);
            continue;
        }

        // Keeps a window of requests open: with only picture pages, page 0 requests pages 0, 1 and
        // 2, and page 1 adds page 3. Pages that keep their content are jumped over. `issued` is
        // the next picture page not yet requested, so page i itself has been requested when the
        // loop ends.
        while (issued < count && issued <= i + kRenderAhead) {
            const PdfEditorPageRef ref = document.page(issued).ref;
            const int at = slotOfDocument.value(ref.documentIndex);
            // The first page of a slot awaits its opening; later pages reuse the stored pointer,
            // so no task is awaited twice.
            if (!documents[at]) {
                awaited[size_t(at)] = true;
                PdfRasterDocumentPtr opened = co_await opening[at];
                documents[at] = std::move(opened);
                if (!documents[at])
                    throw PdfRasterizerError(QStringLiteral("The document could not be opened."));
            }
            const QSizeF size = documents[at]->pageSize(ref.pageIndex);
            // A zero-area page box (seen in real files) has nothing to show and
            // no sheet to write: it is left out like a page that fails to render.
            const bool degenerate = !(size.width() > 0 && size.height() > 0) || !std::isfinite(size.width())
                                    || !std::isfinite(size.height());
            // A ready null image sends a degenerate page down the same path as a failed render.
            renders[issued] = {degenerate ? QtFuture::makeReadyFuture(QImage())
                                          : documents[at]->renderPage(
                                              ref.pageIndex, pdfRenderPixelSize(size, pixelsPerPoint), Qt::white),
                               size};
            issued = skipToPicture(issued + 1);
        }

        // Takes the future out of the list so that the picture can be freed after this page. Left
        // there, every rendered page would stay in memory until the export ends.
        const QFuture<QImage> rendering = std::exchange(renders[i].image, QFuture<QImage>());
        const QImage rendered = co_await rendering;
        if (rendered.isNull()) {
            omitted.append(i); // the rasteriser could not render this page: leave it out
            // An omitted page is not saved as a picture either. picturePages is not advanced, so
            // the numbering of written pages has no gap.
            asPictures.removeOne(i);
            continue;
        }

        const PageSettings settings{renders[i].size, source};
        const QFuture<PreparedPage> preparing =
            runInBackground(preparePage, rendered, settings, quality, knownSignatures);
        const PreparedPage prepared = co_await preparing;
        if (prepared.error)
            std::rethrow_exception(prepared.error);
        for (qsizetype s = 0; s < prepared.page.signatures.size(); ++s)
            knownSignatures.insert(prepared.page.signatures[s].imageBytes(), prepared.page.signatureImages[s]);

        // Waiting here allows one write at a time, in page order, while the previous page's write
        // may still overlap this page's preparation.
        if (const std::exception_ptr failed = co_await writing)
            std::rethrow_exception(failed);
        writing = runInBackground(writePage, assembly->pictures, prepared.page);
        PdfAssemblyPage page;
        page.source = slot;
        page.pageIndex = source.ref.pageIndex;
        // Equals the page's position in the picture writer. Turn, crop and sheet are not set
        // because the written picture page already includes them.
        page.picturePage = picturePages++;
        assembly->pages.push_back(page);
    }
    // finishAssembly reads the writer on a worker thread, so the last write must be over, and its
    // error seen, before that starts.
    if (const std::exception_ptr failed = co_await writing)
        std::rethrow_exception(failed);
    // Openings nobody needed are still awaited, so none outlives the export unseen.
    for (size_t slot = 0; slot < opening.size(); ++slot) {
        if (awaited[slot])
            continue;
        try {
            co_await opening[slot];
        } catch (...) {
            // Not needed: its pages kept their structure.
        }
    }
    // Reached only when every page was a picture page that failed to render, so asPictures has
    // been emptied as well.
    if (assembly->pages.empty())
        co_return PdfEditorExportResult{QByteArray(), omitted, {}};

    // From here the worker owns the assembly's contents; it fills in the overlays' signature
    // images, so nothing here may touch them meanwhile.
    const QFuture<Finished> finishing = runInBackground(finishAssembly, assembly);
    const Finished finished = co_await finishing;
    if (finished.error)
        std::rethrow_exception(finished.error);
    co_return PdfEditorExportResult{finished.bytes, omitted, asPictures};
}
