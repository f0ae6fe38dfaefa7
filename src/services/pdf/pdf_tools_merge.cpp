/*
 * Joins several PDFs page by page into one document and gives each input that has pages a
 * bookmark, with that input's own outline beneath it. All inputs are opened first, then a single
 * assembly takes their pages in list order. Links and outline are dealt with after the last page,
 * and writing comes last.
 */
#include "services/pdf/pdf_tools.h"
#include "services/pdf/pdf_tools_assembly.h"

#include <qpdf/QPDF.hh>

using namespace pdftools;

QByteArray mergePdfs(const QList<PdfToolInput> &inputs, const PdfToolProgress &progress)
{
    if (inputs.size() < 2) {
        throw PdfToolError(QStringLiteral("Choose at least two PDFs to merge."));
    }
    // Every input is opened before any work, so a locked or broken file is
    // reported before the user waits for the others.
    std::vector<PdfStructureDocumentPtr> docs;
    int total = 0;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        docs.push_back(openInput(inputs[i], int(i)));
        total += docs.back()->pageCount();
    }
    return guarded([&] {
        PageAssembly assembly;
        std::vector<OutlineItem> outline;
        int done = 0;
        for (size_t i = 0; i < docs.size(); ++i) {
            const PdfToolInput &input = inputs.at(qsizetype(i));
            try {
                const int pages = docs[i]->pageCount();
                QPDFObjectHandle first;
                for (int p = 0; p < pages; ++p) {
                    // Progress has one step more than there are pages, kept for the write: inputs
                    // of 3 and 5 pages report 0 to 7 of 9 here, then 8 before writing and 9 after
                    // it.
                    reportProgress(progress, done++, total + 1);
                    QPDFObjectHandle copy = assembly.appendPage(docs[i], p);
                    if (p == 0) {
                        first = copy;
                    }
                }
                // Without a first page a bookmark has nothing to point at, so an empty input adds
                // none.
                if (pages == 0) {
                    continue;
                }
                OutlineItem entry;
                entry.title = baseName(input.fileName);
                entry.dest = assembly.fitDestination(first);
                entry.kids = assembly.mappedOutline(docs[i]);
                outline.push_back(std::move(entry));
            } catch (...) {
                rethrowForInput(input, int(i));
            }
        }
        assembly.finishLinks();
        assembly.setOutline(outline);
        reportProgress(progress, total, total + 1);
        QByteArray bytes = assembly.write();
        reportProgress(progress, total + 1, total + 1);
        return bytes;
    });
}
