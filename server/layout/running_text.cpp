/*
 * Finds lines that recur at the top or bottom edge of enough pages, removes them from the pages
 * and returns them as header and footer lines. Lines are grouped by their text with the numbers
 * masked, so a changing page number does not separate them. The header pass runs first and the
 * footer pass works on the pages it has left. Each pass collects candidates from all pages before
 * it removes any, since being a candidate depends on the other lines still in place.
 */
#include "server/layout/running_text.h"

#include "server/layout/page_paragraphs.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Matches a whole run of ASCII digits, so "12" is one number. Roman numerals are not matched:
// "page iv" and "page v" stay different lines.
const QRegularExpression &digitRun()
{
    static const QRegularExpression pattern(QStringLiteral("[0-9]+"));
    return pattern;
}

// A line's text with its numbers made one placeholder, so that "Page 3"
// and "Page 4" are the same line.
QString keyOf(const QString &text)
{
    // "Chapter 2  Page 13" becomes "Chapter # Page #"; simplified() also evens out differences in
    // spacing.
    QString key = text;
    key.replace(digitRun(), QStringLiteral("#"));
    return key.simplified();
}

// One sighting of a candidate line. The text keeps its digits, which the grouping key has lost and
// the page number search needs.
struct Seen {
    size_t page;
    QString text;
    QRectF box;
};

// The running line `key` stands for, from where it was seen.
RunningLine runningLine(const QList<Seen> &seen, double pageWidth)
{
    RunningLine line;
    // The first sighting supplies text and position for all of them, so the list must not be
    // empty.
    const Seen &first = seen.front();
    line.text = first.text;
    // Its first number is the page number when it differs between pages.
    QList<qint64> numbers;
    // Only the first number of each sighting is compared.
    for (const Seen &at : seen) {
        const QRegularExpressionMatch match = digitRun().match(at.text);
        if (match.hasMatch())
            numbers.append(match.captured().toLongLong());
    }
    // Sorted because std::unique drops only neighbouring duplicates: 3, 4, 3 must become 3, 3, 4
    // to count as two values. Every sighting must have had a number, and at least two must differ.
    std::sort(numbers.begin(), numbers.end());
    if (numbers.size() == seen.size() && std::unique(numbers.begin(), numbers.end()) - numbers.begin() > 1) {
        const QRegularExpressionMatch match = digitRun().match(first.text);
        // The position refers to the text after the removal: "Page 3" becomes "Page " with the
        // number at 5.
        line.pageNumberAt = match.capturedStart();
        line.text.remove(match.capturedStart(), match.capturedLength());
    }
    const double centre = first.box.center().x();
    // On a page 612 points wide, the line's centre must lie within about 49 points of 306.
    // Otherwise a line starting in the right half is right-aligned, and any other keeps the
    // default.
    if (std::abs(centre - pageWidth / 2) < pageWidth * 0.08)
        line.align = RunningLine::Align::centre;
    else if (first.box.left() > pageWidth / 2)
        line.align = RunningLine::Align::right;
    return line;
}

} // namespace

RunningText takeRunningText(std::vector<LayoutPage> &pages)
{
    RunningText found;
    // Half the pages, rounded up, but at least three: 4 pages need 3 sightings, 11 need 6.
    // Documents of one or two pages are therefore returned untouched.
    const qsizetype needed = std::max<qsizetype>(3, qsizetype(pages.size() + 1) / 2);
    if (qsizetype(pages.size()) < needed)
        return found;
    // Measured once, before any line is removed, so both passes use the same size.
    const double bodySize = bodyFontSize(pages);
    for (const bool top : {true, false}) {
        const auto inZone = [top](const LayoutPage &page, const QRectF &box) {
            const double height = page.size.height();
            // The box must lie wholly within the outer tenth: on a page 792 points high, above
            // 79.2 or below 712.8. A page of unknown height has no zone.
            return height > 0 && (top ? box.bottom() < height * 0.1 : box.top() > height * 0.9);
        };
        // Running lines are set no larger than the body and stand at the
        // page's edge (one row of them may stand beyond another): a
        // numbered heading near the top is neither.
        const auto candidate = [&](const LayoutPage &page, const LayoutLine &line) {
            if (line.words.isEmpty() || !inZone(page, line.box()))
                return false;
            for (const LayoutWord &word : line.words) {
                // One larger word is enough to rule the line out; with a body of 10 points the
                // limit is 10.5.
                if (word.fontSize > bodySize * 1.05)
                    return false;
            }
            // Counts the lines lying entirely nearer the edge; one is allowed, two are not.
            int beyond = 0;
            const QRectF box = line.box();
            for (const LayoutBlock &block : page.blocks) {
                for (const LayoutLine &other : block.lines) {
                    const QRectF o = other.box();
                    beyond += !other.words.isEmpty() && (top ? o.bottom() <= box.top() : o.top() >= box.bottom());
                }
            }
            return beyond <= 1;
        };
        QMap<QString, QList<Seen>> seen;
        for (size_t p = 0; p < pages.size(); ++p) {
            QStringList onThisPage;
            for (const LayoutBlock &block : pages[p].blocks) {
                for (const LayoutLine &line : block.lines) {
                    if (!candidate(pages[p], line))
                        continue;
                    const QString text = line.text();
                    const QString key = keyOf(text);
                    // A key counts once a page, so the number of sightings is the number of pages
                    // that show it.
                    if (onThisPage.contains(key))
                        continue;
                    onThisPage.append(key);
                    seen[key].append({p, text, line.box()});
                }
            }
        }
        QStringList running;
        for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
            if (it.value().size() >= needed)
                running.append(it.key());
        }
        if (running.isEmpty())
            continue;
        // In the order they stand on the page where they were first seen.
        std::sort(running.begin(), running.end(), [&seen](const QString &a, const QString &b) {
            const QRectF &boxA = seen[a].front().box;
            const QRectF &boxB = seen[b].front().box;
            // The map yields its keys alphabetically, hence the sort; lines with the same top go
            // from left to right.
            return boxA.top() != boxB.top() ? boxA.top() < boxB.top() : boxA.left() < boxB.left();
        });
        QList<RunningLine> &lines = top ? found.header : found.footer;
        for (const QString &key : running)
            lines.append(runningLine(seen[key], pages.front().size.width()));
        for (LayoutPage &page : pages) {
            // Marked first: whether a line is at the edge depends on the others.
            QList<QList<bool>> gone;
            for (const LayoutBlock &block : page.blocks) {
                gone.append(QList<bool>());
                // The position is tested again, so body text that happens to read like a running
                // line stays.
                for (const LayoutLine &line : block.lines)
                    gone.last().append(candidate(page, line) && running.contains(keyOf(line.text())));
            }
            for (qsizetype b = 0; b < page.blocks.size(); ++b) {
                // Goes backwards, so that a removal does not shift the lines still to be checked
                // against their marks.
                for (qsizetype l = page.blocks[b].lines.size() - 1; l >= 0; --l) {
                    if (gone[b][l])
                        page.blocks[b].lines.removeAt(l);
                }
            }
            // Done only after the marks are used, since they are indexed by block.
            page.blocks.removeIf([](const LayoutBlock &block) { return block.lines.isEmpty(); });
        }
    }
    return found;
}
