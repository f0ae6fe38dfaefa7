#include "server/layout/page_paragraphs.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// A PDF text layer's line boxes run about 1.3 times the font size (ascent
// plus descent); recognised word boxes hug the ink, about the size itself.
double sizeOf(const LayoutWord &word, bool recognised)
{
    if (word.fontSize > 0)
        return word.fontSize;
    return word.box.height() / (recognised ? 1.0 : 1.3);
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

struct Line {
    QList<LayoutWord> words;
    QRectF box;
    double size = 0;   // the median of its words' sizes
    bool bold = false; // every word bold
    bool mono = false; // every word in a monospaced face: code
    qsizetype table = -1;
};

bool isBullet(const QString &word)
{
    return isBulletGlyph(word);
}

// The number of a list marker ("3." "3)" "(3)"); 0 when `word` is none.
int listNumber(const QString &word)
{
    static const QRegularExpression pattern(QStringLiteral("^(?:\\(([0-9]{1,3})\\)|([0-9]{1,3})[.)])$"));
    const QRegularExpressionMatch match = pattern.match(word);
    if (!match.hasMatch())
        return 0;
    return (match.captured(1).isEmpty() ? match.captured(2) : match.captured(1)).toInt();
}

bool startsWithMarker(const Line &line)
{
    return line.words.size() > 1 && (isBullet(line.words.front().text) || listNumber(line.words.front().text) > 0);
}

QList<Line> linesOf(const LayoutPage &page)
{
    QList<Line> lines;
    for (const LayoutBlock &block : page.blocks) {
        for (const LayoutLine &layoutLine : block.lines) {
            if (layoutLine.words.isEmpty())
                continue;
            Line line;
            line.words = layoutLine.words;
            line.box = layoutLine.box();
            QList<double> sizes;
            line.bold = true;
            line.mono = true;
            for (const LayoutWord &word : line.words) {
                sizes.append(sizeOf(word, page.recognised));
                line.bold = line.bold && word.bold;
                line.mono = line.mono && isMonospaceFamily(word.fontFamily);
            }
            line.size = median(sizes);
            lines.append(line);
        }
    }
    // A list marker the text layer put on a line of its own (a symbol
    // font's bullet, set apart by a tab) belongs to the text beside it.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &marker = lines[i];
        const QString &word = marker.words.front().text;
        if (marker.words.size() != 1 || (!isBullet(word) && listNumber(word) == 0))
            continue;
        qsizetype best = -1;
        for (qsizetype j = 0; j < lines.size(); ++j) {
            const Line &text = lines[j];
            const double gap = text.box.left() - marker.box.right();
            const double centre = marker.box.center().y();
            if (j == i || gap < -0.5 || gap > std::max(marker.size, text.size) * 4 || centre < text.box.top()
                || centre > text.box.bottom())
                continue;
            if (best < 0 || text.box.left() < lines[best].box.left())
                best = j;
        }
        if (best < 0)
            continue;
        lines[best].words.prepend(marker.words.front());
        lines[best].box = lines[best].box.united(marker.box);
        lines.removeAt(i);
        i = -1; // indexes moved; markers are few
    }
    // A line of code the text layer broke at a wide gap is still one line.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            Line &a = lines[i];
            const Line &b = lines[j];
            if (!a.mono || !b.mono || b.box.center().y() < a.box.top() || b.box.center().y() > a.box.bottom())
                continue;
            a.words += b.words;
            std::stable_sort(a.words.begin(), a.words.end(),
                             [](const LayoutWord &x, const LayoutWord &y) { return x.box.left() < y.box.left(); });
            a.box = a.box.united(b.box);
            lines.removeAt(j--);
        }
    }
    return lines;
}

// ---- tables ----

struct Span {
    double left;
    double right;
    bool overlaps(const Span &other) const { return left < other.right && other.left < right; }
};

struct RowWord {
    LayoutWord word;
    qsizetype line;
};

struct VisualRow {
    bool code = false; // every line in a monospaced face: lined-up code, not a table
    QList<qsizetype> lines;
    double top;
    double bottom;
    QList<RowWord> words; // left to right
    QList<Span> cells;
};

