/*
 * Splits one PDF into parts, or extracts chosen pages into a single new PDF. Every mode is first
 * reduced to a list of page ranges counted from 1, so the later steps need not know where the
 * ranges came from. Each output is then built in an assembly of its own, while one progress
 * counter runs on across all of them.
 */
#include "services/pdf/pdf_tools.h"
#include "services/pdf/pdf_tools_assembly.h"
#include <QHash>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFOutlineObjectHelper.hh>

#include <algorithm>
#include <map>

using namespace pdftools;

namespace {

QString rangeName(const PdfPageRange &range)
{
    return range.first == range.last ? QString::number(range.first)
                                     : QStringLiteral("%1-%2").arg(range.first).arg(range.last);
}

// Where each top-level bookmark starts a part: its page, in page order. Pages
// before the first bookmark make a part of their own.
QList<PdfPageRange> bookmarkRanges(QPDF &qpdf, int pageCount)
{
    std::map<QPDFObjGen, int> pageNumbers;
    const auto &pages = qpdf.getAllPages();
    for (size_t i = 0; i < pages.size(); ++i) {
        // Maps each page object to its number, counted from 1; if an object is listed twice, its
        // first position stands.
        pageNumbers.try_emplace(pages[i].getObjGen(), int(i) + 1);
    }
    QList<int> starts;
    QPDFOutlineDocumentHelper outlines(qpdf);
    for (QPDFOutlineObjectHelper &item : outlines.getTopLevelOutlines()) {
        // A named destination may be held as << /D [...] >>, which qpdf's
        // own page lookup does not open.
        QPDFObjectHandle dest = item.getDest();
        if (dest.isDictionary()) {
            dest = dest.getKey("/D");
        }
        QPDFObjectHandle page =
            dest.isArray() && dest.getArrayNItems() > 0 ? dest.getArrayItem(0) : QPDFObjectHandle::newNull();
        // Bookmarks whose target is not a page object of this document are passed over and start
        // no part.
        const auto found = page.isIndirect() ? pageNumbers.find(page.getObjGen()) : pageNumbers.end();
        if (found != pageNumbers.end()) {
            starts.append(found->second);
        }
    }
    // Has to come before page 1 is added below, or the list could never be empty.
    if (starts.isEmpty()) {
        throw PdfToolError(QStringLiteral("This PDF has no bookmarks to split it at."));
    }
    // Page 1 is added so that leading pages are not lost; sorting then lets unique() drop repeats.
    // Bookmarks at 5, 3 and 5 in a 10-page PDF give starts 1, 3, 5 and parts 1-2, 3-4, 5-10.
    starts.append(1);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    QList<PdfPageRange> ranges;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        ranges.append({starts[i], i + 1 < starts.size() ? starts[i + 1] - 1 : pageCount});
    }
    return ranges;
}

QList<PdfPageRange> checkedRanges(const QList<PdfPageRange> &ranges, int pageCount)
{
    if (ranges.isEmpty()) {
        throw PdfToolError(QStringLiteral("Type the pages to use, such as \"1-3, 5, 8-\"."));
    }
    for (const PdfPageRange &range : ranges) {
        // Together these tests put both ends within the document, which the page loop in
        // assemble() relies on. Order, overlaps and repeats are left as given.
        if (range.first < 1 || range.last > pageCount || range.first > range.last) {
            throw PdfToolError(
                QStringLiteral("Pages %1 do not exist: this PDF has %2 pages.").arg(rangeName(range)).arg(pageCount));
        }
    }
    return ranges;
}

QList<PdfPageRange> everyN(int n, int pageCount)
{
    if (n < 1) {
        throw PdfToolError(QStringLiteral("Choose how many pages each part has: 1 or more."));
    }
    QList<PdfPageRange> ranges;
    for (int first = 1; first <= pageCount; first += n) {
        // The last part takes what is left: 10 pages in fours give 1-4, 5-8 and 9-10.
        ranges.append({first, std::min(first + n - 1, pageCount)});
    }
    return ranges;
}

// Builds one output from the ranges in the order given; a page named twice is appended twice. The
// caller owns `done`, so the count carries on from one part to the next.
QByteArray assemble(const PdfStructureDocumentPtr &doc, const QList<PdfPageRange> &ranges, int &done, int total,
                    const PdfToolProgress &progress)
{
    PageAssembly assembly;
    for (const PdfPageRange &range : ranges) {
        for (int page = range.first; page <= range.last; ++page) {
            reportProgress(progress, done++, total);
            // Ranges count pages from 1, the assembly from 0.
            assembly.appendPage(doc, page - 1);
        }
    }
    assembly.finishLinks();
    assembly.setOutline(assembly.mappedOutline(doc));
    return assembly.write();
}

} // namespace

QList<PdfSplitPart> splitPdf(const PdfToolInput &input, const PdfSplitRequest &request, const PdfToolProgress &progress)
{
    const PdfStructureDocumentPtr doc = openInput(input);
    return guarded([&] {
        const int pageCount = doc->pageCount();
        // Without this check, splitting by count would give no parts at all, and splitting at
        // bookmarks has no valid last page to end on.
        if (pageCount == 0) {
            throw PdfToolError(QStringLiteral("This PDF has no pages to split."));
        }
        QList<PdfPageRange> ranges;
        switch (request.mode) {
        case PdfSplitMode::ranges:
        case PdfSplitMode::extractPages:
            ranges = checkedRanges(request.ranges, pageCount);
            break;
        case PdfSplitMode::everyNPages:
            ranges = everyN(request.everyN, pageCount);
            break;
        case PdfSplitMode::eachPage:
            ranges = everyN(1, pageCount);
            break;
        case PdfSplitMode::topLevelBookmarks:
            ranges = bookmarkRanges(doc->qpdf(), pageCount);
            break;
        }
        // Counts pages to be written, not pages in the source, so overlapping ranges count twice:
        // 1-3 and 2-4 make 6 steps.
        int total = 0;
        for (const PdfPageRange &range : ranges) {
            total += range.last - range.first + 1;
        }
        int done = 0;
        const QString source = baseName(input.fileName);
        QList<PdfSplitPart> parts;
        if (request.mode == PdfSplitMode::extractPages) {
            // All ranges go into one file named after them: 1-3, 5 and 8-10 of "report" give
            // "report-1-3_5_8-10.pdf", while a fourth range makes it "report-extract.pdf".
            QStringList names;
            for (const PdfPageRange &range : ranges) {
                names << rangeName(range);
            }
            // Past a few ranges the name would outgrow what a file name can show.
            const QString suffix = names.size() <= 3 ? names.join(QLatin1Char('_')) : QStringLiteral("extract");
            parts.append(
                {QStringLiteral("%1-%2.pdf").arg(source, suffix), assemble(doc, ranges, done, total, progress)});
        } else {
            // A range typed twice is a part of its own each time; the ZIP
            // takes one entry per name, so the repeats are numbered.
            QHash<QString, int> used;
            for (const PdfPageRange &range : ranges) {
                const QString name = QStringLiteral("%1-%2").arg(source, rangeName(range));
                // A name not seen before starts at 0 and stays plain; the second 1-3 reads 1 and
                // becomes "report-1-3 (2).pdf".
                const int seen = used[name]++;
                parts.append(
                    {seen == 0 ? name + QStringLiteral(".pdf") : QStringLiteral("%1 (%2).pdf").arg(name).arg(seen + 1),
                     assemble(doc, {range}, done, total, progress)});
            }
        }
        reportProgress(progress, total, total);
        return parts;
    });
}
