/*
 * Builds a new PDF from pages of other documents and turns low-level failures into messages a user
 * can act on. Appending a page records which output page it became, and that record is what later
 * redirects links and bookmarks, so pages are appended first, links and outlines are mapped next,
 * and writing comes last. Each source document has one entry holding its page record and its form
 * and outline helpers. Form field names are tracked across all sources, so fields from different
 * files stay distinct.
 */
#include "services/pdf/pdf_tools_assembly.h"

#include <QFileInfo>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFOutlineObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <set>

namespace pdftools {

// The file name is reduced to its last path part, so "/tmp/a/report.pdf" is reported as
// "report.pdf"; an empty name becomes "this PDF". Kinds other than the two password ones get the
// damaged-file wording but still keep their own kind.
PdfStructureDocumentPtr openInput(const PdfToolInput &input, int index)
{
    try {
        return PdfStructureDocument::open(input.bytes, input.password);
    } catch (const PdfStructureError &e) {
        const QString name = input.fileName.isEmpty()
                                 ? QStringLiteral("this PDF")
                                 : QStringLiteral("\"%1\"").arg(QFileInfo(input.fileName).fileName());
        switch (e.kind()) {
        case PdfStructureError::Kind::passwordRequired:
            throw PdfToolInputError(e.kind(), QStringLiteral("A password is needed to open %1.").arg(name), index);
        case PdfStructureError::Kind::wrongPassword:
            throw PdfToolInputError(e.kind(), QStringLiteral("The password for %1 is not correct.").arg(name), index);
        default:
            throw PdfToolInputError(e.kind(),
                                    QStringLiteral("Could not read %1: it is damaged or not a PDF.").arg(name), index);
        }
    }
}

// Call this only while an exception is being handled, as guarded() does: the bare throw picks up
// the current exception so it can be sorted by type, and with none active it would end the
// program.
void rethrowAsToolError()
{
    try {
        throw;
    } catch (const PdfStructureError &e) {
        // PdfToolInputError derives from PdfStructureError and so arrives here too; rethrowing
        // with a bare throw keeps its real type and input index. A write failure is the one kind
        // that gets new wording.
        if (e.kind() != PdfStructureError::Kind::writeFailed) {
            throw;
        }
        throw PdfStructureError(e.kind(), QStringLiteral("The result could not be written: the PDF is damaged in a way "
                                                         "that cannot be repaired."));
    } catch (const PdfToolError &) {
        throw;
    } catch (const PdfToolCancelled &) {
        throw;
    } catch (const std::exception &) {
        // qpdf's own words name objects and offsets, which tell a user nothing.
        throw PdfStructureError(PdfStructureError::Kind::damaged,
                                QStringLiteral("The PDF is damaged in a way that cannot be repaired."));
    }
}

// Also needs an active exception. PdfToolInputError is caught first so that an error already
// naming an input is not pinned on this one; refusals and cancellation pass through because they
// say nothing about the file being broken.
void rethrowForInput(const PdfToolInput &input, int index)
{
    try {
        throw;
    } catch (const PdfToolInputError &) {
        throw;
    } catch (const PdfToolError &) {
        throw;
    } catch (const PdfToolCancelled &) {
        throw;
    } catch (const std::exception &) {
        throw PdfToolInputError(PdfStructureError::Kind::damaged,
                                QStringLiteral("Could not read \"%1\": it is damaged in a way that cannot be repaired.")
                                    .arg(QFileInfo(input.fileName).fileName()),
                                index);
    }
}

// An empty callback means nobody is listening, and the work goes on. Cancelling is done by
// throwing, so callers unwind from any depth without checking a result.
void reportProgress(const PdfToolProgress &progress, int done, int total)
{
    if (progress && !progress(done, total)) {
        throw PdfToolCancelled();
    }
}

// "Report.PDF" gives "Report", and a file called just ".pdf" gives "document", so callers get a
// non-empty name to build titles or file names from.
QString baseName(const QString &fileName)
{
    QString name = QFileInfo(fileName).fileName();
    if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        name.chop(4);
    }
    return name.isEmpty() ? QStringLiteral("document") : name;
}

// When a page is appended twice, `copies` keeps the first copy as the target for links, while
// `pages` lists both so that the links on each are rewritten. `doc` is declared first and so
// destroyed last, after the helpers built on its QPDF.
struct PageAssembly::Source {
    PdfStructureDocumentPtr doc;
    std::map<QPDFObjGen, QPDFObjectHandle> copies;                    // a source page -> its first copy
    std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> pages; // (source page, copy), in output order
    std::unique_ptr<QPDFAcroFormDocumentHelper> forms;
    std::unique_ptr<QPDFOutlineDocumentHelper> outlines;
};

