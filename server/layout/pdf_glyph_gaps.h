#pragma once

#include "server/layout/text_layout.h"

#include <QByteArray>
#include <QPointF>

#include <vector>

// A glyph of a page's horizontal text, in the text tool's page coordinates
// (points from the media box's top-left corner as shown, y downwards): where
// its pen starts and where the next glyph would start without adjustment.
struct PlacedGlyph {
    QPointF origin;       // on the baseline
    double end = 0;       // x after its advance
    double size = 0;      // font size as drawn, points
    int font = 0;         // which of the document's fonts, to tell where the font changes
    bool slanted = false; // from an italic font
};

// The glyphs of every page, read from the content streams (form XObjects
// included) by their fonts' widths. A page whose content cannot be read, and
// glyphs of fonts whose widths or codes are not known here (vertical text,
// fonts without widths, encodings other than one and two bytes), are left
// out: their words are taken as the text tool gives them.
std::vector<std::vector<PlacedGlyph>> pdfPageGlyphs(const QByteArray &pdf);

// Splits words the text tool joined across a gap that is a space by this
// line's standard: a gap from the letter spacing at least half-way to the
// line's own word gaps (the page's, on a line of one word). The text tool
// breaks words only at a tenth of an em, so tightly set lines ("R as a set")
// come back as one word; a fixed lower threshold would split kerned words
// ("ob ject") of ordinary typesetting. Words whose glyphs do not match their
// letters one to one (ligatures, text drawn twice) are kept as they are, and
// so are gaps after an italic letter where the font changes, before closing
// or after opening punctuation, and in words whose letters are evenly spread.
void splitJoinedWords(LayoutPage &page, const std::vector<PlacedGlyph> &glyphs);
