#include "services/pdf/pdf_assembly.h"

#include "services/pdf/pdf_outline_copy.h"
#include "services/pdf/pdf_page_geometry.h"

#include <qpdf/Pl_Discard.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <map>
#include <set>
#include <sstream>

namespace {

using Handle = QPDFObjectHandle;

std::vector<QPDFPageObjectHelper> pagesOf(QPDF &pdf)
{
    return QPDFPageDocumentHelper(pdf).getAllPages();
}

std::optional<QRectF> rectangleOf(Handle value)
{
    if (!value.isRectangle())
        return std::nullopt;
    const Handle::Rectangle r = value.getArrayAsRectangle();
    return QRectF(QPointF(std::min(r.llx, r.urx), std::min(r.lly, r.ury)),
                  QPointF(std::max(r.llx, r.urx), std::max(r.lly, r.ury)));
}

// The crop box inside the media box, as viewers clip it; the media box alone
// when the crop box is missing or lies outside it.
PdfShownBox shownBoxOf(QPDFPageObjectHelper page)
{
    PdfShownBox box;
    const std::optional<QRectF> media = rectangleOf(page.getAttribute("/MediaBox", false));
    if (!media)
        return box;
    QRectF visible = *media;
    if (const std::optional<QRectF> crop = rectangleOf(page.getAttribute("/CropBox", false))) {
        const QRectF inside = crop->intersected(*media);
        if (inside.width() > 0 && inside.height() > 0)
            visible = inside;
    }
    box.x0 = visible.left();
    box.x1 = visible.right();
    box.y0 = visible.top();
    box.y1 = visible.bottom();
    Handle rotate = page.getAttribute("/Rotate", false);
    box.rotation = rotate.isInteger() ? normalizedPdfRotation(rotate.getIntValue()) : 0;
    return box;
}

Handle rectangleObject(const PdfShownBox &box)
{
    return Handle::newArray(Handle::Rectangle(box.x0, box.y0, box.x1, box.y1));
}

std::string number(double value)
{
    return Handle::newReal(value, 4, true).unparse();
}

// "a b c d e f cm" for a QTransform (see PdfShownBox::shownToUser for the order).
std::string cmOperator(const QTransform &m)
{
    return number(m.m11()) + " " + number(m.m12()) + " " + number(m.m21()) + " " + number(m.m22()) + " "
           + number(m.dx()) + " " + number(m.dy()) + " cm\n";
}

// A resources dictionary of the page's own with `form` under a fresh name:
// resources are often shared between pages, and a page used twice shares them
// with its copy, so they are copied (two levels) before anything is added.
std::string addFormXObject(QPDF &out, QPDFPageObjectHelper page, Handle form, const std::string &stem)
{
    Handle resources = page.getAttribute("/Resources", false);
    resources = resources.isDictionary() ? resources.shallowCopy() : Handle::newDictionary();
    Handle xobjects = resources.getKey("/XObject");
    xobjects = xobjects.isDictionary() ? xobjects.shallowCopy() : Handle::newDictionary();
    std::string name = stem;
    for (int i = 1; xobjects.hasKey(name); ++i)
        name = stem + std::to_string(i);
    xobjects.replaceKey(name, form);
    resources.replaceKey("/XObject", xobjects);
    page.getObjectHandle().replaceKey("/Resources", out.makeIndirectObject(resources));
    return name;
}

// Wraps the page's content in q … Q (so a content stream that leaves the
// graphics state changed cannot move what follows) and appends `tail`.
void appendContent(QPDF &out, QPDFPageObjectHelper page, const std::string &tail)
{
    std::vector<Handle> parts{out.newStream("q\n")};
    for (QPDFObjectHandle stream : page.getPageContents())
        parts.push_back(stream);
    parts.push_back(out.newStream("\nQ\n" + tail));
    page.getObjectHandle().replaceKey("/Contents", Handle::newArray(parts));
}

// A link's internal target, taken out of the annotation before it is copied
// (so copying it drags in no page) and put back aimed at the output page.
struct SavedAnnotation {
    Handle annotation;
    bool isLink = false;
    QPDFObjGen targetPage;        // null for a link without an internal target
    std::vector<Handle> destTail; // the destination after its page
};

struct SourcePageKey {
    int source;
    QPDFObjGen page;
    bool operator<(const SourcePageKey &o) const { return source != o.source ? source < o.source : page < o.page; }
};

// Resolves a destination given by name to its array.
Handle explicitDestination(QPDFOutlineDocumentHelper &outlines, Handle dest)
{
    if (dest.isName() || dest.isString())
        dest = outlines.resolveNamedDest(dest);
    if (dest.isDictionary())
        dest = dest.getKey("/D");
    return dest;
}

std::vector<SavedAnnotation> takeAnnotations(QPDFOutlineDocumentHelper &outlines, QPDFPageObjectHelper page)
{
    std::vector<SavedAnnotation> saved;
    Handle page_ = page.getObjectHandle();
    Handle annots = page_.getKey("/Annots");
    if (annots.isArray()) {
        for (Handle annot : annots.aitems()) {
            if (!annot.isDictionary())
                continue;
            // Only indirect objects can be copied into another file.
            if (!annot.isIndirect())
                annot = page_.getOwningQPDF()->makeIndirectObject(annot);
            SavedAnnotation entry;
            entry.annotation = annot;
            entry.isLink = annot.getKey("/Subtype").isNameAndEquals("/Link");
            if (entry.isLink) {
                Handle dest = annot.getKey("/Dest");
                Handle action = annot.getKey("/A");
                const bool goTo = action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo");
                if (dest.isNull() && goTo)
                    dest = action.getKey("/D");
                dest = explicitDestination(outlines, dest);
                if (dest.isArray() && dest.getArrayNItems() > 0 && dest.getArrayItem(0).isDictionary()) {
                    entry.targetPage = dest.getArrayItem(0).getObjGen();
                    for (int i = 1; i < dest.getArrayNItems(); ++i)
                        entry.destTail.push_back(dest.getArrayItem(i));
                }
                annot.removeKey("/Dest");
                if (goTo)
                    annot.removeKey("/A");
            }
            // /P would drag the source page in; it is set to the new page.
            annot.removeKey("/P");
            saved.push_back(entry);
        }
    }
    page_.removeKey("/Annots");
    return saved;
}

Handle scalarCopy(Handle value)
{
    if (value.isInteger())
        return Handle::newInteger(value.getIntValue());
    if (value.isNumber())
        return Handle::newReal(value.getNumericValue(), 4, true);
    if (value.isName())
        return Handle::newName(value.getName());
    return Handle::newNull();
}

struct PlacedPage {
    QPDFPageObjectHelper page{Handle::newNull()};
    bool keepsCoordinates = true; // false: resized or a picture, destinations become /Fit
    QTransform userToOutput;      // resized pages: source user space to sheet
    PdfShownBox visible;          // user-space area that is shown
};

} // namespace

