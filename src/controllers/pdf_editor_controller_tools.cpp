// Tool modes and the editing commands behind them: crop, size, filter,
// texts and signatures.
#include "controllers/pdf_editor_controller.h"
#include "controllers/pdf_editor_controller_parts.h"
#include "models/pdf_editor/pdf_editor_overlay_geometry.h"

#include <algorithm>

namespace {

// Gives the position of the first item with this id, or -1 when there is none. It serves texts and
// signatures alike, since both have id(). Callers must rule out -1 before they use the result as
// an index.
template <typename List, typename Id> qsizetype indexOfId(const List &list, const Id &id)
{
    const auto found = std::find_if(list.cbegin(), list.cend(), [&](const auto &item) { return item.id() == id; });
    return found == list.cend() ? -1 : found - list.cbegin();
}

// Stops at the first page that fails. With no pages it returns true, so a caller asking "does
// every page have this already?" also does nothing for an empty document.
template <typename Predicate> bool everyPage(const PdfEditorDocument &document, Predicate predicate)
{
    for (int i = 0; i < document.pageCount(); ++i) {
        if (!predicate(document.page(i)))
            return false;
    }
    return true;
}

// Every page of `document` changed by `change`.
template <typename Change> PdfEditorDocument withEveryPage(const PdfEditorDocument &document, Change change)
{
    // Works on a copy, so `document` keeps its old state and the result can go to commit as the
    // new one.
    PdfEditorDocument next = document;
    for (int i = 0; i < next.pageCount(); ++i)
        next.updatePage(i, change);
    return next;
}

// The step a view's new list of annotations makes: "Add text", "Delete
// signature", … (`noun` is "text" or "signature").
template <typename List> QString annotationChangeLabel(const List &before, const List &after, const QString &noun)
{
    // Only the lengths are compared: going from 3 items to 4 is an "Add", to 2 a "Delete", and 3
    // changed items of any kind count as a "Move".
    if (after.size() > before.size())
        return QStringLiteral("Add ") + noun;
    if (after.size() < before.size())
        return QStringLiteral("Delete ") + noun;
    return QStringLiteral("Move ") + noun;
}

} // namespace

// ---- modes ----

void PdfEditorController::enterTool(EditToolbarTool tool)
{
    // Sign and move need more than a switch of tool: signing may have to ask for a signature, and
    // going to move must run the exit of the tool that is open.
    switch (tool) {
    case EditToolbarTool::sign:
        enterSignMode();
        break;
    case EditToolbarTool::move:
        leaveTool();
        break;
    default:
        whenReady([this, tool] { setTool(tool); });
        break;
    }
}

void PdfEditorController::enterRotateMode()
{
    enterTool(EditToolbarTool::rotate);
}

void PdfEditorController::exitRotateMode()
{
    whenReady([this] { setTool(EditToolbarTool::move); });
}

void PdfEditorController::enterCropMode()
{
    enterTool(EditToolbarTool::crop);
}

// The crop view is asked for its rectangle while the crop tool is still active. With the two steps
// swapped, the request would come after the tool had already changed.
void PdfEditorController::finishCropMode()
{
    whenReady([this] {
        // The crop view answers through onCropChanged before this returns.
        emit cropCommitRequested();
        setTool(EditToolbarTool::move);
    });
}

void PdfEditorController::enterFilterMode()
{
    enterTool(EditToolbarTool::filter);
}

void PdfEditorController::exitFilterMode()
{
    whenReady([this] { setTool(EditToolbarTool::move); });
}

void PdfEditorController::enterSizeMode()
{
    enterTool(EditToolbarTool::size);
}

void PdfEditorController::exitSizeMode()
{
    whenReady([this] { setTool(EditToolbarTool::move); });
}

void PdfEditorController::enterTextMode()
{
    enterTool(EditToolbarTool::text);
}

