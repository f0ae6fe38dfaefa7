#pragma once

#include "server/layout/text_layout.h"

#include <vector>

// The structure of a page rebuilt from where its lines sit: lines joined
// into paragraphs, headings told by their size or weight, list items by
// their bullets or numbers, and column-aligned rows gathered into tables.

// A stretch of one paragraph's text in one style.
struct TextRun {
    QString text;
    double fontSize = 0; // points; 0 when unknown
    bool bold = false;
    bool italic = false;
    QString fontFamily = {}; // as the PDF names it; empty when unknown
};

struct PageParagraph {
    enum class Kind { body, heading, listItem, table };
    Kind kind = Kind::body;
    int headingLevel = 0;  // headings: 0 for the document's title, 1 for the largest headings, and so on
    int listLevel = 0;     // list items: 0 for the outermost, more for each indent further in
    bool numbered = false; // list items: a number rather than a bullet...
    int number = 0;        // ...and which (the marker itself is not in the runs)
    QList<TextRun> runs;
    QList<QStringList> rows;   // tables: cells row by row, rows of equal length...
    QList<double> columnLefts; // ...and where each column starts (page units)
    QRectF box;                // page units
    double firstLineIndent = 0;
    enum class Align { left, centre, right };
    Align align = Align::left;
    double leftIndent = 0; // points in from the page's text column; left-aligned text only
    double lineSize = 0;   // the size its lines are set in, known or judged from their height
    int lineCount = 1;     // lines it had on the page

    QString text() const;
    // The size most of the text is set in; 0 when unknown.
    double fontSize() const;
};

// The size (points) in which most characters of the pages are set: the body
// text, against which headings are told. Page units stand in for points
// where the sizes are unknown.
double bodyFontSize(const std::vector<LayoutPage> &pages);

// The page's paragraphs, headings, list items and tables in reading order.
QList<PageParagraph> pageParagraphs(const LayoutPage &page, double bodySize);

// Every page's paragraphs, a paragraph that runs on from one page to the
// next joined into one (it stays with the page it starts on). Heading
// levels follow the sizes the document's headings are set in: the largest
// size, when a single heading near the start has it, is the title; the
// largest other size is level 1, the next level 2, and so on.
QList<QList<PageParagraph>> documentParagraphs(const std::vector<LayoutPage> &pages);