QSizeF pdfShownPageSize(const PdfStructureDocument &document, int pageIndex)
{
    const std::vector<QPDFPageObjectHelper> pages = pagesOf(document.qpdf());
    if (pageIndex < 0 || pageIndex >= int(pages.size()))
        return {};
    const PdfShownBox box = shownBoxOf(pages[size_t(pageIndex)]);
    return box.isEmpty() ? QSizeF() : box.shownSize();
}

bool pdfPageIsCopyable(const PdfStructureDocument &document, int pageIndex)
{
    try {
        const std::vector<QPDFPageObjectHelper> pages = pagesOf(document.qpdf());
        if (pageIndex < 0 || pageIndex >= int(pages.size()))
            return false;
        QPDFPageObjectHelper page = pages[size_t(pageIndex)];
        if (!page.getObjectHandle().isDictionary() || shownBoxOf(page).isEmpty())
            return false;
        Handle resources = page.getAttribute("/Resources", false);
        if (!resources.isNull() && !resources.isDictionary())
            return false;
        Handle contents = page.getObjectHandle().getKey("/Contents");
        if (!contents.isNull() && !contents.isArray() && !contents.isStream())
            return false;
        // Every content stream must decode: a page whose drawing cannot be
        // read would be copied as a blank or broken page.
        std::vector<Handle> parts = contents.isArray() ? contents.getArrayAsVector() : std::vector<Handle>{contents};
        for (Handle part : parts) {
            if (part.isNull())
                continue;
            if (!part.isStream())
                return false;
            Pl_Discard discard;
            bool filtered = false;
            if (!part.pipeStreamData(&discard, &filtered, 0, qpdf_dl_generalized, true))
                return false;
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

namespace {

// Lists the field `widget` belongs to. A widget copied a second time (a
// page used twice) is one more kid of its field, so both show one value.
void keepField(Handle widget, bool secondCopy, std::vector<Handle> &fields, std::set<QPDFObjGen> &listed,
               int &formSource, int source)
{
    Handle field = widget;
    for (int depth = 0; depth < 32 && field.getKey("/Parent").isDictionary(); ++depth)
        field = field.getKey("/Parent");
    if (!field.isIndirect() || !(field.hasKey("/T") || field.hasKey("/FT")))
        return; // a widget of no field fills in nothing
    Handle parent = widget.getKey("/Parent");
    if (parent.isDictionary() && secondCopy) {
        Handle kids = parent.getKey("/Kids");
        bool listedAsKid = false;
        if (kids.isArray()) {
            for (Handle kid : kids.aitems())
                listedAsKid = listedAsKid || kid.getObjGen() == widget.getObjGen();
            if (!listedAsKid)
                kids.appendItem(widget);
        }
    }
    if (listed.insert(field.getObjGen()).second) {
        fields.push_back(field);
        if (formSource < 0)
            formSource = source;
    }
}

// Leaves under `field` only the widgets that were kept and the fields that
// still hold one: a widget of a page left out would otherwise bring its
// page, and every page reachable from it, into the file. False when
// nothing is left.
bool pruneField(Handle field, const std::set<QPDFObjGen> &keptWidgets, int depth = 0)
{
    Handle kids = field.getKey("/Kids");
    if (!kids.isArray())
        return keptWidgets.count(field.getObjGen()) > 0;
    std::vector<Handle> left;
    for (Handle kid : kids.aitems()) {
        if (!kid.isDictionary())
            continue;
        if (kid.getKey("/Subtype").isNameAndEquals("/Widget") ? keptWidgets.count(kid.getObjGen()) > 0
                                                              : depth < 32 && pruneField(kid, keptWidgets, depth + 1))
            left.push_back(kid);
    }
    field.replaceKey("/Kids", Handle::newArray(left));
    return !left.empty() || keptWidgets.count(field.getObjGen()) > 0;
}

// The document's form: its fields, with the defaults (font, resources,
// whether viewers must draw appearances) of the first source that had them.
void writeForm(QPDF &out, QPDF &source, const std::vector<Handle> &fields, const std::set<QPDFObjGen> &keptWidgets)
{
    for (Handle field : fields)
        pruneField(field, keptWidgets);
    Handle form = out.makeIndirectObject(Handle::newDictionary());
    form.replaceKey("/Fields", Handle::newArray(fields));
    Handle from = source.getRoot().getKey("/AcroForm");
    for (const char *key : {"/DA", "/DR", "/NeedAppearances", "/Q"}) {
        Handle value = from.isDictionary() ? from.getKey(key) : Handle::newNull();
        if (value.isNull())
            continue;
        if (!value.isIndirect())
            value = source.makeIndirectObject(value);
        form.replaceKey(key, out.copyForeignObject(value));
    }
    out.getRoot().replaceKey("/AcroForm", form);
}

} // namespace

QByteArray assemblePdf(const PdfAssemblyInput &input, const PdfWriteOptions &options)
{
    const auto output = PdfStructureDocument::createEmpty();
    QPDF &out = output->qpdf();
    try {
        std::vector<std::vector<QPDFPageObjectHelper>> sourcePages;
        std::vector<std::unique_ptr<QPDFOutlineDocumentHelper>> sourceOutlines;
        for (const PdfStructureDocumentPtr &source : input.sources) {
            source->qpdf().pushInheritedAttributesToPage();
            sourcePages.push_back(pagesOf(source->qpdf()));
            sourceOutlines.push_back(std::make_unique<QPDFOutlineDocumentHelper>(source->qpdf()));
        }
        const auto sourcePage = [&](const PdfAssemblyPage &p) -> QPDFPageObjectHelper {
            if (p.source < 0 || p.source >= int(sourcePages.size()) || p.pageIndex < 0
                || p.pageIndex >= int(sourcePages[size_t(p.source)].size()))
                throw PdfStructureError(PdfStructureError::Kind::damaged, QStringLiteral("The page does not exist."));
            return sourcePages[size_t(p.source)][size_t(p.pageIndex)];
        };

        // The outlines are read before anything is changed or copied.
        std::vector<PdfOutlineNode> outline;
        for (size_t s = 0; s < input.sources.size(); ++s) {
            std::vector<PdfOutlineNode> nodes = readPdfOutline(*sourceOutlines[s], int(s));
            outline.insert(outline.end(), nodes.begin(), nodes.end());
        }

        // Sources are changed (annotations taken off their pages) before
        // their first object is copied, as copying requires.
        std::map<SourcePageKey, std::vector<SavedAnnotation>> annotations;
        for (const PdfAssemblyPage &p : input.pages) {
            if (p.picturePage >= 0)
                continue;
            QPDFPageObjectHelper page = sourcePage(p);
            const SourcePageKey key{p.source, page.getObjectHandle().getObjGen()};
            if (!annotations.count(key))
                annotations[key] = takeAnnotations(*sourceOutlines[size_t(p.source)], page);
        }

        std::vector<QPDFPageObjectHelper> pictures;
        if (input.pictures)
            pictures = pagesOf(input.pictures->qpdf());
        std::vector<QPDFPageObjectHelper> overlays;
        if (input.overlays)
            overlays = pagesOf(input.overlays->qpdf());

        QPDFPageDocumentHelper outPages(out);
        std::vector<PlacedPage> placed;
        std::map<SourcePageKey, size_t> firstPlace;
        for (const PdfAssemblyPage &p : input.pages) {
            // A picture's source page may be unreadable (that is why it is a picture).
            const bool hasSource = p.source >= 0 && p.source < int(sourcePages.size()) && p.pageIndex >= 0
                                   && p.pageIndex < int(sourcePages[size_t(p.source)].size());
            PlacedPage entry;
            if (p.picturePage >= 0) {
                if (p.picturePage >= int(pictures.size()))
                    throw PdfStructureError(PdfStructureError::Kind::damaged, QStringLiteral("Missing picture page."));
                outPages.addPage(pictures[size_t(p.picturePage)], false);
                entry.keepsCoordinates = false;
            } else {
                outPages.addPage(sourcePage(p), false);
            }
            entry.page = outPages.getAllPages().back();
            if (hasSource) {
                const SourcePageKey key{p.source, sourcePage(p).getObjectHandle().getObjGen()};
                if (!firstPlace.count(key))
                    firstPlace[key] = placed.size();
            }
            placed.push_back(entry);
        }

        std::set<QPDFObjGen> annotationsPlaced;
        // The form fields whose widgets were kept, top-level ones in the
        // order first met, and the source whose form defaults they use.
        std::vector<Handle> fields;
        std::set<QPDFObjGen> fieldsListed;
        std::set<QPDFObjGen> widgetsKept;
        int formSource = -1;
        for (size_t i = 0; i < input.pages.size(); ++i) {
            const PdfAssemblyPage &p = input.pages[i];
            if (p.picturePage >= 0)
                continue;
            PlacedPage &entry = placed[i];
            QPDFPageObjectHelper page = entry.page;
            Handle dict = page.getObjectHandle();
            const PdfShownBox own = shownBoxOf(page);
            PdfShownBox turned = own;
            turned.rotation = normalizedPdfRotation(own.rotation + 90LL * p.quarterTurns);
            const PdfShownBox visible = croppedShownBox(turned, p.crop);
            if (visible.isEmpty())
                throw PdfStructureError(PdfStructureError::Kind::damaged, QStringLiteral("The page has no area."));
            entry.visible = visible;
            const QSizeF contentSize = visible.shownSize();
            // From the overlay page (y upwards, contentSize) to shown content coordinates.
            const QTransform overlayToShown(1, 0, 0, -1, 0, contentSize.height());

            QTransform overlayPlacement;
            if (p.sheet.isEmpty()) {
                dict.replaceKey("/Rotate", Handle::newInteger(visible.rotation));
                if (p.crop != QRectF(0, 0, 1, 1) || visible.x0 != own.x0 || visible.y0 != own.y0 || visible.x1 != own.x1
                    || visible.y1 != own.y1) {
                    dict.replaceKey("/CropBox", rectangleObject(visible));
                    // Boxes that would reach past the new crop say nothing true any more.
                    dict.removeKey("/TrimBox");
                    dict.removeKey("/BleedBox");
                    dict.removeKey("/ArtBox");
                }
                overlayPlacement = overlayToShown * visible.shownToUser();
            } else {
                // The page as a form XObject clipped to what is shown, scaled
                // into its place on a new, unturned sheet.
                Handle form = page.getFormXObjectForPage(false);
                // Its content is read now: the page's own is replaced below,
                // and a form that read it at write time would draw itself.
                std::string content;
                Pl_String collect("page content", nullptr, content);
                page.pipeContents(&collect);
                form.replaceStreamData(content, Handle::newNull(), Handle::newNull());
                form.replaceKey("/BBox", rectangleObject(visible));
                form.removeKey("/Matrix");
                const double scale = p.contentOnSheet.width() / contentSize.width();
                const QTransform shownToSheet = QTransform::fromScale(scale, scale)
                                                * QTransform::fromTranslate(p.contentOnSheet.x(), p.contentOnSheet.y())
                                                * QTransform(1, 0, 0, -1, 0, p.sheet.height());
                entry.userToOutput = visible.shownToUser().inverted() * shownToSheet;
                entry.keepsCoordinates = false;
                dict.replaceKey("/Resources", Handle::newDictionary());
                const std::string name = addFormXObject(out, page, form, "/PlPage");
                dict.replaceKey("/Contents", out.newStream("q\n" + cmOperator(entry.userToOutput) + name + " Do\nQ\n"));
                dict.replaceKey("/MediaBox",
                                Handle::newArray(Handle::Rectangle(0, 0, p.sheet.width(), p.sheet.height())));
                for (const char *key : {"/CropBox", "/TrimBox", "/BleedBox", "/ArtBox", "/Rotate", "/UserUnit"})
                    dict.removeKey(key);
                overlayPlacement = overlayToShown * shownToSheet;
            }

            if (p.overlayPage >= 0 && p.overlayPage < int(overlays.size())) {
                Handle overlay = out.copyForeignObject(overlays[size_t(p.overlayPage)].getFormXObjectForPage(false));
                const std::string name = addFormXObject(out, page, overlay, "/PlOverlay");
                appendContent(out, page, "q\n" + cmOperator(overlayPlacement) + name + " Do\nQ\n");
            }

            // Annotations: copied once per source page; a page used again gets copies of its own.
            const SourcePageKey key{p.source, sourcePage(p).getObjectHandle().getObjGen()};
            std::vector<Handle> kept;
            for (const SavedAnnotation &saved : annotations[key]) {
                Handle annot = out.copyForeignObject(saved.annotation);
                const bool secondCopy = !annotationsPlaced.insert(annot.getObjGen()).second;
                if (secondCopy)
                    annot = out.makeIndirectObject(annot.shallowCopy());
                if (saved.isLink && !saved.targetPage.isIndirect() && saved.destTail.empty() && !annot.hasKey("/A"))
                    continue; // a link that pointed at nothing this file can show
                if (saved.isLink && saved.targetPage.isIndirect()) {
                    const auto target = firstPlace.find({p.source, saved.targetPage});
                    if (target == firstPlace.end())
                        continue; // its page is left out
                    const PlacedPage &to = placed[target->second];
                    std::vector<Handle> dest{to.page.getObjectHandle()};
                    if (to.keepsCoordinates) {
                        for (Handle part : saved.destTail)
                            dest.push_back(scalarCopy(part));
                    } else {
                        dest.push_back(Handle::newName("/Fit"));
                    }
                    annot.replaceKey("/Dest", Handle::newArray(dest));
                }
                if (!entry.keepsCoordinates) {
                    const std::optional<QRectF> rect = rectangleOf(annot.getKey("/Rect"));
                    const QRectF shown(QPointF(visible.x0, visible.y0), QPointF(visible.x1, visible.y1));
                    if (!rect || !rect->intersects(shown))
                        continue; // outside what the sheet shows
                    const QRectF moved = mappedBounds(entry.userToOutput, rect->intersected(shown));
                    annot.replaceKey("/Rect", Handle::newArray(Handle::Rectangle(moved.left(), moved.top(),
                                                                                 moved.right(), moved.bottom())));
                    Handle quads = annot.getKey("/QuadPoints");
                    if (quads.isArray()) {
                        std::vector<Handle> movedQuads;
                        std::vector<Handle> items = quads.getArrayAsVector();
                        for (size_t q = 0; q + 1 < items.size(); q += 2) {
                            const QPointF point = entry.userToOutput.map(
                                QPointF(items[q].getNumericValue(), items[q + 1].getNumericValue()));
                            movedQuads.push_back(Handle::newReal(point.x(), 4, true));
                            movedQuads.push_back(Handle::newReal(point.y(), 4, true));
                        }
                        annot.replaceKey("/QuadPoints", Handle::newArray(movedQuads));
                    }
                }
                annot.replaceKey("/P", dict);
                kept.push_back(annot);
                if (annot.getKey("/Subtype").isNameAndEquals("/Widget")) {
                    widgetsKept.insert(annot.getObjGen());
                    keepField(annot, secondCopy, fields, fieldsListed, formSource, p.source);
                }
            }
            if (!kept.empty())
                dict.replaceKey("/Annots", Handle::newArray(kept));
        }

        // Bookmarks of the kept pages, aimed at their first place.
        writePdfOutline(out, outline, [&](int source, QPDFObjGen page, std::vector<Handle> tail) -> Handle {
            const auto target = firstPlace.find({source, page});
            if (target == firstPlace.end())
                return Handle::newNull();
            const PlacedPage &to = placed[target->second];
            std::vector<Handle> dest{to.page.getObjectHandle()};
            if (to.keepsCoordinates) {
                for (Handle part : tail)
                    dest.push_back(scalarCopy(part));
            } else {
                dest.push_back(Handle::newName("/Fit"));
            }
            return Handle::newArray(dest);
        });

        if (!fields.empty())
            writeForm(out, input.sources[size_t(formSource)]->qpdf(), fields, widgetsKept);

        if (input.infoSource >= 0 && input.infoSource < int(input.sources.size())) {
            Handle info = input.sources[size_t(input.infoSource)]->qpdf().getTrailer().getKey("/Info");
            if (info.isDictionary()) {
                Handle kept = Handle::newDictionary();
                for (const char *key : {"/Title", "/Author", "/Subject", "/Keywords"}) {
                    Handle value = info.getKey(key);
                    if (value.isString())
                        kept.replaceKey(key, Handle::newString(value.getStringValue()));
                }
                out.getTrailer().replaceKey("/Info", out.makeIndirectObject(kept));
            }
        }
    } catch (const PdfStructureError &) {
        throw;
    } catch (const std::exception &e) {
        throw PdfStructureError(PdfStructureError::Kind::damaged, QString::fromStdString(e.what()));
    }
    return writePdfStructure(*output, options);
}

QByteArray pdfPageRange(const QByteArray &bytes, int first, int last)
{
    PdfAssemblyInput input;
    input.sources.push_back(PdfStructureDocument::open(bytes));
    for (int page = first; page <= last; ++page) {
        PdfAssemblyPage p;
        p.pageIndex = page;
        input.pages.push_back(p);
    }
    return assemblePdf(input);
}