void PdfEditorController::exitTextMode()
{
    whenReady([this] {
        setTool(EditToolbarTool::move);
        // onDeleteSelectedText and onTextFontSizeSelected look at the selected id and not at the
        // open tool, so a selection left behind here would still be acted on.
        setTextSelection(std::nullopt);
    });
}

void PdfEditorController::enterSignMode()
{
    whenReady([this] {
        setTool(EditToolbarTool::sign);
        setTextSelection(std::nullopt);
        // The dialog opens only when no signature is held yet. Its task is not awaited, so sign
        // mode stays on even when the user cancels; placeSignature then warns instead of placing.
        if (!m_tools.hasSignatureImage())
            askForSignature();
    });
}

void PdfEditorController::exitSignMode()
{
    whenReady([this] {
        setTool(EditToolbarTool::move);
        // Same reason as for texts: onDeleteSelectedSignature goes by the selected id alone,
        // whatever tool is open.
        setSignatureSelection(std::nullopt);
    });
}

// Closes the open tool through its own exit, because three of them have work to finish: crop
// commits its rectangle, text and sign drop their selection. The others only go back to move.
void PdfEditorController::leaveTool()
{
    switch (m_tools.activeTool()) {
    case EditToolbarTool::crop:
        finishCropMode();
        break;
    case EditToolbarTool::text:
        exitTextMode();
        break;
    case EditToolbarTool::sign:
        exitSignMode();
        break;
    case EditToolbarTool::rotate:
    case EditToolbarTool::filter:
    case EditToolbarTool::size:
    case EditToolbarTool::addPage:
        whenReady([this] { setTool(EditToolbarTool::move); });
        break;
    case EditToolbarTool::move:
        break;
    }
}

// ---- crop ----

void PdfEditorController::onCropChanged(int index, PdfEditorCropRect rect)
{
    // The empty merge key makes this crop a history step of its own, unlike the nudges, which pass
    // a key to be merged by.
    whenReady([this, index, rect] { applyCrop(index, rect, {}); });
}

void PdfEditorController::applyCrop(int index, PdfEditorCropRect rect, const QString &mergeKey)
{
    // An uncropped result never overwrites a crop: "Reset all" is the way back.
    if (rect.isFull())
        return;
    // With the scope on all pages, `index` plays no part and the rectangle goes to every page.
    // Otherwise an index out of range is ignored. In both cases a crop that is already in place
    // commits nothing, so no empty step lands in the history.
    if (m_tools.cropApplyToAll()) {
        if (everyPage(m_document, [rect](const auto &page) { return page.crop == rect; }))
            return;
        commit(QStringLiteral("Crop all pages"), withEveryPage(m_document, [rect](auto &page) { page.crop = rect; }),
               m_selectedIndex, mergeKey);
    } else if (index >= 0 && index < pageCount() && m_document.page(index).crop != rect) {
        PdfEditorDocument next = m_document;
        next.updatePage(index, [rect](auto &page) { page.crop = rect; });
        commit(pdfEditorPageLabel(QStringLiteral("Crop"), index), std::move(next), m_selectedIndex, mergeKey);
    }
}

void PdfEditorController::onCropApplyToAllPagesChanged(bool value)
{
    whenReady([this, value] {
        if (hasDocument()) {
            // Turning the scope on copies the current page's crop to all pages; turning it off
            // keeps that crop and uncrops the others. With three pages, page 1 selected and
            // cropped to C, on gives C, C, C and off gives full, C, full.
            const PdfEditorCropRect crop = currentPage().crop;
            const int selected = currentIndex();
            PdfEditorDocument next = m_document;
            for (int i = 0; i < next.pageCount(); ++i) {
                const PdfEditorCropRect wanted = value || i == selected ? crop : PdfEditorCropRect::full();
                // Pages that already have the wanted crop are skipped, so they keep their record
                // and are not reported to the views as changed (see PdfEditorPageChange).
                if (next.page(i).crop != wanted)
                    next.updatePage(i, [wanted](auto &page) { page.crop = wanted; });
            }
            commit(value ? QStringLiteral("Crop all pages") : pdfEditorPageLabel(QStringLiteral("Crop only"), selected),
                   std::move(next), m_selectedIndex);
        }
        // The scope is stored even without a document, and after the pages have been changed. It
        // is a tool setting, so undoing the crop step does not turn it back.
        if (m_tools.setCropApplyToAll(value))
            emit changed();
    });
}

