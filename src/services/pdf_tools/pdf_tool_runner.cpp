#include "services/pdf_tools/pdf_tool_runner.h"

#include "core/background_work.h"
#include "services/archive/zip_archive.h"
#include "services/pdf/pdf_structure.h"
#include "services/pdf_render/pdf_rasterizer.h"

#include <QCoroFuture>

namespace {

// Page count, and bytes the rasteriser can open: a locked file is drawn from
// an unlocked copy that never leaves memory.
struct Opened {
    int pageCount = 0;
    bool encrypted = false;
    QByteArray drawable;
};

Opened openForInspection(const PdfToolInput &input)
{
    const PdfStructureDocumentPtr document = PdfStructureDocument::open(input.bytes, input.password);
    Opened opened{document->pageCount(), document->wasEncrypted(), input.bytes};
    if (opened.encrypted)
        opened.drawable = writePdfStructure(*document);
    return opened;
}

class BackgroundPdfToolRunner final : public PdfToolRunner
{
public:
    QCoro::Task<PdfToolFileInfo> inspect(PdfToolInput input, QSize thumbnailSize) override
    {
        QFuture<Opened> opening = runInBackground(openForInspection, input);
        const Opened opened = co_await opening;
        PdfToolFileInfo info{opened.pageCount, {}, opened.encrypted};
        if (opened.pageCount == 0)
            co_return info;
        try {
            const std::shared_ptr<PdfRasterizer> rasterizer = defaultPdfRasterizer();
            QFuture<PdfRasterDocumentPtr> rasterOpening = rasterizer->open(opened.drawable);
            const PdfRasterDocumentPtr raster = co_await rasterOpening;
            const QSizeF points = raster->pageSize(0);
            const double scale =
                std::min(thumbnailSize.width() / points.width(), thumbnailSize.height() / points.height());
            QFuture<QImage> rendering = raster->renderPage(0, pdfRenderPixelSize(points, scale));
            info.thumbnail = co_await rendering;
        } catch (const PdfRasterizerError &) {
            // The structure reads but the page does not draw: the file stays
            // usable, it only shows no thumbnail.
        }
        co_return info;
    }

    QCoro::Task<QByteArray> merge(QList<PdfToolInput> inputs, PdfToolProgress progress) override
    {
        QFuture<QByteArray> work = runInBackground(
            [](const QList<PdfToolInput> &in, const PdfToolProgress &p) { return mergePdfs(in, p); }, inputs, progress);
        co_return co_await work;
    }

    QCoro::Task<QList<PdfSplitPart>> split(PdfToolInput input, PdfSplitRequest request,
                                           PdfToolProgress progress) override
    {
        QFuture<QList<PdfSplitPart>> work = runInBackground([](const PdfToolInput &in, const PdfSplitRequest &r,
                                                               const PdfToolProgress &p) { return splitPdf(in, r, p); },
                                                            input, request, progress);
        co_return co_await work;
    }

    QCoro::Task<PdfCompressResult> compress(PdfToolInput input, PdfCompressLevel level,
                                            PdfToolProgress progress) override
    {
        QFuture<PdfCompressResult> work = runInBackground(
            [](const PdfToolInput &in, PdfCompressLevel l, const PdfToolProgress &p) { return compressPdf(in, l, p); },
            input, level, progress);
        co_return co_await work;
    }

    QCoro::Task<QByteArray> protect(PdfToolInput input, QString openPassword, PdfPermissions permissions) override
    {
        QFuture<QByteArray> work =
            runInBackground([](const PdfToolInput &in, const QString &password,
                               const PdfPermissions &allowed) { return protectPdf(in, password, allowed); },
                            input, openPassword, permissions);
        co_return co_await work;
    }

    QCoro::Task<QByteArray> unlock(PdfToolInput input) override
    {
        QFuture<QByteArray> work = runInBackground([](const PdfToolInput &in) { return unlockPdf(in); }, input);
        co_return co_await work;
    }

    QCoro::Task<QByteArray> zip(QList<PdfSplitPart> parts) override
    {
        QFuture<QByteArray> work = runInBackground(
            [](const QList<PdfSplitPart> &all) {
                QList<ZipArchiveEntry> entries;
                for (const PdfSplitPart &part : all)
                    entries.append({part.fileName, part.bytes, true});
                return writeZipArchive(entries);
            },
            parts);
        co_return co_await work;
    }

    QList<PdfPageRange> parseRanges(const QString &text, int pageCount, QString *error) const override
    {
        return parsePdfPageRanges(text, pageCount, error);
    }
};

} // namespace

std::shared_ptr<PdfToolRunner> defaultPdfToolRunner()
{
    static const std::shared_ptr<PdfToolRunner> runner = std::make_shared<BackgroundPdfToolRunner>();
    return runner;
}