// Cells of a row: a gap wider than a line's height starts a new cell, and
// so does a narrower one between words the text layer put on separate
// lines. A list marker belongs to the cell after it.
QList<Span> cellsOf(const QList<RowWord> &words, double lineHeight)
{
    QList<Span> cells;
    bool afterMarker = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QRectF &box = words[i].word.box;
        const double gap = cells.isEmpty() ? 0 : box.left() - cells.last().right;
        const bool split = gap > lineHeight * 1.1 || (words[i].line != words[i - 1].line && gap > lineHeight * 0.25);
        if (!cells.isEmpty() && (afterMarker || !split))
            cells.last().right = std::max(cells.last().right, box.right());
        else
            cells.append({box.left(), box.right()});
        afterMarker = cells.size() == 1 && (isBullet(words[i].word.text) || listNumber(words[i].word.text) > 0);
    }
    return cells;
}

QList<VisualRow> visualRows(const QList<Line> &lines)
{
    QList<qsizetype> order;
    for (qsizetype i = 0; i < lines.size(); ++i)
        order.append(i);
    std::stable_sort(order.begin(), order.end(), [&lines](qsizetype a, qsizetype b) {
        return lines[a].box.center().y() < lines[b].box.center().y();
    });
    QList<VisualRow> rows;
    for (qsizetype index : order) {
        const QRectF &box = lines[index].box;
        if (!rows.isEmpty() && box.center().y() >= rows.last().top && box.center().y() <= rows.last().bottom) {
            rows.last().lines.append(index);
            continue;
        }
        rows.append({false, {index}, box.top(), box.bottom(), {}, {}});
    }
    for (VisualRow &row : rows) {
        row.code = std::all_of(row.lines.begin(), row.lines.end(), [&lines](qsizetype i) { return lines[i].mono; });
        QList<double> heights;
        for (qsizetype index : row.lines) {
            for (const LayoutWord &word : lines[index].words)
                row.words.append({word, index});
            heights.append(lines[index].box.height());
        }
        std::stable_sort(row.words.begin(), row.words.end(),
                         [](const RowWord &a, const RowWord &b) { return a.word.box.left() < b.word.box.left(); });
        row.cells = cellsOf(row.words, median(heights));
    }
    return rows;
}

// A row that could head a table: two cells or more, and not the two wide
// cells of text set in two columns.
bool tableLike(const VisualRow &row, double pageWidth)
{
    if (row.cells.size() < 2 || row.code)
        return false;
    if (row.cells.size() == 2) {
        for (const Span &cell : row.cells) {
            if (cell.right - cell.left > pageWidth * 0.3)
                return false;
        }
    }
    return true;
}

constexpr double alignSlack = 3.0;

// The column of a word, from the left edges of the header's cells.
qsizetype columnOf(const QRectF &box, const QList<Span> &header)
{
    qsizetype column = 0;
    while (column + 1 < header.size() && box.left() >= header[column + 1].left - alignSlack)
        ++column;
    return column;
}

// Whether `row` continues a table headed by `header`: with three columns
// or more, its words fall between the columns' left edges (none straddles
// one) and fill two columns at least; otherwise its own cells, told by wide
// gaps, overlap two of the header's.
bool continuesTable(const VisualRow &row, const QList<Span> &header)
{
    if (row.code)
        return false;
    int shared = 0;
    for (const Span &cell : row.cells)
        shared += std::any_of(header.begin(), header.end(), [&cell](const Span &h) { return cell.overlaps(h); });
    if (row.cells.size() >= 2 && shared >= 2)
        return true;
    if (header.size() < 3)
        return false;
    QList<bool> filled(header.size(), false);
    for (const RowWord &item : row.words) {
        const QRectF &box = item.word.box;
        for (qsizetype c = 1; c < header.size(); ++c) {
            const double edge = header[c].left - alignSlack;
            if (box.left() < edge && box.right() > edge)
                return false;
        }
        filled[columnOf(box, header)] = true;
    }
    return filled.count(true) >= 2;
}

