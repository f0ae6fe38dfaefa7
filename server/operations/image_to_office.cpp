#include "server/operations/operations.h"

#include "server/content_sniffer.h"
#include "server/image_input.h"
#include "server/ocr/ocr_engine.h"
#include "server/ooxml/docx_writer.h"
#include "server/ooxml/pptx_writer.h"
#include "server/ooxml/xlsx_writer.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The picture stays empty when the caller of recogniseAll did not ask for it.
struct RecognisedImage {
    EmbeddedImage picture;
    LayoutPage text;
};

// The upload's own bytes when a document can hold them as they are (PNG, or
// JPEG stored upright); otherwise the decoded picture as PNG.
EmbeddedImage embeddable(const UploadedFile &file, const QImage &decoded, int page)
{
    const ContentKind kind = sniffContent(file.bytes);
    const bool upright = !inspectImage(file, qint64(decoded.width()) * decoded.height()).needsTransform;
    if (upright && page == 0 && kind == ContentKind::png)
        return {file.bytes, QStringLiteral("png"), decoded.width(), decoded.height()};
    if (upright && page == 0 && kind == ContentKind::jpeg)
        return {file.bytes, QStringLiteral("jpeg"), decoded.width(), decoded.height()};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    decoded.save(&buffer, "PNG");
    return {png, QStringLiteral("png"), decoded.width(), decoded.height()};
}

// Every picture is checked before any is decoded, so a bad one late in the
// list costs no recognition; then they are decoded one at a time, so that
// only one is ever held in memory (the job's pixel grant counts one). Each
// page of a multi-page TIFF is a picture of its own.
std::vector<RecognisedImage> recogniseAll(const ConversionRequest &request, ConversionJob &job, bool keepPictures)
{
    const QString languages = ocrLanguages(request.queryValue(QStringLiteral("lang")));
    std::vector<size_t> pages;
    for (const UploadedFile &file : request.files)
        pages.push_back(inspectImagePages(file, job.maxPixels()).size());
    std::vector<RecognisedImage> out;
    for (size_t i = 0; i < request.files.size(); ++i) {
        for (size_t page = 0; page < pages[i]; ++page) {
            job.checkCancelled();
            const QImage image = decodeImage(request.files[i], job.maxPixels(), int(page));
            RecognisedImage item;
            item.text = recognizeText(image, languages, job);
            if (keepPictures)
                item.picture = embeddable(request.files[i], image, int(page));
            out.push_back(std::move(item));
        }
    }
    return out;
}

ConversionReply reply(QByteArray body, const char *contentType, const ConversionRequest &request, const char *extension)
{
    return ConversionReply::file(std::move(body), contentType, request.files.front(), QString::fromLatin1(extension));
}

} // namespace

ConversionReply imageToText(const ConversionRequest &request, ConversionJob &job)
{
    const QString requested = request.queryValue(QStringLiteral("lang"), QStringLiteral("auto"));
    const QString languages = ocrLanguages(requested);
    // The pages of a multi-page TIFF in order, a blank line between them, as
    // the pages of a PDF.
    const UploadedFile &file = request.files.front();
    const size_t pageCount = inspectImagePages(file, job.maxPixels()).size();
    QStringList texts;
    QStringList used;
    for (size_t index = 0; index < pageCount; ++index) {
        job.checkCancelled();
        const LayoutPage page = recognizeText(decodeImage(file, job.maxPixels(), int(index)), languages, job);
        if (page.hasText())
            texts.append(page.plainText());
        if (!used.contains(page.ocrLanguages))
            used.append(page.ocrLanguages);
    }
    QString text = texts.join(QLatin1String("\n\n"));
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    const QJsonObject body{
        {QStringLiteral("success"), true},
        {QStringLiteral("text"), text},
        {QStringLiteral("lang_requested"), requested},
        {QStringLiteral("lang_used"), used.join(QLatin1String(", "))},
        {QStringLiteral("ocr_languages"), installedOcrLanguages().join(QLatin1Char('+'))},
    };
    ConversionReply reply;
    reply.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    reply.contentType = "application/json";
    return reply;
}

// Each recognised block becomes a paragraph of its own, so line breaks follow the blocks and not
// the picture's width.
ConversionReply imageToWord(const ConversionRequest &request, ConversionJob &job)
{
    DocxWriter writer;
    for (const RecognisedImage &item : recogniseAll(request, job, true)) {
        writer.addPicture(item.picture);
        for (const LayoutBlock &block : item.text.blocks)
            writer.addParagraph(block.text());
    }
    return reply(writer.finish(), "application/vnd.openxmlformats-officedocument.wordprocessingml.document", request,
                 "docx");
}

// The sheets hold text alone, so no pictures are kept and none is encoded again. One upload gives
// the sheet "Text", several give "Image 1", "Image 2" and so on.
ConversionReply imageToExcel(const ConversionRequest &request, ConversionJob &job)
{
    XlsxWriter writer;
    const std::vector<RecognisedImage> items = recogniseAll(request, job, false);
    for (size_t i = 0; i < items.size(); ++i)
        writer.addSheet(items.size() == 1 ? QStringLiteral("Text") : QStringLiteral("Image %1").arg(i + 1),
                        tableRows(items[i].text));
    return reply(writer.finish(), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", request, "xlsx");
}

ConversionReply imageToPowerpoint(const ConversionRequest &request, ConversionJob &job)
{
    const std::vector<RecognisedImage> items = recogniseAll(request, job, true);
    // The first picture's shape, ten inches wide, sets the slides' size.
    const EmbeddedImage &first = items.front().picture;
    // A picture of 1600 x 1200 gives 0.75 and a slide of 720 x 540 points. Without a width the
    // slide is 16:9, 720 x 405.
    const double aspect = first.width > 0 ? double(first.height) / first.width : 0.5625;
    PptxWriter writer(QSizeF(720, 720 * aspect));
    // Read back from the writer, which may have limited the size. A picture of 100 x 1000 asks for
    // a height of 7200 points but gets 4032 (56 inches), so it is fitted at 403.2 wide with 158.4
    // free on either side.
    const QRectF slideRect(QPointF(0, 0), writer.slideSize());
    for (const RecognisedImage &item : items) {
        PptxWriter::Slide slide;
        slide.picture = item.picture;
        slide.pictureRect = fitCentred(QSizeF(item.picture.width, item.picture.height), slideRect);
        slide.notes = item.text.plainText();
        writer.addSlide(slide);
    }
    return reply(writer.finish(), "application/vnd.openxmlformats-officedocument.presentationml.presentation", request,
                 "pptx");
}
