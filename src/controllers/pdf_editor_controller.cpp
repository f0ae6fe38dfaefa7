/*
 * Holds the live document, its pool of source PDFs and the undo stack, and turns commands into
 * recorded changes and signals. Commands that pass through whenReady or whenReadyAsync are
 * dropped, not queued, while the editor is closed, busy or in a file dialog. A recorded change
 * goes through commit, whose push makes the stack call applySnapshot, and that ends in
 * setDocument, where the views are told. Undo and redo come back along the same path with `replay`
 * set. Loading calls setDocument directly and then clears the stack, so it leaves no step.
 */
#include "controllers/pdf_editor_controller.h"

#include "controllers/pdf_editor_change_command.h"
#include "controllers/pdf_editor_controller_parts.h"
#include "controllers/pdf_editor_page_change.h"
#include "core/app_messages.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <qcoro/qcorofuture.h>

#include <algorithm>

// The initialisers run in the order the members are declared: the config is moved in first, then
// the document cache is built from it, then the render cache and the pool, which share that cache.
PdfEditorController::PdfEditorController(PdfEditorControllerConfig config, QObject *parent)
    : QObject(parent), m_config(std::move(config)),
      m_documents(std::make_shared<PdfEditorDocumentCache>(m_config.rasterizer, m_config.idleDocumentBudgetBytes)),
      m_renders(m_documents, m_config.renderBudgetBytes), m_pool(m_documents), m_undo(new QUndoStack(this))
{
    // One step can move both the index and the clean state, as the first change after a load does,
    // so historyChanged may come twice for it.
    const auto historyMoved = [this] {
        if (!m_closed)
            emit historyChanged();
    };
    connect(m_undo, &QUndoStack::indexChanged, this, historyMoved);
    connect(m_undo, &QUndoStack::cleanChanged, this, historyMoved);
}

PdfEditorController::~PdfEditorController()
{
    close();
}

// ---- the command layer ----

PdfEditorController::Alive PdfEditorController::alive()
{
    return Alive{QPointer<PdfEditorController>(this)};
}

void PdfEditorController::whenReady(const std::function<void()> &command)
{
    if (m_closed || isBusy() || m_fileDialogOpen)
        return;
    command();
}

// `command` is taken by value so that the coroutine's frame keeps it, and what its lambda
// captured, until the awaited task ends.
QCoro::Task<> PdfEditorController::whenReadyAsync(std::function<QCoro::Task<>()> command)
{
    if (m_closed || isBusy() || m_fileDialogOpen)
        co_return;
    co_await command();
}

void PdfEditorController::info(const QString &text) const
{
    if (!m_closed)
        AppMessages::show(text);
}

void PdfEditorController::warn(const QString &text) const
{
    if (!m_closed)
        AppMessages::showError(text);
}

// ---- state changes ----

EditorSnapshot PdfEditorController::snapshot() const
{
    return EditorSnapshot{m_pool.clonePool(), m_document, m_selectedIndex};
}

void PdfEditorController::commit(const QString &label, PdfEditorDocument next, int selectedIndex,
                                 const QString &mergeKey, std::optional<EditorSnapshot> before)
{
    // A change that changes nothing is no step.
    if (describePageChange(m_document, next).kind == PdfEditorPageChange::Kind::none
        && (!before || before->pool.documentCount() == m_pool.documentCount()))
        return;
    EditorSnapshot from = before ? std::move(*before) : snapshot();
    // Counted before `next` is moved from. The index is then kept inside the new document: asking
    // for 5 with 3 pages selects 2.
    const int count = next.pageCount();
    EditorSnapshot to{m_pool.clonePool(), std::move(next), count == 0 ? 0 : std::clamp(selectedIndex, 0, count - 1)};
    // The stack runs the command at once (applySnapshot with replay false).
    m_undo->push(
        new PdfEditorChangeCommand(label, std::move(from), std::move(to), mergeKey,
                                   [this](const EditorSnapshot &entry, bool replay) { applySnapshot(entry, replay); }));
}

void PdfEditorController::applySnapshot(const EditorSnapshot &entry, bool replay)
{
    if (m_closed)
        return;
    // Pools only grow, so the count tells whether this is the live pool's
    // content: then the live pool stays, with the documents it holds open.
    // Otherwise the snapshot's clone comes in and opens what is drawn, from
    // the document cache when it kept them.
    if (entry.pool.documentCount() != m_pool.documentCount())
        m_pool = entry.pool;
    // The entry's document is copied in, so the command still holds it for the next undo or redo.
    // A first run ends after this call, which leaves the selected text or signature alone.
    setDocument(entry.document, entry.selectedIndex);
    if (!replay)
        return;
    // An undo or redo: what was selected may be gone or elsewhere.
    setTextSelection(std::nullopt);
    setSignatureSelection(std::nullopt);
    syncPageView();
}