// Marks the lines of each table (two rows or more that line up with the
// first row's cells) with the table's index; returns the tables.
QList<PageParagraph> findTables(QList<Line> &lines, const LayoutPage &page)
{
    const double pageWidth = page.size.width() > 0 ? page.size.width() : 600;
    const QList<VisualRow> rows = visualRows(lines);
    QList<PageParagraph> tables;
    qsizetype start = 0;
    while (start < rows.size()) {
        const QList<Span> &header = rows[start].cells;
        if (!tableLike(rows[start], pageWidth)) {
            ++start;
            continue;
        }
        qsizetype end = start + 1;
        while (end < rows.size()
               && rows[end].top - rows[end - 1].bottom < (rows[end - 1].bottom - rows[end - 1].top) * 2.5
               && continuesTable(rows[end], header))
            ++end;
        if (end - start >= 2) {
            PageParagraph table;
            table.kind = PageParagraph::Kind::table;
            for (const Span &column : header)
                table.columnLefts.append(column.left);
            QList<QStringList> &cells = table.rows;
            for (qsizetype r = start; r < end; ++r) {
                QStringList row(header.size());
                for (const RowWord &item : rows[r].words) {
                    QString &cell = row[columnOf(item.word.box, header)];
                    cell += (cell.isEmpty() ? QString() : QStringLiteral(" ")) + item.word.text;
                }
                for (qsizetype index : rows[r].lines) {
                    lines[index].table = tables.size();
                    table.box = table.box.united(lines[index].box);
                    table.lineSize = lines[index].size;
                }
                cells.append(row);
            }
            tables.append(table);
        }
        start = end;
    }
    return tables;
}

// ---- paragraphs ----

struct Draft {
    QList<Line> lines;
    bool listItem = false;
};

// The usual distance from one line's top to the next, per point of font
// size: lines further apart than this start a new paragraph.
double usualPitch(const QList<Line> &lines)
{
    QList<double> pitches;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const Line &prev = lines[i - 1];
        const Line &cur = lines[i];
        const double pitch = cur.box.top() - prev.box.top();
        if (prev.table < 0 && cur.table < 0 && pitch > 0 && pitch < prev.box.height() * 3 && prev.size > 0
            && std::abs(prev.size - cur.size) < prev.size * 0.12)
            pitches.append(pitch / prev.size);
    }
    return pitches.isEmpty() ? 1.35 : median(pitches);
}

bool endsSentence(const Line &line)
{
    const QString &last = line.words.last().text;
    return !last.isEmpty() && QStringLiteral(".!?:").contains(last.back());
}

bool continues(const Draft &draft, const Line &cur, double pitchPerPoint)
{
    const Line &prev = draft.lines.last();
    if (startsWithMarker(cur) || prev.mono || cur.mono)
        return false; // a line of code is a paragraph of its own
    if (cur.box.top() < prev.box.top() + 0.5 || cur.box.left() > prev.box.right() || cur.box.right() < prev.box.left())
        return false;
    const double size = std::max(prev.size, cur.size);
    if (std::abs(prev.size - cur.size) > size * 0.12 || prev.bold != cur.bold)
        return false;
    const double pitch = (cur.box.top() - prev.box.top()) / size;
    if (pitch > pitchPerPoint * 1.25 + 0.05)
        return false;
    if (draft.lines.size() >= 2) {
        const double own = (prev.box.top() - draft.lines[draft.lines.size() - 2].box.top()) / size;
        if (pitch > own * 1.25 + 0.05)
            return false;
    }

    const double em = size;
    const bool centred =
        std::abs(cur.box.center().x() - prev.box.center().x()) < em && std::abs(cur.box.left() - prev.box.left()) > em;
    if (draft.listItem) {
        // Hanging indent: later lines start under the item's text, or at its marker.
        const Line &first = draft.lines.front();
        const double textLeft = first.words.at(1).box.left();
        if (std::abs(cur.box.left() - textLeft) > em && std::abs(cur.box.left() - first.box.left()) > em)
            return false;
    } else if (!centred) {
        // Only the first line may stand out (a first-line indent); a later
        // line that does starts a paragraph of its own.
        const double bodyLeft = draft.lines.size() >= 2 ? draft.lines[1].box.left() : prev.box.left();
        if (cur.box.left() > bodyLeft + em)
            return false;
        if (draft.lines.size() >= 2 && cur.box.left() < bodyLeft - em)
            return false;
    }

    // A line that ends a sentence well short of the column's right edge
    // ends its paragraph.
    double right = cur.box.right();
    double left = cur.box.left();
    for (const Line &line : draft.lines) {
        right = std::max(right, line.box.right());
        left = std::min(left, line.box.left());
    }
    if (endsSentence(prev) && prev.box.right() < right - (right - left) * 0.25)
        return false;
    return true;
}

