/*
 * Carries bookmarks from source PDFs into an output document in two steps. Reading turns a
 * source's outline into a tree of plain nodes, each holding the page id and view of its
 * destination. Writing asks the caller's target function where each page went, builds new
 * dictionaries from the leaves upwards, and only then links siblings and parents, since dropped
 * bookmarks change who is next to whom.
 */
#include "services/pdf/pdf_outline_copy.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFOutlineObjectHelper.hh>

#include <set>

namespace {

using Handle = QPDFObjectHandle;

// Deeper trees are not made by people; the bound keeps a crafted file from
// exhausting the stack.
constexpr int kMaxDepth = 64;

void readKids(std::vector<QPDFOutlineObjectHelper> items, int source, int depth, std::set<QPDFObjGen> &seen,
              std::vector<PdfOutlineNode> &into)
{
    // Top-level items have depth 0, so levels 0 to 64 are read; a bookmark at 64 is kept without
    // its kids.
    if (depth > kMaxDepth)
        return;
    for (QPDFOutlineObjectHelper &item : items) {
        Handle object = item.getObjectHandle();
        // One set serves the whole tree, so an item reached again through a loop or a second
        // parent is read only the first time. Direct objects have no id to remember and are
        // bounded by the depth alone.
        if (object.isIndirect() && !seen.insert(object.getObjGen()).second)
            continue;
        PdfOutlineNode node;
        node.source = source;
        Handle title = object.getKey("/Title");
        node.title = title.isString() ? title.getStringValue() : std::string();
        node.closed = item.getCount() < 0;
        Handle dest = item.getDest();
        // A named destination may stand for a dictionary holding the array.
        if (dest.isDictionary())
            dest = dest.getKey("/D");
        // Requires a page dictionary in first place: a page given as a number leaves the node
        // without a page. From [page /XYZ 0 700 null] the node gets the page's id and the tail
        // /XYZ 0 700 null.
        if (dest.isArray() && dest.getArrayNItems() > 0 && dest.getArrayItem(0).isDictionary()) {
            node.page = dest.getArrayItem(0).getObjGen();
            for (int i = 1; i < dest.getArrayNItems(); ++i)
                node.destTail.push_back(dest.getArrayItem(i));
        }
        readKids(item.getKids(), source, depth + 1, seen, node.kids);
        into.push_back(std::move(node));
    }
}

// An output item with the number of its descendants that show while its own parent is open, which
// is 0 for a closed item.
struct Built {
    Handle item;
    int visibleDescendants = 0;
};

std::vector<Built> build(QPDF &out, const std::vector<PdfOutlineNode> &nodes, const PdfOutlineTarget &target);

// Links items under `parent` and returns how many of them show when it is open.
int link(std::vector<Built> &items, Handle parent)
{
    // An open item with 3 visible descendants followed by a closed one gives (1 + 3) + (1 + 0) =
    // 5.
    int visible = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        Handle item = items[i].item;
        item.replaceKey("/Parent", parent);
        if (i > 0)
            item.replaceKey("/Prev", items[i - 1].item);
        if (i + 1 < items.size())
            item.replaceKey("/Next", items[i + 1].item);
        visible += 1 + items[i].visibleDescendants;
    }
    if (!items.empty()) {
        parent.replaceKey("/First", items.front().item);
        parent.replaceKey("/Last", items.back().item);
    }
    return visible;
}

// Kids are built before their parent because a heading's fate depends on whether any of them
// survived.
std::vector<Built> build(QPDF &out, const std::vector<PdfOutlineNode> &nodes, const PdfOutlineTarget &target)
{
    std::vector<Built> result;
    for (const PdfOutlineNode &node : nodes) {
        std::vector<Built> kids = build(out, node.kids, target);
        Handle dest = node.page.isIndirect() ? target(node.source, node.page, node.destTail) : Handle::newNull();
        // Tells a page missing from the output apart from a bookmark that never had one; only the
        // latter may stay as a heading.
        const bool gonePage = node.page.isIndirect() && dest.isNull();
        if (gonePage || (dest.isNull() && kids.empty())) {
            // The kids are still unlinked here, so they can join this level in order; the caller's
            // link() then gives them their parent and neighbours. A heading without kids adds
            // nothing and so disappears.
            result.insert(result.end(), kids.begin(), kids.end());
            continue;
        }
        Handle item = out.makeIndirectObject(Handle::newDictionary());
        item.replaceKey("/Title", Handle::newString(node.title));
        if (!dest.isNull())
            item.replaceKey("/Dest", dest);
        const int below = link(kids, item);
        // Closing an item hides its descendants from the counts above, yet its own /Count keeps
        // them as a negative number: with 3 below, it stores -3 and passes up 0.
        Built built{item, node.closed ? 0 : below};
        if (below > 0)
            item.replaceKey("/Count", Handle::newInteger(node.closed ? -below : below));
        result.push_back(built);
    }
    return result;
}

} // namespace

std::vector<PdfOutlineNode> readPdfOutline(QPDFOutlineDocumentHelper &outlines, int source)
{
    std::vector<PdfOutlineNode> nodes;
    std::set<QPDFObjGen> seen;
    readKids(outlines.getTopLevelOutlines(), source, 0, seen, nodes);
    return nodes;
}

void writePdfOutline(QPDF &out, const std::vector<PdfOutlineNode> &nodes, const PdfOutlineTarget &target)
{
    std::vector<Built> items = build(out, nodes, target);
    if (items.empty())
        return;
    Handle root = out.makeIndirectObject(Handle::newDictionary());
    root.replaceKey("/Type", Handle::newName("/Outlines"));
    const int visible = link(items, root);
    root.replaceKey("/Count", Handle::newInteger(visible));
    out.getRoot().replaceKey("/Outlines", root);
}