// m_outForms is built from m_out, so m_out must stay declared before it in the class.
PageAssembly::PageAssembly()
    : m_out(PdfStructureDocument::createEmpty()),
      m_outForms(std::make_unique<QPDFAcroFormDocumentHelper>(m_out->qpdf()))
{}

// Defined here because destroying m_sources needs the complete Source type, which the header only
// declares.
PageAssembly::~PageAssembly() = default;

// Sources are matched by document pointer, not by content: the same file opened twice gets two
// entries, and links in one never lead to pages copied through the other. Entries are held by
// unique_ptr, so a returned reference stays valid when the vector grows.
PageAssembly::Source &PageAssembly::sourceFor(const PdfStructureDocumentPtr &doc)
{
    for (auto &source : m_sources) {
        if (source->doc == doc) {
            return *source;
        }
    }
    auto source = std::make_unique<Source>();
    source->doc = doc;
    source->forms = std::make_unique<QPDFAcroFormDocumentHelper>(doc->qpdf());
    source->outlines = std::make_unique<QPDFOutlineDocumentHelper>(doc->qpdf());
    m_sources.push_back(std::move(source));
    return *m_sources.back();
}

// An index outside the document, including a negative one turned into a huge size_t, makes at()
// throw std::out_of_range. Links on the copy are not redirected here, since their target pages may
// be appended later; finishLinks does that.
QPDFObjectHandle PageAssembly::appendPage(const PdfStructureDocumentPtr &doc, int index)
{
    Source &source = sourceFor(doc);
    QPDFObjectHandle page = doc->qpdf().getAllPages().at(size_t(index));
    QPDF &out = m_out->qpdf();
    QPDFPageDocumentHelper(out).addPage(QPDFPageObjectHelper(page), false);
    // The false passed to addPage puts the page at the end, so the last output page is the new
    // copy.
    QPDFObjectHandle copy = out.getAllPages().back();
    if (source.forms->hasAcroForm()) {
        std::set<QPDFObjGen> newFields;
        m_outForms->fixCopiedAnnotations(copy, page, *source.forms, &newFields);
        addFields(doc, newFields);
    }
    // try_emplace leaves an existing entry alone, so links and bookmarks go to the first copy of a
    // repeated page.
    source.copies.try_emplace(page.getObjGen(), copy);
    source.pages.emplace_back(page, copy);
    return copy;
}

void PageAssembly::addFields(const PdfStructureDocumentPtr &doc, const std::set<QPDFObjGen> &fields)
{
    QPDF &out = m_out->qpdf();
    QPDFObjectHandle form = out.getRoot().getKey("/AcroForm");
    if (!form.isDictionary()) {
        form = out.makeIndirectObject(QPDFObjectHandle::parse("<< /Fields [] >>"));
        out.getRoot().replaceKey("/AcroForm", form);
        // The first form's defaults serve the fields that rely on them.
        QPDFObjectHandle from = doc->qpdf().getRoot().getKey("/AcroForm");
        for (const char *key : {"/DA", "/DR", "/NeedAppearances"}) {
            QPDFObjectHandle value = from.isDictionary() ? from.getKey(key) : QPDFObjectHandle::newNull();
            if (value.isNull()) {
                continue;
            }
            // copyForeignObject accepts only indirect objects, so a direct value is first given an
            // object of its own in the source document.
            if (!value.isIndirect()) {
                value = doc->qpdf().makeIndirectObject(value);
            }
            form.replaceKey(key, out.copyForeignObject(value));
        }
    }
    QPDFObjectHandle list = form.getKey("/Fields");
    if (!list.isArray()) {
        list = QPDFObjectHandle::newArray();
        form.replaceKey("/Fields", list);
    }
    for (const QPDFObjGen &og : fields) {
        QPDFObjectHandle field = out.getObject(og);
        if (!field.isDictionary() || field.hasKey("/Parent")) {
            continue; // kids come with their top-level field
        }
        // Two files filled in from the same form must not share their
        // values through equal names: later ones get a suffix (qpdf already
        // renames most clashes while copying; this catches the rest).
        const std::string name = field.getKey("/T").isString() ? field.getKey("/T").getUTF8Value() : std::string();
        std::string unique = name;
        // With "Total" taken, the next one becomes "Total-2", then "Total-3". The set of names
        // lasts for the whole assembly, so clashes are found between pages and between files.
        for (int n = 2; m_fieldNames.count(unique); ++n) {
            unique = name + "-" + std::to_string(n);
        }
        if (unique != name) {
            field.replaceKey("/T", QPDFObjectHandle::newUnicodeString(unique));
        }
        m_fieldNames.insert(unique);
        list.appendItem(field);
    }
}