void PdfEditorController::setDocument(PdfEditorDocument next, int selectedIndex, bool reset)
{
    // Whether there were pages, and what differs, must be worked out before m_document is replaced
    // below.
    const bool hadPages = hasDocument();
    const PdfEditorPageChange change =
        reset ? PdfEditorPageChange{PdfEditorPageChange::Kind::reset} : describePageChange(m_document, next);
    m_document = std::move(next);
    m_selectedIndex = pageCount() == 0 ? 0 : std::clamp(selectedIndex, 0, pageCount() - 1);

    using Kind = PdfEditorPageChange::Kind;
    // Document and index are both new by now, so a view that calls the getters from one of these
    // signals sees the finished state.
    switch (change.kind) {
    case Kind::none:
        break;
    case Kind::changed:
        emit pagesChanged(change.first, change.count);
        break;
    case Kind::inserted:
        emit pagesInserted(change.first, change.count);
        break;
    case Kind::removed:
        emit pagesRemoved(change.first, change.count);
        break;
    case Kind::moved:
        emit pageMoved(change.from, change.to);
        break;
    case Kind::reset:
        emit documentReset();
        break;
    }
    emit selectedIndexChanged(m_selectedIndex);
    if (hadPages != hasDocument())
        emit busyChanged(); // canSave and canPrint follow the page count
    emit changed();
}

void PdfEditorController::setSelectedIndex(int index, bool sync)
{
    // `index` is taken as it is, so callers must check the range. With `sync` the page column is
    // asked to show the page even when the index did not change.
    if (index != m_selectedIndex) {
        m_selectedIndex = index;
        emit selectedIndexChanged(index);
        emit changed();
    }
    if (sync)
        syncPageView();
}

void PdfEditorController::setTool(EditToolbarTool tool)
{
    if (m_tools.setActiveTool(tool))
        emit changed();
}

void PdfEditorController::setTextSelection(std::optional<QString> id)
{
    if (m_tools.selectText(std::move(id)))
        emit changed();
}

void PdfEditorController::setSignatureSelection(std::optional<QString> id)
{
    if (m_tools.selectSignature(std::move(id)))
        emit changed();
}

void PdfEditorController::setFlag(bool &flag, bool value)
{
    if (flag == value)
        return;
    flag = value;
    emit busyChanged();
    emit changed();
}

// ---- getters ----

int PdfEditorController::currentIndex() const
{
    return pageCount() == 0 ? 0 : std::clamp(m_selectedIndex, 0, pageCount() - 1);
}

PdfEditorDocumentPage PdfEditorController::currentPage() const
{
    return hasDocument() ? m_document.page(currentIndex()) : PdfEditorDocumentPage();
}

PdfEditorPageFilter PdfEditorController::selectedFilter() const
{
    return currentPage().filter;
}

PdfEditorPageSize PdfEditorController::selectedSize() const
{
    return hasDocument() ? m_document.page(0).size : PdfEditorPageSize::original;
}

QString PdfEditorController::exportFileName() const
{
    return pdfEditorExportFileName(m_displayName);
}

QCoro::Task<PdfEditorRenderedPage> PdfEditorController::renderPage(PdfEditorPageRef ref, double pixelsPerPoint)
{
    if (ref.documentIndex < 0 || ref.documentIndex >= m_pool.documentCount())
        throw PdfRasterizerError(QStringLiteral("The page does not exist."));
    // The cache's task keeps what it needs; nothing of this is used after the wait.
    const PdfEditorRenderedPage page =
        co_await m_renders.render(m_pool.documentBytes(ref.documentIndex), ref.pageIndex, pixelsPerPoint);
    co_return PdfEditorRenderedPage(page);
}

std::optional<PdfEditorRenderedPage> PdfEditorController::cachedPage(const PdfEditorPageRef &ref,
                                                                     double pixelsPerPoint) const
{
    if (ref.documentIndex < 0 || ref.documentIndex >= m_pool.documentCount())
        return std::nullopt;
    return m_renders.cached(m_pool.documentBytes(ref.documentIndex), ref.pageIndex, pixelsPerPoint);
}

int PdfEditorController::documentOpenings() const
{
    return m_documents->openings();
}

// ---- life ----

