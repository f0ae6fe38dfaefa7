// Page operations: selection, reorder, delete, duplicate, rotate, blank
// pages and appending another PDF.
#include "controllers/pdf_editor_controller.h"
#include "controllers/pdf_editor_controller_parts.h"
#include "core/pickable_file_rules.h"
#include "services/conversion/file_picking.h"
#include "services/conversion/file_reading.h"
#include "services/pdf_editor/pdf_editor_blank_page.h"

#include <qcoro/qcorofuture.h>

namespace {

// Rechecks what the pick returned, since the dialog comes from the configuration and need not
// filter by type itself.
bool isPdfFile(const PickedFile &file)
{
    return PickableFileRules(PickableFileType::pdf).matches(file);
}

} // namespace

// The folder is taken by value because a coroutine runs on after its caller's statement has ended;
// a reference could dangle across the wait.
QCoro::Task<std::optional<PickedFile>> pickPdfWithOpenFileDialog(QString startFolder)
{
    const QStringList extensions{QStringLiteral("pdf")};
    // Only this dialog starts there: the folder before is back once it closes,
    // however the pick ends.
    struct Restore {
        QString previous;
        ~Restore() { setOpenFileDialogStartFolder(previous); }
    } restore{setOpenFileDialogStartFolder(std::move(startFolder))};
    const std::optional<PickedFile> file = co_await pickSingleFile(FilePickKind::custom, extensions);
    co_return std::optional<PickedFile>(file);
}

void PdfEditorController::selectPage(int index)
{
    whenReady([this, index] {
        // Tested inside the command, so the index is held against the page count at the moment it
        // runs. An index out of range is ignored silently.
        if (index >= 0 && index < pageCount())
            setSelectedIndex(index, true);
    });
}

void PdfEditorController::nextPage()
{
    whenReady([this] {
        // Without pages the bound is -1, so an index of 0 stays where it is.
        if (m_selectedIndex < pageCount() - 1)
            setSelectedIndex(m_selectedIndex + 1, true);
    });
}

void PdfEditorController::previousPage()
{
    whenReady([this] {
        if (m_selectedIndex > 0)
            setSelectedIndex(m_selectedIndex - 1, true);
    });
}

// newIndex names a gap in the list as it stands before the move, from 0 to the page count, where
// the count itself means behind the last page.
void PdfEditorController::reorderPage(int oldIndex, int newIndex)
{
    whenReady([this, oldIndex, newIndex] {
        const int count = pageCount();
        if (oldIndex == newIndex || oldIndex < 0 || oldIndex >= count || newIndex < 0 || newIndex > count)
            return;
        // Taking the page out closes its gap, so a move towards the end lands one lower: from 1 to
        // gap 4 ends at index 3, while from 3 to gap 1 ends at index 1.
        const int target = oldIndex < newIndex ? newIndex - 1 : newIndex;
        if (target == oldIndex)
            return; // dropped right behind itself: nothing moves
        // The selection stays on the same page, not on the same index. Moving 1 to 3 shifts a
        // selected 2 down to 1; moving 3 to 1 shifts a selected 1 up to 2; a selected 4 is outside
        // both ranges and stays.
        int selected = m_selectedIndex;
        if (selected == oldIndex)
            selected = target;
        else if (oldIndex < selected && target >= selected)
            --selected;
        else if (selected < oldIndex && selected >= target)
            ++selected;
        PdfEditorDocument next = m_document;
        next.movePage(oldIndex, target);
        commit(pdfEditorPageLabel(QStringLiteral("Move"), oldIndex), std::move(next), selected);
        syncPageView();
    });
}

void PdfEditorController::deleteSelectedPage()
{
    // The set is empty when nothing is selected or just the current page is. Otherwise the command
    // goes to the set version, which passes through whenReady itself; that includes a single
    // selected page other than the current one.
    if (const QList<int> set = selectedPageSet(); !set.isEmpty())
        return deletePages(set);
    whenReady([this] {
        // Zero pages end here as well, so the code below has a page to remove and one that
        // remains.
        if (pageCount() <= 1) {
            warn(QStringLiteral("A PDF must have at least one page."));
            return;
        }
        const int index = currentIndex();
        PdfEditorDocument next = m_document;
        next.removePage(index);
        // The page after the deleted one takes its place; past the end, the new last page.
        commit(pdfEditorPageLabel(QStringLiteral("Delete"), index), std::move(next), index);
        syncPageView();
    });
}

