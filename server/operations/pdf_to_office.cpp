#include "server/operations/operations.h"

#include "server/layout/pdf_text_layout.h"
#include "server/ocr/ocr_engine.h"
#include "server/ooxml/docx_writer.h"
#include "server/ooxml/pptx_writer.h"
#include "server/ooxml/xlsx_writer.h"

#include <algorithm>

namespace {

std::vector<LayoutPage> layoutOf(const ConversionRequest &request, ConversionJob &job)
{
    return pdfTextLayout(request.files.front(), ocrLanguages(request.queryValue(QStringLiteral("lang"))), job);
}

ConversionReply reply(QByteArray body, const char *contentType, const ConversionRequest &request, const char *extension)
{
    return ConversionReply::file(std::move(body), contentType, request.files.front(), QString::fromLatin1(extension));
}

// Font size of a block from its words' heights, which run about a tenth
// over the size.
double fontSizeOf(const LayoutBlock &block)
{
    QList<double> heights;
    for (const LayoutLine &line : block.lines) {
        for (const LayoutWord &word : line.words)
            heights.append(word.box.height());
    }
    if (heights.isEmpty())
        return 12;
    std::sort(heights.begin(), heights.end());
    return std::max(4.0, heights.at(heights.size() / 2) / 1.1);
}

} // namespace

ConversionReply pdfToWord(const ConversionRequest &request, ConversionJob &job)
{
    const std::vector<LayoutPage> pages = layoutOf(request, job);
    DocxWriter writer(pages.empty() ? QSizeF() : pages.front().size);
    const QList<QList<PageParagraph>> paragraphs = documentParagraphs(pages);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            writer.addPageBreak();
        for (const PageParagraph &paragraph : paragraphs[i])
            writer.addParagraph(paragraph);
    }
    return reply(writer.finish(), "application/vnd.openxmlformats-officedocument.wordprocessingml.document", request,
                 "docx");
}

ConversionReply pdfToExcel(const ConversionRequest &request, ConversionJob &job)
{
    const std::vector<LayoutPage> pages = layoutOf(request, job);
    XlsxWriter writer;
    for (size_t i = 0; i < pages.size(); ++i)
        writer.addSheet(QStringLiteral("Page %1").arg(i + 1), tableRows(pages[i]));
    return reply(writer.finish(), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", request, "xlsx");
}

ConversionReply pdfToPowerpoint(const ConversionRequest &request, ConversionJob &job)
{
    const std::vector<LayoutPage> pages = layoutOf(request, job);
    PptxWriter writer(pages.empty() ? QSizeF(720, 405) : pages.front().size);
    const QRectF slideRect(QPointF(0, 0), writer.slideSize());
    for (const LayoutPage &page : pages) {
        // A page of another size is scaled into the slide, centred.
        const QRectF pageRect = fitCentred(page.size, slideRect);
        const double scale = page.size.width() > 0 ? pageRect.width() / page.size.width() : 1.0;
        PptxWriter::Slide slide;
        if (page.recognised) {
            // A scan stays a picture; its recognised text goes to the notes.
            slide.picture = {page.picture, QStringLiteral("png"), 0, 0};
            slide.pictureRect = pageRect;
            slide.notes = page.plainText();
        } else {
            for (const LayoutBlock &block : page.blocks) {
                QStringList lines;
                for (const LayoutLine &line : block.lines)
                    lines.append(line.text());
                const QRectF box = block.box();
                // A little room so that another font's wider glyphs still fit.
                const QRectF rect(pageRect.topLeft() + box.topLeft() * scale,
                                  QSizeF(box.width() * 1.1 + 4, box.height() + 4) * scale);
                slide.texts.append({rect, lines.join(QLatin1Char('\n')), fontSizeOf(block) * scale});
            }
        }
        writer.addSlide(slide);
    }
    return reply(writer.finish(), "application/vnd.openxmlformats-officedocument.presentationml.presentation", request,
                 "pptx");
}
