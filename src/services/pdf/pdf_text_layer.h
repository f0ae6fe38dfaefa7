#pragma once

#include "services/pdf/pdf_structure.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

// Recognised words to lay over a page as invisible text: selectable,
// searchable and copyable where the page's picture shows them, while the page
// looks exactly as before. Boxes are in points on the page as it is shown
// once turned by `turn`, from its top-left corner, y downwards.
struct PdfTextLayerWord {
    QString text;
    QRectF box;
};

struct PdfTextLayerLine {
    QList<PdfTextLayerWord> words; // left to right
};

struct PdfTextLayer {
    QList<PdfTextLayerLine> lines; // in reading order
    // Clockwise degrees (a multiple of 90) added to the page's own rotation
    // to show it upright; the page's contents are not touched for it.
    int turn = 0;
};

// Adds text layers to the pages of one document. The page's contents are
// kept byte for byte (its pictures are not decoded or re-encoded): the layer
// is a content stream of its own after them, in a font with no visible
// glyphs whose widths are fixed, so that each word can be stretched over
// its box. Not thread-safe, like the document.
class PdfTextLayerWriter
{
public:
    explicit PdfTextLayerWriter(const PdfStructureDocumentPtr &document);
    ~PdfTextLayerWriter();
    PdfTextLayerWriter(const PdfTextLayerWriter &) = delete;
    PdfTextLayerWriter &operator=(const PdfTextLayerWriter &) = delete;

    // The page's shown size in points (its crop box, turned by its rotation).
    QSizeF shownSize(int pageIndex) const;
    // The page's rotation in degrees, 0 to 270.
    int rotation(int pageIndex) const;

    void addLayer(int pageIndex, const PdfTextLayer &layer);
    // Removes the layers this writer's kind added to the page in an earlier
    // run; true when there was one. Text that came with the page stays.
    bool removeLayers(int pageIndex);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