// Turns a source destination into one for the output: [page7 /XYZ 0 700 null] becomes [copy7 /XYZ
// 0 700 null]. The result is null when the page was not copied, when the first item is not a
// reference to a page (a plain page number, for example), or when a name was left unresolved.
QPDFObjectHandle PageAssembly::mapDestination(Source &source, QPDFObjectHandle dest) const
{
    if (dest.isDictionary()) {
        dest = dest.getKey("/D");
    }
    if (!dest.isArray() || dest.getArrayNItems() == 0) {
        return QPDFObjectHandle::newNull();
    }
    QPDFObjectHandle target = dest.getArrayItem(0);
    const auto copy = target.isIndirect() ? source.copies.find(target.getObjGen()) : source.copies.end();
    if (copy == source.copies.end()) {
        return QPDFObjectHandle::newNull();
    }
    QPDFObjectHandle mapped = QPDFObjectHandle::newArray();
    mapped.appendItem(copy->second);
    for (int i = 1; i < dest.getArrayNItems(); ++i) {
        QPDFObjectHandle item = dest.getArrayItem(i);
        // Only the view's numbers and names follow; rebuilding them keeps
        // nothing of the source document inside the output.
        const bool scalar = item.isNumber() || item.isName() || item.isNull() || item.isBool();
        // A null stands in for anything else, so the parameters after it keep their positions.
        mapped.appendItem(scalar ? QPDFObjectHandle::parse(item.unparse()) : QPDFObjectHandle::newNull());
    }
    return mapped;
}

// Looks at /Dest first and at a /GoTo action only without one, then resolves a named destination
// through the source's own tables, because the name means nothing in the output. Null means there
// is no internal target, which finishLinks takes as a reason to leave the annotation alone.
QPDFObjectHandle PageAssembly::resolvedDestination(Source &source, QPDFObjectHandle holder) const
{
    QPDFObjectHandle dest = holder.getKey("/Dest");
    if (dest.isNull()) {
        QPDFObjectHandle action = holder.getKey("/A");
        if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo")) {
            dest = action.getKey("/D");
        }
    }
    if (dest.isName() || dest.isString()) {
        dest = source.outlines->resolveNamedDest(dest);
    }
    return dest;
}

// Run this after the last appendPage: a link to a page appended later would otherwise count as
// having no target and be removed.
void PageAssembly::finishLinks()
{
    for (auto &source : m_sources) {
        for (auto &[page, copy] : source->pages) {
            QPDFObjectHandle from = page.getKey("/Annots");
            QPDFObjectHandle to = copy.getKey("/Annots");
            // Source and copied annotations are paired by position, so lists of different lengths
            // cannot be matched and the page is skipped.
            if (!from.isArray() || !to.isArray() || from.getArrayNItems() != to.getArrayNItems()) {
                continue;
            }
            QPDFObjectHandle kept = QPDFObjectHandle::newArray();
            bool dropped = false;
            for (int i = 0; i < from.getArrayNItems(); ++i) {
                QPDFObjectHandle annotation = from.getArrayItem(i);
                QPDFObjectHandle copied = to.getArrayItem(i);
                QPDFObjectHandle dest =
                    annotation.isDictionary() ? resolvedDestination(*source, annotation) : QPDFObjectHandle::newNull();
                if (!dest.isNull() && copied.isDictionary()) {
                    QPDFObjectHandle mapped = mapDestination(*source, dest);
                    if (mapped.isNull()) {
                        dropped = true;
                        continue;
                    }
                    // The mapped target goes into /Dest, and /A is removed because a link may not
                    // carry both.
                    copied.replaceKey("/Dest", mapped);
                    copied.removeKey("/A");
                }
                kept.appendItem(copied);
            }
            // Redirected links were changed in place through their handles; the array needs
            // replacing only when an entry was left out.
            if (dropped) {
                copy.replaceKey("/Annots", kept);
            }
        }
    }
}