void PdfEditorController::duplicateSelectedPage()
{
    if (const QList<int> set = selectedPageSet(); !set.isEmpty())
        return duplicatePages(set);
    whenReady([this] {
        if (!hasDocument())
            return;
        const int index = currentIndex();
        // Equal values in a record of its own: a later change to either page
        // leaves the other as it is. The signature bytes stay shared, as they
        // never change.
        PdfEditorDocumentPage copy = m_document.page(index);
        copy.ref = copy.ref.copy();
        PdfEditorDocument next = m_document;
        next.insertPage(index + 1, std::move(copy));
        // The copy sits right behind its original and becomes the selected page.
        commit(pdfEditorPageLabel(QStringLiteral("Duplicate"), index), std::move(next), index + 1);
        syncPageView();
    });
}

void PdfEditorController::rotateSelectedPage()
{
    if (const QList<int> set = selectedPageSet(); !set.isEmpty())
        return rotatePages(set);
    whenReady([this] {
        changeCurrentPage(pdfEditorPageLabel(QStringLiteral("Turn"), currentIndex()),
                          [](auto &page) { page.rotation = (page.rotation + 1) % 4; });
    });
}

void PdfEditorController::rotateSelectedPageLeft()
{
    if (const QList<int> set = selectedPageSet(); !set.isEmpty())
        return rotatePagesLeft(set);
    whenReady([this] {
        // Three quarter turns forward equal one back. Adding 3 takes 0 to 3, where subtracting 1
        // would give -1, as % keeps the sign in C++.
        changeCurrentPage(pdfEditorPageLabel(QStringLiteral("Turn"), currentIndex()),
                          [](auto &page) { page.rotation = (page.rotation + 3) % 4; });
    });
}

QCoro::Task<> PdfEditorController::onAddBlankPage()
{
    return whenReadyAsync([this] { return addBlankPage(); });
}

QCoro::Task<> PdfEditorController::addBlankPage()
{
    // The blank PDF is written on first use and kept for later calls, which then insert without
    // waiting.
    if (m_blankPagePdf.isEmpty()) {
        auto guard = alive();
        const QFuture<QByteArray> writing = pdfEditorBlankPagePdfAsync();
        const QByteArray bytes = co_await writing;
        if (!guard)
            co_return;
        // Another call may have stored its bytes during the wait; the first ones stay, so that
        // later blank pages share them.
        if (m_blankPagePdf.isEmpty())
            m_blankPagePdf = bytes;
    }
    // The state may have moved on while the page was written.
    whenReady([this] { insertBlankPage(); });
}

void PdfEditorController::insertBlankPage()
{
    // Taken before the pool grows, so the undo drops the new document.
    EditorSnapshot before = snapshot();
    // Every blank page shares one PDF: one opening, one rendering.
    const int document = m_pool.addDocument(m_blankPagePdf);
    // With index 2 current the new page goes to 3. Without pages it goes to 0, so a blank page can
    // also start a document.
    const int at = hasDocument() ? currentIndex() + 1 : 0;
    PdfEditorDocument next = m_document;
    next.insertPage(at, next.newPage({document, 0}));
    commit(QStringLiteral("Add blank page"), std::move(next), at, {}, std::move(before));
    syncPageView();
}

QCoro::Task<> PdfEditorController::onAddDocument()
{
    return whenReadyAsync([this] { return addDocument(); });
}

QCoro::Task<> PdfEditorController::addDocument()
{
    if (hasDocument()) {
        // Calls the inner step directly, because onAddDocument has already gone through
        // whenReadyAsync.
        co_await pickAndAppend();
        co_return;
    }
    auto guard = alive();
    const std::optional<PickedFile> file =
        co_await pickPdfFile(QStringLiteral("Could not read the PDF file. Please try again."));
    if (guard && file)
        co_await onInitialPdfPicked(*file);
}

