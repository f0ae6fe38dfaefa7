#pragma once

#include "server/layout/text_layout.h"

#include <vector>

// What a document repeats at the top or bottom of most of its pages: a
// running title, a page number.
struct RunningLine {
    enum class Align { left, centre, right };
    QString text;
    // Where in `text` the page number stands (it is not in `text`); -1 for
    // a line without one.
    qsizetype pageNumberAt = -1;
    Align align = Align::left;

    bool isEmpty() const { return text.isEmpty() && pageNumberAt < 0; }
};

// Every running line of a page's top and of its foot, from the top down.
struct RunningText {
    QList<RunningLine> header;
    QList<RunningLine> footer;
};

// Finds the lines in the top and bottom tenth of the pages that come back,
// digits aside, on half of the pages or more (three pages at least),
// removes them from `pages` and returns them all: a title beside a page
// number set as a line of its own, or a chapter line below the title, is
// part of the header too, and taking it out of the body without keeping it
// would lose it. A number that changes from page to page is the page number.
RunningText takeRunningText(std::vector<LayoutPage> &pages);
