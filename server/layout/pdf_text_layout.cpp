#include "server/layout/pdf_text_layout.h"

#include "server/child_process.h"
#include "server/ocr/ocr_engine.h"
#include "server/pdf_input.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace {

constexpr double ocrDpi = 300.0;
constexpr std::chrono::minutes toolLimit{10};

QRectF boxOf(const QXmlStreamAttributes &a)
{
    const double left = a.value(QLatin1String("xMin")).toDouble();
    const double top = a.value(QLatin1String("yMin")).toDouble();
    return QRectF(left, top, a.value(QLatin1String("xMax")).toDouble() - left,
                  a.value(QLatin1String("yMax")).toDouble() - top);
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

std::vector<LayoutPage> readPdfTextLayer(const QByteArray &pdf, ConversionJob &job)
{
    const QString path = QDir(job.workDir()).filePath(QStringLiteral("layout-input.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        throw HttpError(500, QStringLiteral("The server could not store the upload."));
    file.close();

    // Blocks, lines and words in reading order, as the layout analysis of
    // the system's PDF text tool finds them.
    int exitCode = -1;
    const QByteArray xhtml =
        runTool({QStringLiteral("pdftotext"), QStringLiteral("-bbox-layout"), QStringLiteral("-enc"),
                 QStringLiteral("UTF-8"), QStringLiteral("-q"), path, QStringLiteral("-")},
                toolLimit, job.cancelledFlag(), &exitCode);
    QFile::remove(path);
    if (exitCode != 0)
        throw HttpError(422, QStringLiteral("The text of the PDF could not be read."));

    std::vector<LayoutPage> pages;
    QXmlStreamReader xml(xhtml);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("page")) {
            LayoutPage page;
            page.size = QSizeF(xml.attributes().value(QLatin1String("width")).toDouble(),
                               xml.attributes().value(QLatin1String("height")).toDouble());
            pages.push_back(page);
        } else if (name == QLatin1String("block") && !pages.empty()) {
            pages.back().blocks.append(LayoutBlock{});
        } else if (name == QLatin1String("line") && !pages.empty() && !pages.back().blocks.isEmpty()) {
            pages.back().blocks.last().lines.append(LayoutLine{});
        } else if (name == QLatin1String("word") && !pages.empty() && !pages.back().blocks.isEmpty()
                   && !pages.back().blocks.last().lines.isEmpty()) {
            const QRectF box = boxOf(xml.attributes());
            const QString text = xml.readElementText().trimmed();
            if (!text.isEmpty())
                pages.back().blocks.last().lines.last().words.append({text, box});
        }
    }
    return pages;
}

LayoutPage recognizePdfPage(const PdfRasterDocument &document, int index, const QString &ocrLanguages,
                            ConversionJob &job)
{
    job.checkCancelled();
    const QSizeF points = document.pageSize(index);
    const QSize pixels = pdfRenderPixelSize(points, ocrDpi / 72.0);
    if (qint64(pixels.width()) * pixels.height() > job.maxPixels())
        throw HttpError(413, QStringLiteral("Page %1 is too large to recognise its text.").arg(index + 1));
    const PixelReservation reserved = job.reservePixels(qint64(pixels.width()) * pixels.height());
    QImage image;
    try {
        image = document.renderPage(index, pixels, Qt::white).result();
    } catch (const PdfRasterizerError &) {
    }
    if (image.isNull())
        throw HttpError(422, QStringLiteral("Page %1 could not be rendered.").arg(index + 1));
    image.setDotsPerMeterX(qRound(ocrDpi / 0.0254));
    image.setDotsPerMeterY(qRound(ocrDpi / 0.0254));
    LayoutPage page = recognizeText(image, ocrLanguages, job);
    // Back from pixels to points.
    const double scale = 72.0 / ocrDpi;
    for (LayoutBlock &block : page.blocks) {
        for (LayoutLine &line : block.lines) {
            for (LayoutWord &word : line.words)
                word.box = QRectF(word.box.topLeft() * scale, word.box.size() * scale);
        }
    }
    page.size = points;
    page.picture = pngOf(image);
    return page;
}

std::vector<LayoutPage> pdfTextLayout(const UploadedFile &file, const QString &ocrLanguages, ConversionJob &job)
{
    const PdfRasterDocumentPtr document = openRasterPdf(file);
    std::vector<LayoutPage> pages = readPdfTextLayer(file.bytes, job);
    pages.resize(size_t(document->pageCount()));
    for (int index = 0; index < document->pageCount(); ++index) {
        LayoutPage &page = pages[size_t(index)];
        if (page.size.isEmpty())
            page.size = document->pageSize(index);
        if (!page.hasText())
            page = recognizePdfPage(*document, index, ocrLanguages, job);
    }
    document->close();
    return pages;
}