void PdfEditorController::resetAllCrops()
{
    whenReady([this] {
        // Writes the pages directly, because applyCrop returns early for a full rectangle and
        // could not clear anything.
        PdfEditorDocument next = m_document;
        for (int i = 0; i < next.pageCount(); ++i) {
            if (!next.page(i).crop.isFull())
                next.updatePage(i, [](auto &page) { page.crop = PdfEditorCropRect::full(); });
        }
        commit(QStringLiteral("Reset crops"), std::move(next), m_selectedIndex);
    });
}

// ---- size and filter ----

void PdfEditorController::onSizeSelected(PdfEditorPageSize size)
{
    // The page size has no "current page" scope: a choice applies to the whole document, and pages
    // with mixed sizes all end up with the chosen one.
    whenReady([this, size] {
        if (everyPage(m_document, [size](const auto &page) { return page.size == size; }))
            return; // also without pages
        commit(QStringLiteral("Page size %1").arg(label(size)),
               withEveryPage(m_document, [size](auto &page) { page.size = size; }), m_selectedIndex);
    });
}

void PdfEditorController::onFilterSelected(PdfEditorPageFilter filter)
{
    whenReady([this, filter] {
        if (!hasDocument())
            return;
        // The scope decides how far the filter reaches: all pages in one step, or the current page
        // alone. Choosing the filter that is already there commits nothing in either case.
        if (m_tools.filterApplyToAll()) {
            if (everyPage(m_document, [filter](const auto &page) { return page.filter == filter; }))
                return;
            commit(QStringLiteral("Filter all pages"),
                   withEveryPage(m_document, [filter](auto &page) { page.filter = filter; }), m_selectedIndex);
        } else if (currentPage().filter != filter) {
            changeCurrentPage(pdfEditorPageLabel(QStringLiteral("Filter"), currentIndex()),
                              [filter](auto &page) { page.filter = filter; });
        }
    });
}

void PdfEditorController::onFilterApplyToAllPagesChanged(bool value)
{
    whenReady([this, value] {
        // Unlike the crop scope, only turning this on touches the pages, by giving them the
        // current page's filter. Turning it off leaves every filter as it is and narrows later
        // choices to the current page.
        if (hasDocument() && value) {
            const PdfEditorPageFilter filter = currentPage().filter;
            PdfEditorDocument next = m_document;
            for (int i = 0; i < next.pageCount(); ++i) {
                if (next.page(i).filter != filter)
                    next.updatePage(i, [filter](auto &page) { page.filter = filter; });
            }
            commit(QStringLiteral("Filter all pages"), std::move(next), m_selectedIndex);
        }
        if (m_tools.setFilterApplyToAll(value))
            emit changed();
    });
}

// ---- texts ----

void PdfEditorController::onAddText()
{
    whenReady([this] {
        if (!hasDocument())
            return;
        // Positions are fractions of the page, so 0.5, 0.5 is its centre whatever the page size.
        // The font size is the one last chosen in the tools.
        const PdfEditorTextAnnotation text(newPdfEditorAnnotationId(), QStringLiteral("Text"), 0.5, 0.5,
                                           m_tools.textFontSize());
        changeCurrentPage(QStringLiteral("Add text"), [&text](auto &page) { page.texts.append(text); });
        setTextSelection(text.id());
        // The text is already in the document and selected when the dialog opens. Cancelling
        // therefore leaves the placeholder "Text" on the page, and a new wording becomes a second
        // step, "Edit text".
        editText(text);
    });
}

