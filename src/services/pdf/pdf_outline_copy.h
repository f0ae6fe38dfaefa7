#pragma once

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <functional>
#include <string>
#include <vector>

class QPDF;
class QPDFOutlineDocumentHelper;

// One bookmark as read from a source, its destination resolved (named ones
// and GoTo actions included) to a page of that source.
struct PdfOutlineNode {
    std::string title; // the title string's bytes, as stored
    int source = 0;
    QPDFObjGen page;                        // not indirect: the bookmark has no page in this file
    std::vector<QPDFObjectHandle> destTail; // the destination after its page (/XYZ …)
    bool closed = false;
    std::vector<PdfOutlineNode> kids;
};

// The source's bookmarks (loops and very deep trees are cut off).
std::vector<PdfOutlineNode> readPdfOutline(QPDFOutlineDocumentHelper &outlines, int source);

// The destination in the output for a bookmark's page, or null when that page
// is not in the output.
using PdfOutlineTarget =
    std::function<QPDFObjectHandle(int source, QPDFObjGen page, std::vector<QPDFObjectHandle> destTail)>;

// Writes the bookmarks whose page is kept as the output's outline. A bookmark
// whose page is gone is dropped and its kept children move up in its place;
// a bookmark without a page (a heading) stays while it has kept children.
void writePdfOutline(QPDF &out, const std::vector<PdfOutlineNode> &nodes, const PdfOutlineTarget &target);
