#include "server/operations/operations.h"

#include "server/layout/pdf_text_layout.h"
#include "server/layout/running_text.h"
#include "server/ocr/ocr_engine.h"
#include "server/ooxml/docx_writer.h"
#include "server/ooxml/pptx_writer.h"
#include "server/ooxml/xlsx_writer.h"

#include <algorithm>
#include <limits>

namespace {

std::vector<LayoutPage> layoutOf(const ConversionRequest &request, ConversionJob &job,
                                 PageArtwork artwork = PageArtwork::none)
{
    return pdfTextLayout(request.files.front(), request.queryValue(QStringLiteral("lang")), job, artwork);
}

ConversionReply reply(QByteArray body, const char *contentType, const ConversionRequest &request, const char *extension)
{
    return ConversionReply::file(std::move(body), contentType, request.files.front(), QString::fromLatin1(extension));
}

} // namespace

ConversionReply pdfToWord(const ConversionRequest &request, ConversionJob &job)
{
    std::vector<LayoutPage> pages = layoutOf(request, job, PageArtwork::pictures);
    DocxWriter writer(pages.empty() ? QSizeF() : pages.front().size);
    // Running titles and page numbers go to the header and footer, not into the body.
    writer.setRunningText(takeRunningText(pages));
    const QList<QList<PageParagraph>> paragraphs = documentParagraphs(pages);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            writer.addPageBreak();
        // Each picture goes before the first paragraph below its top.
        QList<LayoutPicture> pictures = pages[size_t(i)].pictures;
        // A table's rules are the table's, not a picture.
        pictures.removeIf([&](const LayoutPicture &picture) {
            return std::any_of(paragraphs[i].begin(), paragraphs[i].end(), [&](const PageParagraph &paragraph) {
                const QRectF common = paragraph.box.intersected(picture.box);
                return paragraph.kind == PageParagraph::Kind::table
                       && common.width() * common.height() > picture.box.width() * picture.box.height() * 0.5;
            });
        });
        std::sort(pictures.begin(), pictures.end(),
                  [](const LayoutPicture &a, const LayoutPicture &b) { return a.box.top() < b.box.top(); });
        qsizetype next = 0;
        const auto addPicturesAbove = [&](double top) {
            for (; next < pictures.size() && pictures[next].box.top() < top; ++next) {
                const LayoutPicture &picture = pictures[next];
                // In pixels at 96 per inch, the size it had on the page.
                writer.addPicture({picture.bytes, picture.extension, qRound(picture.box.width() * 96 / 72),
                                   qRound(picture.box.height() * 96 / 72)});
            }
        };
        for (const PageParagraph &paragraph : paragraphs[i]) {
            addPicturesAbove(paragraph.box.top());
            writer.addParagraph(paragraph);
        }
        addPicturesAbove(std::numeric_limits<double>::infinity());
    }
    return reply(writer.finish(), "application/vnd.openxmlformats-officedocument.wordprocessingml.document", request,
                 "docx");
}

// A PDF without pages adds no sheet, and the writer then supplies a blank one.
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
    const std::vector<LayoutPage> pages = layoutOf(request, job, PageArtwork::background);
    const double bodySize = bodyFontSize(pages);
    PptxWriter writer(pages.empty() ? QSizeF(720, 405) : pages.front().size);
    const QRectF slideRect(QPointF(0, 0), writer.slideSize());
    for (const LayoutPage &page : pages) {
        // A page of another size is scaled into the slide, centred.
        const QRectF pageRect = fitCentred(page.size, slideRect);
        const double scale = page.size.width() > 0 ? pageRect.width() / page.size.width() : 1.0;
        const auto onSlide = [&](const QRectF &box) {
            return QRectF(pageRect.topLeft() + box.topLeft() * scale, box.size() * scale);
        };
        PptxWriter::Slide slide;
        if (page.recognised) {
            // A scan stays a picture; its recognised text goes to the notes.
            slide.picture = {page.picture, QStringLiteral("png"), 0, 0};
            slide.pictureRect = pageRect;
            slide.notes = page.plainText();
            writer.addSlide(slide);
            continue;
        }
        // Pictures, drawings and coloured areas stay as the slide's
        // background, the text in boxes over it.
        if (!page.background.bytes.isEmpty()) {
            slide.picture = {page.background.bytes, page.background.extension, page.background.pixels.width(),
                             page.background.pixels.height()};
            slide.pictureRect = pageRect;
        }
        for (PageParagraph paragraph : pageParagraphs(page, bodySize)) {
            const double fallback = paragraph.lineSize * scale;
            if (paragraph.kind == PageParagraph::Kind::table) {
                // Cells start a little left of their text (the cell's inner margin).
                QList<double> lefts;
                for (double left : paragraph.columnLefts)
                    lefts.append(pageRect.left() + left * scale - 3.6);
                QRectF box = onSlide(paragraph.box);
                if (!lefts.isEmpty())
                    box.setLeft(lefts.front());
                box.setRight(box.right() + 7.2 + fallback);
                slide.tables.append({box, paragraph.rows, lefts, fallback});
                continue;
            }
            for (TextRun &run : paragraph.runs)
                run.fontSize *= scale;
            // A little room so that another font's wider glyphs still fit on the lines they had.
            const QRectF box = onSlide(paragraph.box);
            const int listNumber = paragraph.kind != PageParagraph::Kind::listItem ? -1
                                   : paragraph.numbered                            ? paragraph.number
                                                                                   : 0;
            // A line alone gets room to the right so that a wider font keeps it on one line.
            const double width =
                paragraph.lineCount == 1
                    ? std::max(box.width() * 1.05 + 4, std::min(box.width() * 1.4 + 12, slideRect.right() - box.left()))
                    : box.width() * 1.05 + 4;
            slide.texts.append({QRectF(box.topLeft(), QSizeF(width, box.height())), paragraph.runs, fallback,
                                listNumber, std::max(0.0, paragraph.firstLineIndent) * scale,
                                paragraph.lineCount == 1});
        }
        writer.addSlide(slide);
    }
    return reply(writer.finish(), "application/vnd.openxmlformats-officedocument.presentationml.presentation", request,
                 "pptx");
}