QCoro::Task<> PdfEditorController::editTextAnnotation(PdfEditorTextAnnotation annotation)
{
    return whenReadyAsync([this, annotation] { return editText(annotation); });
}

// The annotation is taken by value so that the coroutine owns it for as long as the dialog is
// open; a reference could dangle by the time the user answers.
QCoro::Task<> PdfEditorController::editText(PdfEditorTextAnnotation annotation)
{
    auto guard = alive();
    // A local copy of the function, so that the callable lives until the dialog ends even if the
    // controller and its config go away meanwhile. For the same reason `guard` is tested before
    // any member is touched again.
    const auto dialog = m_config.dialogs.editText;
    if (!dialog)
        co_return;
    const std::optional<QString> answer = co_await dialog(annotation.text());
    if (!guard || !answer)
        co_return;
    // "  Hi  " becomes "Hi". An answer of blanks only counts as no change; it does not delete the
    // text.
    const QString text = answer->trimmed();
    if (text.isEmpty())
        co_return;
    // Only the id is carried on, not a position: the page may have been edited while the dialog
    // was open, so applyEditedText looks the text up again.
    const QString id = annotation.id();
    whenReady([this, id, text] { applyEditedText(id, text); });
}

void PdfEditorController::applyEditedText(const QString &id, const QString &text)
{
    if (!hasDocument())
        return;
    // Searches the page that is current now. If the text was deleted or sits on another page,
    // nothing happens. The reference points into m_document, so it must not be read once the page
    // has been changed.
    const auto &texts = m_document.page(currentIndex()).texts;
    const qsizetype at = indexOfId(texts, id);
    if (at < 0 || texts.at(at).text() == text)
        return;
    changeCurrentPage(QStringLiteral("Edit text"),
                      [at, &text](auto &page) { page.texts[at] = page.texts[at].copyWith(text); });
}

void PdfEditorController::onTextFontSizeSelected(PdfEditorTextFontSize size)
{
    whenReady([this, size] {
        // The new size first, so that views redrawn by the step below show it.
        const bool sizeChanged = m_tools.setTextFontSize(size);
        const std::optional<QString> &selected = m_tools.selectedTextId();
        // The selected text is checked by itself, not through sizeChanged. If new texts already
        // get medium and a large text is selected, choosing medium leaves the tool setting alone
        // but still resizes that text.
        if (hasDocument() && selected) {
            const auto &texts = m_document.page(currentIndex()).texts;
            const qsizetype at = indexOfId(texts, *selected);
            if (at >= 0 && texts.at(at).fontSize() != size) {
                // The three empty arguments keep the wording and the x and y position; only the
                // size is replaced.
                changeCurrentPage(QStringLiteral("Resize text"), [at, size](auto &page) {
                    page.texts[at] = page.texts[at].copyWith(std::nullopt, std::nullopt, std::nullopt, size);
                });
            }
        }
        if (sizeChanged)
            emit changed();
    });
}

void PdfEditorController::onDeleteSelectedText()
{
    whenReady([this] {
        if (!m_tools.selectedTextId() || !hasDocument())
            return;
        // The selection may name a text that is not on the current page. Then nothing is deleted
        // and the selection stays.
        const qsizetype at = indexOfId(currentPage().texts, *m_tools.selectedTextId());
        if (at < 0)
            return;
        changeCurrentPage(QStringLiteral("Delete text"), [at](auto &page) { page.texts.removeAt(at); });
        // Cleared last, because from here on the id names no text.
        setTextSelection(std::nullopt);
    });
}