// Works depth first, so a bookmark's kids are known before deciding whether to keep it. One with
// no destination, action or surviving kids is dropped.
std::vector<OutlineItem> PageAssembly::mapItems(Source &source, std::vector<QPDFOutlineObjectHelper> items)
{
    std::vector<OutlineItem> mapped;
    for (QPDFOutlineObjectHelper &item : items) {
        OutlineItem out;
        out.title = QString::fromStdString(item.getTitle());
        out.open = item.getCount() > 0;
        out.dest = mapDestination(source, item.getDest());
        QPDFObjectHandle action = item.getObjectHandle().getKey("/A");
        // A /GoTo action is not copied here: its destination has already failed to map, so it
        // would point at a page outside the output.
        if (out.dest.isNull() && action.isDictionary() && !action.getKey("/S").isNameAndEquals("/GoTo")) {
            if (!action.isIndirect()) {
                action = source.doc->qpdf().makeIndirectObject(action);
            }
            out.action = m_out->qpdf().copyForeignObject(action);
        }
        out.kids = mapItems(source, item.getKids());
        if (!out.dest.isNull() || !out.action.isNull() || !out.kids.empty()) {
            mapped.push_back(std::move(out));
        }
    }
    return mapped;
}

// Uses the pages copied so far, so call it once all wanted pages of `doc` are appended; bookmarks
// to later ones lose their destination.
std::vector<OutlineItem> PageAssembly::mappedOutline(const PdfStructureDocumentPtr &doc)
{
    Source &source = sourceFor(doc);
    return mapItems(source, source.outlines->getTopLevelOutlines());
}

// `page` must belong to the output, such as a handle returned by appendPage.
QPDFObjectHandle PageAssembly::fitDestination(QPDFObjectHandle page) const
{
    QPDFObjectHandle dest = QPDFObjectHandle::newArray();
    dest.appendItem(page);
    dest.appendItem(QPDFObjectHandle::newName("/Fit"));
    return dest;
}

namespace {

// Links `items` under `parent` and returns how many lines they show while
// `parent` is open (the outline's /Count rule).
int writeLevel(QPDF &out, QPDFObjectHandle parent, const std::vector<OutlineItem> &items)
{
    // `items` must not be empty, as front() and back() are taken below; both callers check. All
    // nodes are created before any is linked, because each one refers to its next sibling. They
    // are indirect objects since parents, kids and siblings refer to each other in circles.
    std::vector<QPDFObjectHandle> nodes;
    nodes.reserve(items.size());
    for (OutlineItem item : items) { // qpdf's handles are not const-correct
        QPDFObjectHandle node = out.makeIndirectObject(QPDFObjectHandle::newDictionary());
        node.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(item.title.toStdString()));
        node.replaceKey("/Parent", parent);
        if (!item.dest.isNull()) {
            node.replaceKey("/Dest", item.dest);
        } else if (!item.action.isNull()) {
            node.replaceKey("/A", item.action);
        }
        nodes.push_back(node);
    }
    parent.replaceKey("/First", nodes.front());
    parent.replaceKey("/Last", nodes.back());
    int visible = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i > 0) {
            nodes[i].replaceKey("/Prev", nodes[i - 1]);
        }
        if (i + 1 < nodes.size()) {
            nodes[i].replaceKey("/Next", nodes[i + 1]);
        }
        const OutlineItem &item = items[i];
        int shown = 0;
        if (!item.kids.empty()) {
            shown = writeLevel(out, nodes[i], item.kids);
            // An open A holding a closed B with two kids and a plain C: B gets /Count -2 and adds
            // 1 line, C adds 1, so A gets /Count 2 and adds 3 to its parent's total. The minus
            // sign marks a closed entry.
            nodes[i].replaceKey("/Count", QPDFObjectHandle::newInteger(item.open ? shown : -shown));
        }
        visible += 1 + (item.open ? shown : 0);
    }
    return visible;
}

} // namespace

// Replaces any outline set before. An empty list removes /Outlines, since writeLevel needs at
// least one item.
void PageAssembly::setOutline(const std::vector<OutlineItem> &items)
{
    QPDF &out = m_out->qpdf();
    if (items.empty()) {
        out.getRoot().removeKey("/Outlines");
        return;
    }
    QPDFObjectHandle root = out.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
    root.replaceKey("/Count", QPDFObjectHandle::newInteger(writeLevel(out, root, items)));
    out.getRoot().replaceKey("/Outlines", root);
}

int PageAssembly::pageCount() const
{
    return int(m_out->qpdf().getAllPages().size());
}

// Writes the output as it stands, so finishLinks and setOutline must come before it to have any
// effect on the bytes.
QByteArray PageAssembly::write(const PdfWriteOptions &options) const
{
    return writePdfStructure(*m_out, options);
}

} // namespace pdftools