// Words joined into runs of one style; a word split by a hyphen at a line
// end is joined back ("exam-" + "ple"), a dash after a space is kept.
QList<TextRun> runsOf(const QList<Line> &lines, qsizetype skipFirstWords, bool recognised)
{
    QList<TextRun> runs;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QList<LayoutWord> &words = lines[l].words;
        for (qsizetype w = (l == 0 ? skipFirstWords : 0); w < words.size(); ++w) {
            const LayoutWord &word = words[w];
            QString separator = runs.isEmpty() ? QString() : wordSeparator(runs.last().text, word.text);
            if (w > 0 && wordsTouch(words[w - 1], word)) {
                separator.clear();
            } else if (lines[l].mono && w > 0) {
                // Code keeps its spacing: as many spaces as the gap holds
                // characters (a monospaced glyph is about 0.6 em wide), so
                // that its columns stay lined up and apart.
                const double advance = std::max(sizeOf(word, recognised) * 0.6, 1.0);
                const double gap = word.box.left() - words[w - 1].box.right();
                separator = QString(std::clamp(qRound(gap / advance), 1, 80), QLatin1Char(' '));
            }
            if (w == 0 && !runs.isEmpty()) {
                QString &last = runs.last().text;
                if (last.size() > 1 && last.endsWith(QLatin1Char('-')) && last.at(last.size() - 2).isLetter()
                    && word.text.at(0).isLower()) {
                    last.chop(1);
                    separator.clear();
                }
            }
            const double size = std::round(sizeOf(word, recognised) * 2) / 2;
            const double known = word.fontSize > 0 ? size : 0;
            if (!runs.isEmpty() && runs.last().fontSize == known && runs.last().bold == word.bold
                && runs.last().italic == word.italic && runs.last().fontFamily == word.fontFamily) {
                runs.last().text += separator + word.text;
                continue;
            }
            if (!runs.isEmpty())
                runs.last().text += separator;
            runs.append({word.text, known, word.bold, word.italic, word.fontFamily});
        }
    }
    return runs;
}

PageParagraph finished(const Draft &draft, double bodySize, bool recognised)
{
    PageParagraph paragraph;
    const Line &first = draft.lines.front();
    for (const Line &line : draft.lines)
        paragraph.box = paragraph.box.united(line.box);
    paragraph.lineSize = first.size;
    paragraph.lineCount = int(draft.lines.size());
    // "1. Introduction": a numbered line set larger than the body, or
    // wholly in bold, is a section heading, its number part of its text.
    const bool headingLike = draft.lines.size() <= 2 && bodySize > 0
                             && (first.size / bodySize >= 1.15 || (first.bold && first.size / bodySize > 0.9));
    const bool numberedHeading = draft.listItem && listNumber(first.words.front().text) > 0 && headingLike;
    if (draft.listItem && !numberedHeading) {
        paragraph.kind = PageParagraph::Kind::listItem;
        paragraph.number = listNumber(first.words.front().text);
        paragraph.numbered = paragraph.number > 0;
        paragraph.runs = runsOf(draft.lines, 1, recognised);
        return paragraph;
    }
    paragraph.runs = runsOf(draft.lines, 0, recognised);
    if (draft.lines.size() >= 2) {
        const double indent = first.box.left() - draft.lines[1].box.left();
        if (std::abs(indent) > first.size * 0.5)
            paragraph.firstLineIndent = indent;
    }

    // Headings: short, and larger than the body text or set wholly in bold.
    double size = 0;
    for (const Line &line : draft.lines)
        size = std::max(size, line.size);
    const QString text = paragraph.text();
    const bool shortText = draft.lines.size() <= 3 && text.size() <= 160;
    const double ratio = bodySize > 0 ? size / bodySize : 1.0;
    if (shortText && ratio >= 1.15) {
        paragraph.kind = PageParagraph::Kind::heading;
        paragraph.headingLevel = ratio >= 1.6 ? 1 : ratio >= 1.3 ? 2 : 3;
    } else if (shortText && first.bold && ratio > 0.9 && draft.lines.size() <= 2 && !text.endsWith(QLatin1Char('.'))) {
        paragraph.kind = PageParagraph::Kind::heading;
        paragraph.headingLevel = 3;
    }
    return paragraph;
}

} // namespace