void PdfEditorController::onPageTextsChanged(int index, QList<PdfEditorTextAnnotation> texts, bool recordHistory)
{
    whenReady([this, index, texts, recordHistory] {
        if (!hasDocument())
            return;
        // An index past the end falls on the last page: 7 in a document of 3 pages becomes 2. The
        // clamp needs an upper bound of at least 0, hence the check for a document first.
        const int at = std::clamp(index, 0, pageCount() - 1);
        const QList<PdfEditorTextAnnotation> &before = m_document.page(at).texts;
        if (before == texts)
            return;
        // Worked out before the commit, since `before` refers into m_document, which the commit
        // replaces.
        const QString label = annotationChangeLabel(before, texts, QStringLiteral("text"));
        PdfEditorDocument next = m_document;
        next.updatePage(at, [&texts](auto &page) { page.texts = texts; });
        // Changes sent during a drag share a key such as "drag:4" and join into one history step.
        // With recordHistory set the key is empty and the change stands alone.
        commit(label, std::move(next), m_selectedIndex,
               recordHistory ? QString() : QStringLiteral("drag:%1").arg(m_dragCount));
    });
}

void PdfEditorController::selectText(std::optional<QString> id)
{
    whenReady([this, id] { setTextSelection(id); });
}

// ---- signatures ----

QCoro::Task<> PdfEditorController::createSignature()
{
    return whenReadyAsync([this] { return askForSignature(); });
}

QCoro::Task<> PdfEditorController::askForSignature()
{
    // As in editText, the controller may be gone when the dialog returns, so nothing of it is used
    // until `guard` has been checked.
    auto guard = alive();
    const auto dialog = m_config.dialogs.createSignature;
    if (!dialog)
        co_return;
    const std::optional<PdfEditorSignatureImage> signature = co_await dialog();
    if (!guard || !signature)
        co_return;
    // The signature is only held by the tools here. The document and its history stay as they are
    // until placeSignature puts it on a page.
    m_tools.setSignatureImage(*signature);
    emit changed();
    info(QStringLiteral("Signature ready. Tap the page or press Add."));
}

void PdfEditorController::onAddSignature()
{
    // Halfway across the page and three quarters along its height.
    placeSignature(0.5, 0.75);
}

void PdfEditorController::placeSignature(double x, double y)
{
    whenReady([this, x, y] {
        if (!m_tools.hasSignatureImage() || !hasDocument()) {
            warn(QStringLiteral("Create a signature first."));
            return;
        }
        // The picture's bytes are shared, never copied: they never change.
        const PdfEditorSignatureImage &image = *m_tools.signatureImage();
        const PdfEditorSignatureAnnotation signature(newPdfEditorAnnotationId(), image.bytes, x, y, image.aspectRatio);
        changeCurrentPage(QStringLiteral("Add signature"),
                          [&signature](auto &page) { page.signatures.append(signature); });
        // Selected at once, so that in sign mode the arrow keys move the new signature without a
        // further click.
        setSignatureSelection(signature.id());
    });
}

void PdfEditorController::onDeleteSelectedSignature()
{
    whenReady([this] {
        if (!m_tools.selectedSignatureId() || !hasDocument())
            return;
        // Looks on the current page only; a selected signature that is not there is left alone,
        // and so is the selection.
        const qsizetype at = indexOfId(currentPage().signatures, *m_tools.selectedSignatureId());
        if (at < 0)
            return;
        changeCurrentPage(QStringLiteral("Delete signature"), [at](auto &page) { page.signatures.removeAt(at); });
        setSignatureSelection(std::nullopt);
    });
}

void PdfEditorController::onPageSignaturesChanged(int index, QList<PdfEditorSignatureAnnotation> signatures,
                                                  bool recordHistory)
{
    whenReady([this, index, signatures, recordHistory] {
        if (!hasDocument())
            return;
        const int at = std::clamp(index, 0, pageCount() - 1);
        const QList<PdfEditorSignatureAnnotation> &before = m_document.page(at).signatures;
        // A view that sends back the list it was given makes no history step.
        if (before == signatures)
            return;
        const QString label = annotationChangeLabel(before, signatures, QStringLiteral("signature"));
        PdfEditorDocument next = m_document;
        next.updatePage(at, [&signatures](auto &page) { page.signatures = signatures; });
        commit(label, std::move(next), m_selectedIndex,
               recordHistory ? QString() : QStringLiteral("drag:%1").arg(m_dragCount));
    });
}

