#pragma once

// Shared by the tools that build a new document out of other documents' pages
// (merge, split): pages are copied as they are, links and form fields follow
// their pages, and bookmarks are rebuilt onto the copies.

#include "services/pdf/pdf_structure.h"
#include "services/pdf/pdf_tools.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QPDFAcroFormDocumentHelper;
class QPDFOutlineObjectHelper;

namespace pdftools {

// Opens an input; errors (PdfToolInputError) name the file and carry its
// index, so a page with several files can say which one failed. The kind is
// kept, so a locked file still asks for its password.
PdfStructureDocumentPtr openInput(const PdfToolInput &input, int index = 0);

// Runs `work`, turning what qpdf throws on structure it cannot follow into
// PdfStructureError(damaged); the tools' own errors pass through.
template <typename Work> auto guarded(Work &&work) -> decltype(work());
[[noreturn]] void rethrowAsToolError();
// The same inside work on one input of several: the error names that input.
[[noreturn]] void rethrowForInput(const PdfToolInput &input, int index);

// Throws PdfToolCancelled when the callback asks to stop.
void reportProgress(const PdfToolProgress &progress, int done, int total);

// The file name shown to the user without its ".pdf".
QString baseName(const QString &fileName);

struct OutlineItem {
    QString title;
    // qpdf's default handle is not a null object and cannot be written.
    QPDFObjectHandle dest = QPDFObjectHandle::newNull();   // an explicit destination in the output
    QPDFObjectHandle action = QPDFObjectHandle::newNull(); // another kind of action (a web address), copied
    bool open = false;
    std::vector<OutlineItem> kids;
};

class PageAssembly
{
public:
    PageAssembly();
    ~PageAssembly();

    // Appends page `index` (zero-based) of `source` and returns its copy. The
    // same source page appended twice shares its content.
    QPDFObjectHandle appendPage(const PdfStructureDocumentPtr &source, int index);

    // Points every copied link at the copy of its target page; a link whose
    // target page was not copied is removed rather than left pointing nowhere.
    void finishLinks();

    // `source`'s bookmarks mapped onto the copied pages. A bookmark whose page
    // was not copied is kept only as the parent of kids that were, without a
    // destination of its own.
    std::vector<OutlineItem> mappedOutline(const PdfStructureDocumentPtr &source);

    // An explicit destination showing the whole copied page.
    QPDFObjectHandle fitDestination(QPDFObjectHandle page) const;

    void setOutline(const std::vector<OutlineItem> &items);

    int pageCount() const;
    QByteArray write(const PdfWriteOptions &options = {}) const;

private:
    struct Source;
    Source &sourceFor(const PdfStructureDocumentPtr &doc);
    void addFields(const PdfStructureDocumentPtr &doc, const std::set<QPDFObjGen> &fields);
    QPDFObjectHandle mapDestination(Source &source, QPDFObjectHandle dest) const;
    QPDFObjectHandle resolvedDestination(Source &source, QPDFObjectHandle annotationOrItem) const;
    std::vector<OutlineItem> mapItems(Source &source, std::vector<QPDFOutlineObjectHelper> items);

    PdfStructureDocumentPtr m_out;
    std::unique_ptr<QPDFAcroFormDocumentHelper> m_outForms;
    std::vector<std::unique_ptr<Source>> m_sources;
    std::set<std::string> m_fieldNames; // top-level form fields in the output
};

template <typename Work> auto guarded(Work &&work) -> decltype(work())
{
    try {
        return work();
    } catch (...) {
        rethrowAsToolError();
    }
}

} // namespace pdftools