QString PageParagraph::text() const
{
    if (kind == Kind::table) {
        QStringList lines;
        for (const QStringList &row : rows)
            lines.append(row.join(QLatin1Char('\t')));
        return lines.join(QLatin1Char('\n'));
    }
    QString out;
    for (const TextRun &run : runs)
        out += run.text;
    return out;
}

double PageParagraph::fontSize() const
{
    QMap<double, qsizetype> characters;
    for (const TextRun &run : runs)
        characters[run.fontSize] += run.text.size();
    double best = 0;
    qsizetype most = -1;
    for (auto it = characters.cbegin(); it != characters.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return best;
}

double bodyFontSize(const std::vector<LayoutPage> &pages)
{
    QMap<double, qsizetype> characters;
    for (const LayoutPage &page : pages) {
        for (const LayoutBlock &block : page.blocks) {
            for (const LayoutLine &line : block.lines) {
                for (const LayoutWord &word : line.words)
                    characters[std::round(sizeOf(word, page.recognised) * 2) / 2] += word.text.size();
            }
        }
    }
    double best = 0;
    qsizetype most = 0;
    for (auto it = characters.cbegin(); it != characters.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return best;
}

QList<PageParagraph> pageParagraphs(const LayoutPage &page, double bodySize)
{
    QList<Line> lines = linesOf(page);
    const QList<PageParagraph> tables = findTables(lines, page);
    const double pitch = usualPitch(lines);

    QList<PageParagraph> out;
    QList<qsizetype> tableAt(tables.size(), -1);
    std::optional<Draft> draft;
    const auto flush = [&] {
        if (draft)
            out.append(finished(*draft, bodySize, page.recognised));
        draft.reset();
    };
    for (const Line &line : lines) {
        if (line.table >= 0) {
            flush();
            if (tableAt[line.table] < 0) {
                tableAt[line.table] = out.size();
                out.append(tables[line.table]);
            }
            continue;
        }
        if (draft && continues(*draft, line, pitch)) {
            draft->lines.append(line);
            continue;
        }
        flush();
        draft = Draft{{line}, startsWithMarker(line)};
    }
    flush();

    // Alignment and indents against the page's text column: where most lines
    // start, and the furthest any line reaches.
    QMap<int, int> starts;
    double columnRight = 0;
    for (const Line &line : lines) {
        ++starts[qRound(line.box.left())];
        columnRight = std::max(columnRight, line.box.right());
    }
    int columnLeft = 0;
    for (auto it = starts.cbegin(), most = starts.cbegin(); it != starts.cend(); ++it) {
        if (it.value() > most.value())
            most = it;
        columnLeft = most.key();
    }
    for (PageParagraph &paragraph : out) {
        if (paragraph.kind == PageParagraph::Kind::table || paragraph.kind == PageParagraph::Kind::listItem)
            continue;
        const double em = std::max(paragraph.lineSize, 6.0);
        const QRectF &box = paragraph.box;
        if (box.left() < columnLeft + 2 * em || box.width() > (columnRight - columnLeft) * 0.9)
            continue;
        if (std::abs(box.center().x() - (columnLeft + columnRight) / 2) < em)
            paragraph.align = PageParagraph::Align::centre;
        else if (std::abs(box.right() - columnRight) < em)
            paragraph.align = PageParagraph::Align::right;
        else if (paragraph.firstLineIndent <= 0)
            paragraph.leftIndent = box.left() - columnLeft;
    }

    // Nested lists: each indent further in is one level deeper.
    QList<double> indents;
    for (const PageParagraph &paragraph : out) {
        if (paragraph.kind == PageParagraph::Kind::listItem)
            indents.append(paragraph.box.left());
    }
    std::sort(indents.begin(), indents.end());
    const double slack = std::max(3.0, bodySize * 0.6);
    QList<double> levels;
    for (double left : indents) {
        if (levels.isEmpty() || left - levels.last() > slack)
            levels.append(left);
    }
    for (PageParagraph &paragraph : out) {
        if (paragraph.kind != PageParagraph::Kind::listItem)
            continue;
        while (paragraph.listLevel + 1 < levels.size()
               && paragraph.box.left() >= levels[paragraph.listLevel + 1] - slack / 2)
            ++paragraph.listLevel;
    }
    return out;
}

namespace {

// Whether `next`, the first paragraph of a page, carries on `last`, the last
// of the page before: both body text in one size, `last` not ending a
// sentence or `next` starting in lower case, and `next` not indented.
bool runsOn(const PageParagraph &last, const PageParagraph &next)
{
    using Kind = PageParagraph::Kind;
    if (last.kind != Kind::body || next.kind != Kind::body || last.runs.isEmpty() || next.runs.isEmpty()
        || next.firstLineIndent > 0)
        return false;
    if (std::abs(last.fontSize() - next.fontSize()) > 0.5)
        return false;
    const QString tail = last.text().trimmed();
    const QString head = next.text().trimmed();
    if (tail.isEmpty() || head.isEmpty())
        return false;
    return !QStringLiteral(".!?:").contains(tail.back()) || head.front().isLower();
}

// The size a heading is set in, to the half point; headings in bold at the
// body's size come last.
double headingSize(const PageParagraph &paragraph)
{
    return std::round(std::max(paragraph.lineSize, paragraph.fontSize()) * 2) / 2;
}

void rankHeadings(QList<QList<PageParagraph>> &pages, double bodySize)
{
    QList<double> sizes;
    PageParagraph *largest = nullptr;
    int largestCount = 0;
    qsizetype largestPosition = -1;
    qsizetype position = 0;
    for (QList<PageParagraph> &page : pages) {
        for (PageParagraph &paragraph : page) {
            ++position;
            if (paragraph.kind != PageParagraph::Kind::heading)
                continue;
            const double size = std::max(headingSize(paragraph), bodySize);
            if (!sizes.contains(size))
                sizes.append(size);
            if (!largest || size > headingSize(*largest)) {
                largest = &paragraph;
                largestCount = 1;
                largestPosition = position;
            } else if (size == headingSize(*largest)) {
                ++largestCount;
            }
        }
    }
    if (sizes.isEmpty())
        return;
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    // A document that opens with the one heading in the largest size opens
    // with its title; the headings' own levels start below it.
    const bool title = largestCount == 1 && largestPosition == 1;
    if (title)
        sizes.removeFirst();
    for (QList<PageParagraph> &page : pages) {
        for (PageParagraph &paragraph : page) {
            if (paragraph.kind != PageParagraph::Kind::heading)
                continue;
            if (title && &paragraph == largest) {
                paragraph.headingLevel = 0;
                continue;
            }
            const qsizetype rank = sizes.indexOf(std::max(headingSize(paragraph), bodySize));
            paragraph.headingLevel = int(std::clamp<qsizetype>(rank + 1, 1, 6));
        }
    }
}

} // namespace

QList<QList<PageParagraph>> documentParagraphs(const std::vector<LayoutPage> &pages)
{
    const double bodySize = bodyFontSize(pages);
    QList<QList<PageParagraph>> out;
    for (const LayoutPage &page : pages) {
        QList<PageParagraph> paragraphs = pageParagraphs(page, bodySize);
        QList<PageParagraph> *before = nullptr;
        for (qsizetype i = out.size() - 1; i >= 0 && !before; --i) {
            if (!out[i].isEmpty())
                before = &out[i];
        }
        if (before && !paragraphs.isEmpty() && runsOn(before->last(), paragraphs.front())) {
            PageParagraph &last = before->last();
            QString &tail = last.runs.last().text;
            const bool hyphen = tail.size() > 1 && tail.endsWith(QLatin1Char('-'))
                                && tail.at(tail.size() - 2).isLetter() && paragraphs.front().text().front().isLower();
            if (hyphen)
                tail.chop(1);
            else
                tail += QLatin1Char(' ');
            last.runs += paragraphs.front().runs;
            paragraphs.removeFirst();
        }
        out.append(paragraphs);
    }
    rankHeadings(out, bodySize);
    return out;
}
