#include "server/operations/operations.h"

#include "server/content_sniffer.h"
#include "server/image_input.h"
#include "server/ocr/ocr_engine.h"
#include "server/pdf_input.h"
#include "services/pdf/pdf_stream_packing.h"
#include "services/pdf/pdf_text_layer.h"

#include <QPdfDocument>
#include <QThread>
#include <QTransform>

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace {

constexpr double renderDpi = 300;

// Where the picture of one page of the result comes from: a page of the
// uploaded PDF, rendered, or a page of an uploaded picture, decoded.
struct PageSource {
    int pdfPage = -1;
    int file = -1;
    int picturePage = 0;
    qint64 picturePixels = 0; // of the decoded picture
};

struct PageResult {
    bool read = false;
    LayoutPage text; // boxes in the pixels of the upright picture
    int turn = 0;
    QSize pixels; // of the upright picture
};

bool wantsRedo(const ConversionRequest &request)
{
    const QString value = request.queryValue(QStringLiteral("redo")).trimmed().toLower();
    return value == QLatin1String("1") || value == QLatin1String("true") || value == QLatin1String("yes");
}

PdfStructureDocumentPtr openStructure(const QByteArray &bytes, const UploadedFile &file)
{
    try {
        return PdfStructureDocument::open(bytes);
    } catch (const PdfStructureError &error) {
        throw HttpError(422, QStringLiteral("%1 could not be read: %2")
                                 .arg(describeUpload(file), error.needsPassword()
                                                                ? QStringLiteral("The PDF file is password-protected.")
                                                                : QStringLiteral("The file is not a readable PDF.")));
    }
}

// The page's picture as shown (its rotation applied), with the pixels it
// holds reserved for as long as the reservation lives.
QImage pagePicture(const PageSource &source, const ConversionRequest &request, const PdfRasterDocument *raster,
                   QSizeF shownPoints, ConversionJob &job, std::optional<PixelReservation> &reservation)
{
    if (source.pdfPage < 0) {
        const UploadedFile &file = request.files[size_t(source.file)];
        reservation.emplace(job.reservePixels(source.picturePixels));
        return decodeImage(file, job.maxPixels(), source.picturePage);
    }
    const QSize pixels = pdfRenderPixelSize(shownPoints, renderDpi / 72.0);
    if (qint64(pixels.width()) * pixels.height() > job.maxPixels())
        throw HttpError(413, QStringLiteral("Page %1 is too large to recognise its text.").arg(source.pdfPage + 1));
    reservation.emplace(job.reservePixels(qint64(pixels.width()) * pixels.height()));
    QImage image;
    try {
        image = raster->renderPage(source.pdfPage, pixels, Qt::white).result();
    } catch (const PdfRasterizerError &) {
    }
    if (image.isNull())
        throw HttpError(422, QStringLiteral("Page %1 could not be rendered.").arg(source.pdfPage + 1));
    image.setDotsPerMeterX(qRound(renderDpi / 0.0254));
    image.setDotsPerMeterY(qRound(renderDpi / 0.0254));
    return image;
}

PageResult readPage(const PageSource &source, const ConversionRequest &request, const PdfRasterDocument *raster,
                    QSizeF shownPoints, const QString &languages, ConversionJob &job)
{
    std::optional<PixelReservation> reservation;
    QImage image = pagePicture(source, request, raster, shownPoints, job, reservation);
    // A grey copy is what the engine reads anyway, at a quarter of the memory.
    image = image.convertToFormat(QImage::Format_Grayscale8);
    PageResult result;
    result.turn = uprightRotation(image, job);
    if (result.turn != 0) {
        const int dpm = image.dotsPerMeterX();
        image = image.transformed(QTransform().rotate(result.turn));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
    }
    result.text = recognizeText(image, languages, job);
    result.pixels = image.size();
    result.read = true;
    return result;
}

// Reads the pages side by side, as many at a time as the engine may run
// (each reading waits for a free slot there), pictures and renders counted
// against the job's pixels. The first failure stops the others and is
// thrown here.
void readPages(std::vector<PageResult> &results, const std::vector<int> &wanted, const std::vector<PageSource> &sources,
               const std::vector<QSizeF> &shown, const ConversionRequest &request, const PdfRasterDocument *raster,
               const QString &languages, ConversionJob &job)
{
    job.workDir(); // made once, before the threads share it
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto work = [&] {
        while (!failed.load()) {
            const size_t slot = next.fetch_add(1);
            if (slot >= wanted.size())
                return;
            const int index = wanted[slot];
            try {
                job.checkCancelled();
                results[size_t(index)] =
                    readPage(sources[size_t(index)], request, raster, shown[size_t(index)], languages, job);
            } catch (...) {
                const std::lock_guard lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
                failed = true;
            }
        }
    };
    const size_t threads = std::min(wanted.size(), size_t(std::max(1, QThread::idealThreadCount())));
    std::vector<std::thread> workers;
    for (size_t i = 1; i < threads; ++i)
        workers.emplace_back(work);
    work();
    for (std::thread &worker : workers)
        worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

PdfTextLayer layerOf(const PageResult &result, QSizeF shownPoints)
{
    PdfTextLayer layer;
    layer.turn = result.turn;
    // The picture fills the page as shown once turned.
    const QSizeF upright = result.turn % 180 == 0 ? shownPoints : shownPoints.transposed();
    const double sx = upright.width() / result.pixels.width();
    const double sy = upright.height() / result.pixels.height();
    for (const LayoutBlock &block : result.text.blocks) {
        for (const LayoutLine &line : block.lines) {
            PdfTextLayerLine out;
            for (const LayoutWord &word : line.words)
                out.words.append({word.text, QRectF(word.box.x() * sx, word.box.y() * sy, word.box.width() * sx,
                                                    word.box.height() * sy)});
            if (!out.words.isEmpty())
                layer.lines.append(out);
        }
    }
    return layer;
}

} // namespace

ConversionReply ocrPdf(const ConversionRequest &request, ConversionJob &job)
{
    const UploadedFile &first = request.files.front();
    const bool fromPdf = sniffContent(first.bytes) == ContentKind::pdf;
    const QString languages = ocrLanguages(request.queryValue(QStringLiteral("lang")));
    const bool redo = wantsRedo(request);

    // Pictures become a PDF first (one page each, every page of a TIFF);
    // their text is then read from the decoded pictures themselves.
    QByteArray base;
    std::vector<PageSource> sources;
    if (fromPdf) {
        if (request.files.size() > 1)
            throw HttpError(400, QStringLiteral("Send one PDF at a time, or pictures only."));
        base = first.bytes;
    } else {
        for (size_t i = 0; i < request.files.size(); ++i) {
            const std::vector<ImageInput> pages = inspectImagePages(request.files[i], job.maxPixels());
            for (size_t page = 0; page < pages.size(); ++page) {
                const QSize size = pages[page].size;
                sources.push_back({-1, int(i), int(page), qint64(size.width()) * size.height()});
            }
        }
        // A scan comes back at the size it was scanned at; a stated 72 is
        // what many phones write whatever the picture, so it says nothing.
        base = picturesToPdf(request, job, 73).body;
    }

    const PdfStructureDocumentPtr document = openStructure(base, first);
    PdfTextLayerWriter writer(document);
    const int pageCount = document->pageCount();
    std::vector<QSizeF> shown;
    for (int page = 0; page < pageCount; ++page)
        shown.push_back(writer.shownSize(page));

    // A page with text keeps it, unless asked to read it again; then the
    // layer an earlier reading left goes first, so that it is not doubled.
    std::vector<int> wanted;
    PdfRasterDocumentPtr raster;
    if (fromPdf) {
        const std::unique_ptr<QPdfDocument> text = openTextPdf(first);
        for (int page = 0; page < pageCount; ++page) {
            sources.push_back({page, -1, 0, 0});
            const bool hasText = page < text->pageCount() && !text->getAllText(page).text().trimmed().isEmpty();
            if (hasText && !redo)
                continue;
            writer.removeLayers(page);
            wanted.push_back(page);
        }
        if (!wanted.empty())
            raster = openRasterPdf(first);
    } else {
        for (int page = 0; page < pageCount; ++page)
            wanted.push_back(page);
    }

    std::vector<PageResult> results(static_cast<size_t>(pageCount));
    readPages(results, wanted, sources, shown, request, raster.get(), languages, job);
    if (raster)
        raster->close();

    int pagesWithText = 0;
    QStringList used;
    for (int page = 0; page < pageCount; ++page) {
        const PageResult &result = results[size_t(page)];
        if (!result.read)
            continue;
        if (!used.contains(result.text.ocrLanguages))
            used.append(result.text.ocrLanguages);
        if (!result.text.hasText() && result.turn == 0)
            continue;
        writer.addLayer(page, layerOf(result, shown[size_t(page)]));
        if (result.text.hasText())
            ++pagesWithText;
    }
    job.checkCancelled();

    QByteArray pdf;
    try {
        // A PDF that opened without a password but carries an owner's
        // restrictions keeps them.
        packJpegPictureStreams(document->qpdf());
        PdfWriteOptions options;
        options.keepEncryption = true;
        pdf = writePdfStructure(*document, options);
    } catch (const PdfStructureError &) {
        throw HttpError(500, QStringLiteral("The server could not write the PDF."));
    }
    ConversionReply reply = ConversionReply::file(std::move(pdf), "application/pdf", first, QStringLiteral("pdf"));
    reply.headers.append({"X-Ocr-Language", used.join(QLatin1String(", ")).toLatin1()});
    reply.headers.append({"X-Ocr-Pages-With-Text", QByteArray::number(pagesWithText)});
    reply.headers.append({"X-Ocr-Pages", QByteArray::number(pageCount)});
    return reply;
}
