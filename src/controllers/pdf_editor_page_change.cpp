/*
 * Reduces the difference between two page lists to one change. It strips the unchanged pages from
 * both ends, then classifies the two middle runs by their lengths and, when these are equal, by
 * whether one page merely travelled across the run.
 */
#include "controllers/pdf_editor_page_change.h"

#include <algorithm>

namespace {
using Kind = PdfEditorPageChange::Kind;

// Whether before[from … from + count) are the records of after[to … to + count).
bool sameRun(const PdfEditorDocument &before, int from, const PdfEditorDocument &after, int to, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!before.isSamePage(from + i, after, to + i))
            return false;
    }
    return true;
}
} // namespace

PdfEditorPageChange describePageChange(const PdfEditorDocument &before, const PdfEditorDocument &after)
{
    const int oldCount = before.pageCount();
    const int newCount = after.pageCount();
    const int shorter = std::min(oldCount, newCount);
    int head = 0;
    while (head < shorter && before.isSamePage(head, after, head))
        ++head;
    int tail = 0;
    // Stopping at shorter - head keeps a page from counting in both head and tail: two equal
    // 3-page documents give head 3 and tail 0, not 3 and 3, so neither middle length goes
    // negative.
    while (tail < shorter - head && before.isSamePage(oldCount - 1 - tail, after, newCount - 1 - tail))
        ++tail;
    const int oldMiddle = oldCount - head - tail;
    const int newMiddle = newCount - head - tail;

    if (oldMiddle == 0 && newMiddle == 0)
        return {};
    if (oldMiddle == 0)
        return {Kind::inserted, head, newMiddle};
    if (newMiddle == 0)
        return {Kind::removed, head, oldMiddle};
    if (oldMiddle != newMiddle)
        return {Kind::reset};
    const int last = head + oldMiddle - 1;
    // Pages A B C D becoming B C A D leave head 0, tail 1 and last 2; A matches at 2 and B C match
    // one place earlier, so the result is a move from 0 to 2. Swapped neighbours satisfy both
    // tests and are reported by the first.
    if (oldMiddle >= 2) {
        // The first page of the run went to its end, or the last to its start.
        if (before.isSamePage(head, after, last) && sameRun(before, head + 1, after, head, oldMiddle - 1))
            return {Kind::moved, 0, 0, head, last};
        if (before.isSamePage(last, after, head) && sameRun(before, head, after, head + 1, oldMiddle - 1))
            return {Kind::moved, 0, 0, last, head};
    }
    return {Kind::changed, head, oldMiddle};
}
