#include "server/operations/operations.h"

#include "server/office/office_input.h"
#include "services/operations/page_layout.h"
#include "services/pdf_render/pdf_writer.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Reads the first upload only, and there must be one: front() on an empty list is undefined.
ConversionReply toPdf(const ConversionRequest &request, ConversionJob &job, OfficeFamily family)
{
    const UploadedFile &file = request.files.front();
    return ConversionReply::file(officeDocumentToPdf(file, family, job), "application/pdf", file,
                                 QStringLiteral("pdf"));
}

PageLayout layoutOf(const ConversionRequest &request)
{
    try {
        return PageLayout::fromQuery(request.query);
    } catch (const std::invalid_argument &e) {
        throw HttpError(422, QString::fromStdString(e.what()));
    }
}

// Lays plain text on pages of the asked size, orientation and margin: lines
// wrapped at spaces (a word wider than the line is cut), a new page when one
// is full. The text stays real text, in the writer's fonts (any script).
class TextPages
{
public:
    TextPages(const PageLayout &layout, ConversionJob &job)
        : m_page(layout.textPage()), m_margin(layout.textMarginPoints()), m_job(job)
    {
        m_width = std::max(36.0, m_page.width() - 2 * m_margin);
        m_writer.addPage(m_page);
        m_lineHeight = m_writer.textSize(QStringLiteral("Ag"), m_style).height();
        m_y = m_margin;
    }

    void addParagraph(const QString &paragraph)
    {
        // Each line takes as many words as fit, found by halving: a few
        // measurements per line rather than one per word.
        QStringList words = paragraph.split(u' ');
        qsizetype i = 0;
        while (i < words.size()) {
            const QString rest = QStringList(words.mid(i)).join(u' ');
            if (fits(rest)) {
                emitLine(rest);
                return;
            }
            if (!fits(words[i])) {
                words[i] = emitLongestPrefix(words[i]); // a word wider than the line is cut
                continue;
            }
            qsizetype low = 1, high = words.size() - i - 1;
            while (low < high) {
                const qsizetype mid = (low + high + 1) / 2;
                if (fits(QStringList(words.mid(i, mid)).join(u' ')))
                    low = mid;
                else
                    high = mid - 1;
            }
            emitLine(QStringList(words.mid(i, low)).join(u' '));
            i += low;
        }
    }

    QByteArray finish() { return m_writer.finish(); }

private:
    bool fits(const QString &text) { return text.size() <= 1 || m_writer.textSize(text, m_style).width() <= m_width; }

    // Emits the longest start of `text` that fits and returns the rest.
    QString emitLongestPrefix(const QString &text)
    {
        qsizetype low = 1, high = text.size() - 1;
        while (low < high) {
            const qsizetype mid = (low + high + 1) / 2;
            if (fits(text.left(mid)))
                low = mid;
            else
                high = mid - 1;
        }
        emitLine(text.left(low));
        return text.mid(low);
    }

    void emitLine(const QString &text)
    {
        // A line in a taller fallback face (CJK, say) takes its own height.
        const bool blank = text.trimmed().isEmpty();
        const double height = blank ? m_lineHeight : std::max(m_lineHeight, m_writer.textSize(text, m_style).height());
        if (m_y + height > m_page.height() - m_margin + 0.01 && m_y > m_margin) {
            m_job.checkCancelled();
            m_writer.addPage(m_page);
            m_y = m_margin;
        }
        if (!blank)
            m_writer.drawText(text, m_style, QPointF(m_margin, m_y));
        m_y += height + leading;
    }

    static constexpr double leading = 3; // points between lines

    const QSizeF m_page;
    const double m_margin;
    ConversionJob &m_job;
    PdfWriter m_writer;
    PdfTextStyle m_style{11, QColor(0, 0, 0), false};
    double m_width = 0;
    double m_lineHeight = 14;
    double m_y = 0;
};

QByteArray textToPdf(const QByteArray &bytes, const PageLayout &layout, ConversionJob &job)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\f', u'\n');
    text.replace(u'\t', QStringLiteral("    "));
    if (text.endsWith(u'\n'))
        text.chop(1);
    TextPages pages(layout, job);
    for (const QString &paragraph : text.split(u'\n'))
        pages.addParagraph(paragraph);
    return pages.finish();
}

} // namespace

ConversionReply docxToPdf(const ConversionRequest &request, ConversionJob &job)
{
    // The text page's own layout, when the user chose one; everything else
    // (documents, text with the standard page) goes to the office as before.
    const PageLayout layout = layoutOf(request);
    const UploadedFile &file = request.files.front();
    if (!layout.isDefault() && officeInputFor(file, OfficeFamily::text).extension == QLatin1String("txt"))
        return ConversionReply::file(textToPdf(file.bytes, layout, job), "application/pdf", file,
                                     QStringLiteral("pdf"));
    return toPdf(request, job, OfficeFamily::text);
}

ConversionReply excelToPdf(const ConversionRequest &request, ConversionJob &job)
{
    return toPdf(request, job, OfficeFamily::spreadsheet);
}

ConversionReply powerpointToPdf(const ConversionRequest &request, ConversionJob &job)
{
    return toPdf(request, job, OfficeFamily::presentation);
}