QCoro::Task<> PdfEditorController::start(std::optional<PdfEditorSession> session)
{
    if (m_closed || !session)
        co_return;
    m_displayName = pdfEditorDisplayName(session->fileName);
    // An empty path is left empty, not made absolute. On Unix "/docs/a.pdf" gives itself as the
    // path and "/docs" as the folder.
    m_sourcePath = session->sourcePath.isEmpty() ? QString() : QFileInfo(session->sourcePath).absoluteFilePath();
    m_sourceFolder = session->sourcePath.isEmpty() ? QString() : QFileInfo(session->sourcePath).absolutePath();
    emit outputChanged();
    // The tool is set before loading because load looks at it at the end, to offer the signature
    // dialog, and goes back to the move tool on failure.
    switch (session->toolMode) {
    case PdfEditorToolMode::edit:
        setTool(EditToolbarTool::move);
        break;
    case PdfEditorToolMode::crop:
        setTool(EditToolbarTool::crop);
        break;
    case PdfEditorToolMode::rotate:
        setTool(EditToolbarTool::rotate);
        break;
    case PdfEditorToolMode::sign:
        setTool(EditToolbarTool::sign);
        break;
    }
    co_await load(session->bytes);
}

void PdfEditorController::close()
{
    if (m_closed)
        return;
    m_closed = true;
    // Nothing to wait for: the documents close once no lease is left.
    m_pool.closeAll();
}

// ---- loading ----

QCoro::Task<> PdfEditorController::loadDocument(QByteArray bytes)
{
    return whenReadyAsync([this, bytes] { return load(bytes); });
}

QCoro::Task<> PdfEditorController::load(QByteArray bytes)
{
    auto guard = alive();
    BusyScope loading(this, &PdfEditorController::m_isLoading);
    const int index = m_pool.addDocument(bytes);
    const int count = co_await openAskingPassword(index, m_displayName);
    // The controller may have been destroyed during the wait, so the guard is tested before a
    // member is touched.
    if (!guard)
        co_return;
    if (count == -2) {
        setTool(EditToolbarTool::move); // a locked file the user chose not to open
        co_return;
    }
    // Covers both -1, a file that could not be opened, and 0. The document and its history have
    // not been replaced at this point.
    if (count <= 0) {
        // A PDF without pages is no document to edit either.
        setTool(EditToolbarTool::move);
        warn(QStringLiteral("Failed to open PDF. Please try another file."));
        co_return;
    }
    PdfEditorDocument next;
    // Each page refers to its source by pool index and page number: a 3-page PDF at pool index 2
    // gives {2, 0}, {2, 1} and {2, 2}.
    for (int i = 0; i < count; ++i)
        next.appendPage(next.newPage({index, i}));
    // `reset` skips the comparison with the old document, so the views are told that everything
    // may differ. Clearing the stack afterwards also makes it clean, which turns isModified false.
    setDocument(std::move(next), 0, true);
    // A new document: nothing to undo, nothing unsaved.
    m_undo->clear();
    syncPageView();
    if (m_tools.signMode() && !m_tools.hasSignatureImage()) {
        // After the pages are shown, as if the user had pressed "Create".
        QTimer::singleShot(0, this, [this] {
            // This runs later from the event loop, so the state is tested again: by then the tool
            // may have been left or a command may be running. `this` as the timer's context drops
            // the call if the controller is destroyed.
            if (!m_closed && m_tools.signMode() && !m_tools.hasSignatureImage() && !isBusy())
                askForSignature();
        });
    }
}

QCoro::Task<> PdfEditorController::onInitialPdfPicked(PickedFile file)
{
    return whenReadyAsync([this, file] { return openPicked(file); });
}

QCoro::Task<> PdfEditorController::openPicked(PickedFile file)
{
    if (!file.bytes || file.bytes->isEmpty()) {
        warn(QStringLiteral("Could not read the PDF file. Please try again."));
        co_return;
    }
    const QString path = file.path.value_or(QString());
    PdfEditorSessionStore::instance().setPendingSession({file.name, *file.bytes, PdfEditorToolMode::edit, path});
    // The name must be set before load, which hands it on to the password question.
    m_displayName = pdfEditorDisplayName(file.name);
    m_sourcePath = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    m_sourceFolder = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
    emit outputChanged();
    setTool(EditToolbarTool::move);
    co_await load(*file.bytes);
}

// ---- history ----

void PdfEditorController::beginDrag()
{
    // A new number gives the changes of this drag a merge key of their own: those of drag 4 join
    // into one step, and drag 5 starts another.
    whenReady([this] { ++m_dragCount; });
}

void PdfEditorController::undo()
{
    whenReady([this] { m_undo->undo(); });
}

void PdfEditorController::redo()
{
    whenReady([this] { m_undo->redo(); });
}

// ---- view ----

void PdfEditorController::onViewerPageChanged(int pageNumber)
{
    whenReady([this, pageNumber] {
        // Page 3 is index 2. The range test is needed because setSelectedIndex does not clamp, and
        // `false` keeps the column from being told to show the page it has just reported.
        const int index = pageNumber - 1;
        if (index >= 0 && index < pageCount())
            setSelectedIndex(index, false);
    });
}

void PdfEditorController::syncPageView()
{
    if (!m_closed && hasDocument())
        emit pageViewSyncRequested(currentIndex());
}