QCoro::Task<> PdfEditorController::pickAndAppendPdf()
{
    return whenReadyAsync([this] { return pickAndAppend(); });
}

QCoro::Task<> PdfEditorController::pickAndAppend()
{
    if (!hasDocument())
        co_return;
    auto guard = alive();
    const QString unreadable = QStringLiteral("Could not read the selected PDF.");
    const std::optional<PickedFile> file = co_await pickPdfFile(unreadable);
    if (!guard || !file)
        co_return;
    QByteArray bytes;
    // The catch only notes the failure, because the controller may have gone during the read; the
    // guard has to be checked before warn uses it.
    bool read = true;
    try {
        bytes = co_await readPickedFileBytes(*file);
    } catch (...) {
        read = false;
    }
    if (!guard)
        co_return;
    if (!read) {
        warn(unreadable);
        co_return;
    }
    // The dialog took its time: go through the command layer again.
    const QString name = file->name;
    // A named command: GCC 12 mishandles lambda temporaries in co_await.
    const std::function<QCoro::Task<>()> append = [this, name, bytes] { return appendPdf(name, bytes); };
    co_await whenReadyAsync(append);
}

QCoro::Task<std::optional<PickedFile>> PdfEditorController::pickPdf()
{
    // Copied into this frame, so the callable lives on even if the controller goes while the
    // dialog is open.
    const auto dialog = m_config.dialogs.pickPdf;
    if (!dialog)
        co_return std::nullopt;
    // Another part of the same report is most likely beside it.
    const std::optional<PickedFile> file = co_await inFileDialog(dialog(m_sourceFolder));
    co_return std::optional<PickedFile>(file);
}

// An empty result covers cancelling, a failed pick and a file of the wrong type. The last two are
// reported here, so callers simply stop.
QCoro::Task<std::optional<PickedFile>> PdfEditorController::pickPdfFile(QString unreadableMessage)
{
    auto guard = alive();
    std::optional<PickedFile> file;
    bool readable = true;
    try {
        file = co_await pickPdf();
    } catch (...) {
        readable = false;
    }
    if (!guard)
        co_return std::nullopt;
    if (!readable) {
        warn(unreadableMessage);
        co_return std::nullopt;
    }
    if (file && !isPdfFile(*file)) {
        warn(QStringLiteral("Please select a PDF file."));
        co_return std::nullopt;
    }
    co_return std::optional<PickedFile>(file);
}

QCoro::Task<> PdfEditorController::appendPdf(QString fileName, QByteArray bytes)
{
    if (!hasDocument())
        co_return;
    auto guard = alive();
    BusyScope adding(this, &PdfEditorController::m_isAddingPages);
    EditorSnapshot before = snapshot();
    const int document = m_pool.addDocument(bytes);
    // Yields the page count, or a negative value when there is nothing to add: -2 ends the command
    // without a message, other negatives are reported as a failure.
    const int count = co_await openAskingPassword(document, fileName);
    if (!guard || count == -2)
        co_return;
    if (count <= 0) {
        // The document stays in the pool, unreferenced; nothing is recorded.
        warn(count == 0 ? QStringLiteral("The selected PDF has no pages.")
                        : QStringLiteral("Failed to add PDF pages. Please try another file."));
        co_return;
    }
    // The old page count is the index of the first added page: 3 pages added to 5 become 5, 6 and
    // 7, and 5 is selected.
    const int first = pageCount();
    PdfEditorDocument next = m_document;
    for (int i = 0; i < count; ++i)
        next.appendPage(next.newPage({document, i}));
    // The state from before the pool grew: an undo drops the new document.
    commit(QStringLiteral("Add pages from %1").arg(fileName), std::move(next), first, {}, std::move(before));
    syncPageView();
    // The last two values go into one arg call, which fills both places at once, so a "%1" inside
    // the file name is left as it is.
    info(QStringLiteral("Added %1 %2 from %3")
             .arg(count)
             .arg(count == 1 ? QStringLiteral("page") : QStringLiteral("pages"), fileName));
}