void PdfEditorController::selectSignature(std::optional<QString> id)
{
    whenReady([this, id] { setSignatureSelection(id); });
}

// ---- keyboard nudges ----

bool PdfEditorController::canNudge() const
{
    // These conditions mirror the ones under which nudgeSelection returns true. A change to one
    // has to be made in the other, or the answer here will not match what a key press does.
    if (m_closed || isBusy() || !hasDocument())
        return false;
    const PdfEditorDocumentPage &page = m_document.page(currentIndex());
    if (m_tools.cropMode())
        return !page.crop.isFull();
    if (m_tools.textMode())
        return m_tools.selectedTextId() && indexOfId(page.texts, *m_tools.selectedTextId()) >= 0;
    if (m_tools.signMode())
        return m_tools.selectedSignatureId() && indexOfId(page.signatures, *m_tools.selectedSignatureId()) >= 0;
    return false;
}

bool PdfEditorController::nudgeSelection(QPointF delta)
{
    // Does not go through whenReady like the other commands: the caller needs to know at once
    // whether the key was used, so a closed or busy editor simply answers false.
    if (m_closed || isBusy() || !hasDocument())
        return false;
    const int index = currentIndex();
    const PdfEditorDocumentPage &page = m_document.page(index);
    if (m_tools.cropMode()) {
        if (page.crop.isFull())
            return false;
        // One step per page (or for all pages) however many presses.
        applyCrop(index, nudgeCrop(page.crop, delta),
                  m_tools.cropApplyToAll() ? QStringLiteral("nudge:crop") : QStringLiteral("nudge:crop:%1").arg(index));
        // True even when applyCrop found nothing to change, as with a crop that cannot move
        // further: the key still belonged to the crop.
        return true;
    }
    // The selected annotation of `list` moved and kept `margin` inside the page.
    const auto nudged = [&](auto list, const std::optional<QString> &selected,
                            double margin) -> std::optional<decltype(list)> {
        // `list` is the lambda's own copy, so the page's list stays as it was for the comparison
        // below. No result means that nothing is selected or that the item is not on this page.
        const qsizetype at = selected ? indexOfId(list, *selected) : -1;
        if (at < 0)
            return std::nullopt;
        const QPointF from(list.at(at).x(), list.at(at).y());
        const QPointF to = clampToMargin(from + delta, margin);
        // Only the position is replaced; the item keeps its id, so the selection still finds it
        // after the move.
        list[at] = list.at(at).copyWith(std::nullopt, to.x(), to.y());
        return list;
    };
    PdfEditorDocument next = m_document;
    QString target;
    QString label;
    if (m_tools.textMode()) {
        const auto texts = nudged(page.texts, m_tools.selectedTextId(), textEdgeMargin);
        if (!texts)
            return false;
        if (*texts == page.texts)
            return true; // against an edge: the key is still the nudge's
        next.updatePage(index, [&texts](auto &p) { p.texts = *texts; });
        // The id in the key keeps items apart: five presses on one text make one step, while a
        // press on another text starts a new one.
        target = QStringLiteral("nudge:text:") + *m_tools.selectedTextId();
        label = QStringLiteral("Move text");
    } else if (m_tools.signMode()) {
        const auto signatures = nudged(page.signatures, m_tools.selectedSignatureId(), signatureEdgeMargin);
        if (!signatures)
            return false;
        // Against an edge, as for texts: the key counts as used but no step is made.
        if (*signatures == page.signatures)
            return true;
        next.updatePage(index, [&signatures](auto &p) { p.signatures = *signatures; });
        target = QStringLiteral("nudge:signature:") + *m_tools.selectedSignatureId();
        label = QStringLiteral("Move signature");
    } else {
        return false;
    }
    // Presses on the same item with nothing between them merge into one step.
    commit(label, std::move(next), m_selectedIndex, target);
    return true;
}
