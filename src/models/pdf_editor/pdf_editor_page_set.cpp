/*
 * Carries out rotate, duplicate, delete and move on several pages of a document. Each operation
 * first reduces the given indices with pdfEditorPageSet, and the later steps rely on that list
 * being ascending and free of duplicates. It then builds a new document beside the untouched input
 * and works out which pages end up selected and current. An empty result means that there is
 * nothing to do or that the request is refused.
 */
#include "models/pdf_editor/pdf_editor_page_set.h"

#include <algorithm>

QList<int> pdfEditorPageSet(const QList<int> &indices, int pageCount)
{
    QList<int> set;
    set.reserve(indices.size());
    for (int index : indices) {
        if (index >= 0 && index < pageCount)
            set.append(index);
    }
    std::sort(set.begin(), set.end());
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    set.erase(std::unique(set.begin(), set.end()), set.end());
    return set;
}

std::optional<PdfEditorPageSetResult> rotatePdfEditorPages(const PdfEditorDocument &document, const QList<int> &indices,
                                                           int quarterTurns)
{
    const QList<int> set = pdfEditorPageSet(indices, document.pageCount());
    // Whole turns such as 4 or -8 change nothing and yield no result, so no page gets a new record
    // for them.
    if (set.isEmpty() || normalizedQuarterTurns(quarterTurns) == 0)
        return std::nullopt;
    PdfEditorPageSetResult result{document, set, set.first()};
    // The sum may leave 0 … 3 for a moment; updatePage stores it through replacePage, which
    // reduces it.
    for (int index : set)
        result.document.updatePage(index,
                                   [quarterTurns](PdfEditorDocumentPage &page) { page.rotation += quarterTurns; });
    return result;
}

std::optional<PdfEditorPageSetResult> duplicatePdfEditorPages(const PdfEditorDocument &document,
                                                              const QList<int> &indices)
{
    const QList<int> set = pdfEditorPageSet(indices, document.pageCount());
    if (set.isEmpty())
        return std::nullopt;
    PdfEditorPageSetResult result{document, {}, 0};
    result.selection.reserve(set.size());
    // Inserted from the back, so the positions in front stay valid.
    for (qsizetype k = set.size() - 1; k >= 0; --k) {
        // Equal values in a record of their own: a later change to either
        // page leaves the other as it is.
        PdfEditorDocumentPage copy = document.page(set[k]);
        copy.ref = copy.ref.copy();
        result.document.insertPage(set[k] + 1, std::move(copy));
    }
    // Each copy sits one behind its original, which the k earlier copies have already pushed back:
    // for pages 1 and 3 the copies are at 1 + 0 + 1 = 2 and 3 + 1 + 1 = 5.
    for (qsizetype k = 0; k < set.size(); ++k)
        result.selection.append(set[k] + int(k) + 1);
    result.current = result.selection.first();
    return result;
}

std::optional<PdfEditorPageSetResult> deletePdfEditorPages(const PdfEditorDocument &document, const QList<int> &indices)
{
    const int count = document.pageCount();
    const QList<int> set = pdfEditorPageSet(indices, count);
    // The sizes can be compared directly because the set holds each valid index once.
    if (set.isEmpty() || set.size() >= count)
        return std::nullopt;
    QList<int> kept;
    kept.reserve(count - set.size());
    qsizetype next = 0;
    for (int i = 0; i < count; ++i) {
        // Both sequences ascend, so one cursor into the set is enough to tell the pages taken out
        // from those kept.
        if (next < set.size() && set[next] == i)
            ++next;
        else
            kept.append(i);
    }
    // Taking out 3 and 4 of five pages leaves three, so the first index removed no longer exists
    // and the last page, 2, becomes current.
    const int current = std::min(set.first(), int(kept.size()) - 1);
    return PdfEditorPageSetResult{document.arranged(kept), {current}, current};
}

std::optional<PdfEditorPageSetResult> movePdfEditorPages(const PdfEditorDocument &document, const QList<int> &indices,
                                                         int insertAt)
{
    const int count = document.pageCount();
    const QList<int> set = pdfEditorPageSet(indices, count);
    if (set.isEmpty() || insertAt < 0 || insertAt > count)
        return std::nullopt;
    // Where the block starts once the set is out: the insertion position less
    // the moved pages in front of it.
    const int before = int(std::lower_bound(set.begin(), set.end(), insertAt) - set.begin());
    // With pages 1 and 3 of five moved to position 4, both lie in front, so start is 2; the rest
    // 0, 2, 4 is split there and the order becomes 0, 2, 1, 3, 4.
    const int start = insertAt - before;
    QList<int> rest;
    rest.reserve(count - set.size());
    qsizetype next = 0;
    for (int i = 0; i < count; ++i) {
        if (next < set.size() && set[next] == i)
            ++next;
        else
            rest.append(i);
    }
    QList<int> order = rest.mid(0, start);
    order.append(set);
    order.append(rest.mid(start));
    bool moved = false;
    // Compares the finished order, because several positions can mean no move: pages 1 and 2
    // inserted at 1, 2 or 3 all stay where they are.
    for (int i = 0; i < count && !moved; ++i)
        moved = order[i] != i;
    if (!moved)
        return std::nullopt;
    PdfEditorPageSetResult result{document.arranged(order), {}, start};
    for (qsizetype k = 0; k < set.size(); ++k)
        result.selection.append(start + int(k));
    return result;
}
