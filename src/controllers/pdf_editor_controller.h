#pragma once

#include "controllers/pdf_editor_dialogs.h"
#include "controllers/pdf_editor_tool_state.h"
#include "models/pdf_editor/editor_snapshot.h"
#include "models/pdf_editor/pdf_editor_document.h"
#include "models/pdf_editor/pdf_editor_options.h"
#include "models/pdf_editor/pdf_editor_page_set.h"
#include "services/pdf_editor/pdf_editor_document_cache.h"
#include "services/pdf_editor/pdf_editor_document_pool.h"
#include "services/pdf_editor/pdf_editor_export.h"
#include "services/pdf_editor/pdf_editor_page_render_cache.h"
#include "services/pdf_editor/pdf_editor_session.h"

#include <QObject>
#include <QPointer>
#include <QUndoStack>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// What the editor screen is built from, besides its session.
struct PdfEditorControllerConfig {
    PdfEditorDialogs dialogs;
    // Opens the source PDFs; the controller caches the documents it opens.
    std::shared_ptr<PdfRasterizer> rasterizer = defaultPdfRasterizer();
    // Source documents no page refers to any more stay open up to this many
    // bytes of PDF, so that an undo finds them open (see PdfEditorDocumentCache).
    qint64 idleDocumentBudgetBytes = PdfEditorDocumentCache::defaultIdleBudgetBytes;
    // Rendered pages kept for the views (see PdfEditorPageRenderCache).
    qint64 renderBudgetBytes = PdfEditorPageRenderCache::defaultBudgetBytes;
};

// The state and the commands of the PDF editor screen, without any view.
//
// The screen's views read the state through the getters, listen to the
// signals, and call the slots; they never keep a copy of the editor's data
// and never change it themselves. The dialogs the commands need come in
// through PdfEditorDialogs.
//
// Signals tell what changed, after the change: a page list change names the
// pages concerned (a rotation repaints one page, an undo only the pages it
// brings back), and `changed()` follows every change for views that simply
// redraw.
//
// Rules every command follows (written once, in the command layer):
// - After close() (the screen is gone) every command does nothing, and a
//   command still waiting on a dialog, a file or the rasteriser stops
//   silently when its wait ends.
// - While the busy overlay shows (isBusy: loading, adding pages, saving,
//   printing) commands are refused, as the overlay takes the user's input.
// - Every change the user can see in the document is one named command on
//   the undo stack (commit): one Undo takes back exactly the last one. Drags
//   and nudges of one item merge into one step by that item, never by time.
//   Undo and redo apply at once; nothing waits for them.
// - The stack's clean state is the saved (or loaded) document: isModified
//   is false there, and leaving asks first when it is true (confirmLeave).
// What the tools hold between commands is a PdfEditorToolState the controller
// owns; zoom, the hand tool and the zoom modifier are no editor data: they are
// the view's (PdfEditorViewState).
class PdfEditorController : public QObject
{
    Q_OBJECT

public:
    // The workspace's page resolution, and those of the thumbnails and the
    // filter previews (see renderPage).
    static constexpr double workspacePixelsPerPoint = 1.5;
    static constexpr double thumbnailPixelsPerPoint = 0.25;
    static constexpr double filterPreviewPixelsPerPoint = 0.4;

    explicit PdfEditorController(PdfEditorControllerConfig config = {}, QObject *parent = nullptr);
    ~PdfEditorController() override;

    // ---- document ----
    const PdfEditorDocument &document() const { return m_document; }
    int pageCount() const { return m_document.pageCount(); }
    bool hasDocument() const { return !m_document.isEmpty(); }
    const PdfEditorDocumentPool &pool() const { return m_pool; }
    int selectedIndex() const { return m_selectedIndex; }
    // The selected page's index kept inside the document (0 when empty).
    int currentIndex() const;
    // The selected page's record; a default page when there is none.
    PdfEditorDocumentPage currentPage() const;
    // The filter of the selected page and the size of the first page, as the
    // toolbar shows them ("none" and "original" without pages).
    PdfEditorPageFilter selectedFilter() const;
    PdfEditorPageSize selectedSize() const;

    // A source page drawn for a view, from the shared cache (see
    // PdfEditorPageRenderCache); the same page at the same resolution is
    // drawn once. Fails with PdfRasterizerError for an unknown document or
    // page. cachedPage answers at once when the page is drawn already.
    QCoro::Task<PdfEditorRenderedPage> renderPage(PdfEditorPageRef ref, double pixelsPerPoint);
    std::optional<PdfEditorRenderedPage> cachedPage(const PdfEditorPageRef &ref, double pixelsPerPoint) const;
    // How many times the underlying rasteriser opened a source document.
    int documentOpenings() const;

    // ---- busy ----
    bool isLoading() const { return m_isLoading; }
    bool isAddingPages() const { return m_isAddingPages; }
    bool isSaving() const { return m_isSaving; }
    bool isPrinting() const { return m_isPrinting; }
    // The busy overlay shows: loading, adding pages, saving or printing.
    bool isBusy() const { return m_isLoading || m_isAddingPages || m_isSaving || m_isPrinting; }

    // ---- tools ----
    // The open tool, its scopes, the selected annotation, the text size and
    // the pending signature; its signals tell the views what changed there.
    const PdfEditorToolState &tools() const { return m_tools; }

    // ---- output ----
    const QString &displayName() const { return m_displayName; }
    // The name the save dialog proposes (pdfEditorExportFileName).
    QString exportFileName() const;
    PdfEditorExportQuality exportQuality() const { return m_exportQuality; }
    // "Flatten pages": every saved page a picture. Off by default.
    bool flattenPages() const { return m_flattenPages; }
    bool canUndo() const { return m_undo->canUndo(); }
    bool canRedo() const { return m_undo->canRedo(); }
    // The history: one named command per step. The History panel shows it
    // and may set its index; the stack belongs to the controller.
    QUndoStack *undoStack() const { return m_undo; }
    // Changes since the document was loaded or last saved.
    bool isModified() const { return !m_undo->isClean(); }
    bool canSave() const { return hasDocument() && !m_isSaving && !m_fileDialogOpen; }
    // "Print" is enabled: pages, and neither a save nor a print running.
    bool canPrint() const { return hasDocument() && !m_isSaving && !m_isPrinting; }
    bool isClosed() const { return m_closed; }
    // A file dialog of the editor is open (commands are refused meanwhile).
    bool isFileDialogOpen() const { return m_fileDialogOpen; }
    // nudgeSelection would move something now: a crop in the crop tool, the
    // selected text or signature in theirs.
    bool canNudge() const;

public slots:
    // ---- life ----
    // Opens the session's PDF in the session's tool; without a session the
    // editor stays empty.
    QCoro::Task<> start(std::optional<PdfEditorSession> session);
    // The screen is going: every later command does nothing, and the source
    // documents close once nothing uses them.
    void close();

    // ---- loading and history ----
    // Replaces the document by all pages of the PDF (not recorded). On
    // failure the document stays, with "Failed to open PDF. Please try
    // another file.".
    QCoro::Task<> loadDocument(QByteArray bytes);
    // Opens a picked PDF in an empty editor (the empty state's upload).
    QCoro::Task<> onInitialPdfPicked(PickedFile file);
    // A view starts dragging an annotation: the changes it reports without
    // recording (onPageTextsChanged(…, false)) until the next drag make one step.
    void beginDrag();
    void undo();
    void redo();

    // ---- page operations ----
    void selectPage(int index);
    void nextPage();
    void previousPage();
    // `newIndex` is the insertion position counted before the page is taken out.
    void reorderPage(int oldIndex, int newIndex);
    void deleteSelectedPage();
    void duplicateSelectedPage();
    void rotateSelectedPage();
    void rotateSelectedPageLeft();
    // The same on a set of pages (the thumbnails' selection), each one undo
    // step; see pdf_editor_page_set.h. A deletion of every page is refused.
    void rotatePages(QList<int> indices);
    void duplicatePages(QList<int> indices);
    void deletePages(QList<int> indices);
    void movePages(QList<int> indices, int insertAt);
    void rotatePagesLeft(QList<int> indices);
    // The pages the thumbnails have selected. While it holds any page but
    // the current one alone, the single-page commands above (the toolbar,
    // the mini toolbar, Delete) act on all of them.
    void setSelectedPages(QList<int> indices);
    QCoro::Task<> onAddBlankPage();
    QCoro::Task<> onAddDocument();
    QCoro::Task<> pickAndAppendPdf();

    // ---- view ----
    // The page column settled on a page (1-based).
    void onViewerPageChanged(int pageNumber);
    // Asks the page column to show the selected page (pageViewSyncRequested).
    void syncPageView();

    // ---- tool modes ----
    // Opens `tool`'s panel (what its toolbar button and action do); `move`
    // closes whichever is open.
    void enterTool(EditToolbarTool tool);
    void enterRotateMode();
    void exitRotateMode();
    void enterCropMode();
    // Asks the crop view to commit its rectangle (cropCommitRequested), then
    // closes the crop tool.
    void finishCropMode();
    void enterFilterMode();
    void exitFilterMode();
    void enterSizeMode();
    void exitSizeMode();
    void enterTextMode();
    void exitTextMode();
    // Opens the sign tool, and the signature dialog when there is no signature yet.
    void enterSignMode();
    void exitSignMode();
    // Closes whichever tool panel is open, as its "Done" does.
    void leaveTool();

    // ---- crop, size, filter ----
    void onCropChanged(int index, PdfEditorCropRect rect);
    void onCropApplyToAllPagesChanged(bool value);
    void resetAllCrops();
    void onSizeSelected(PdfEditorPageSize size);
    void onFilterSelected(PdfEditorPageFilter filter);
    void onFilterApplyToAllPagesChanged(bool value);

    // ---- texts ----
    void onAddText();
    QCoro::Task<> editTextAnnotation(PdfEditorTextAnnotation annotation);
    void onTextFontSizeSelected(PdfEditorTextFontSize size);
    void onDeleteSelectedText();
    void onPageTextsChanged(int index, QList<PdfEditorTextAnnotation> texts, bool recordHistory = true);
    void selectText(std::optional<QString> id);

    // ---- signatures ----
    QCoro::Task<> createSignature();
    void onAddSignature();
    void placeSignature(double x, double y);
    void onDeleteSelectedSignature();
    void onPageSignaturesChanged(int index, QList<PdfEditorSignatureAnnotation> signatures, bool recordHistory = true);
    void selectSignature(std::optional<QString> id);

    // ---- output ----
    void setExportQuality(PdfEditorExportQuality quality);
    void setFlattenPages(bool flatten);
    void setDisplayName(QString name);
    // The rename dialog, then setDisplayName(pdfEditorDisplayName(answer)).
    QCoro::Task<> renameDocument();
    QCoro::Task<> savePdf();
    QCoro::Task<> printPdf();
    // Whether the screen may go (close, quit, navigate, open another PDF):
    // at once without unsaved changes; otherwise "Save changes to NAME?":
    // Save saves first and allows it only if the save succeeded, Don't Save
    // allows it, Cancel (or a missing dialog) keeps the editor.
    QCoro::Task<bool> confirmLeave();

    // ---- keyboard ----
    // Moves the selected text (text tool) or signature (sign tool), or the
    // page's crop (crop tool), by `delta` fractions of the page box, kept
    // inside it as a drag would be. Nudges of the same item with no other
    // step between them make one undo step. False when nothing moved (no
    // tool, no selection, no crop, busy or closed), so the key can serve
    // something else.
    bool nudgeSelection(QPointF delta);

signals:
    // Any state change; follows every finer signal below.
    void changed();

    // The page list, told after the change. `documentReset` means every page
    // may differ (a PDF was loaded, or an undo changed too much to tell).
    void documentReset();
    void pagesInserted(int first, int count);
    void pagesRemoved(int first, int count);
    void pageMoved(int from, int to);
    // Pages first … first + count − 1 hold new settings or annotations.
    void pagesChanged(int first, int count);

    void selectedIndexChanged(int index);
    // After a command on a set of pages: the pages to show selected.
    void pagesSelected(QList<int> selection);
    // The page column should show this page (after the next layout).
    void pageViewSyncRequested(int index);

    // A busy flag, isRestoring, canSave or canPrint.
    void busyChanged();
    // canUndo / canRedo, the labels of the next undo and redo, isModified.
    void historyChanged();
    // A file dialog opened (true) or closed: nothing should run meanwhile.
    void fileDialogOpenChanged(bool open);
    // displayName or exportQuality.
    void outputChanged();
    // The crop view must report its current rectangle through onCropChanged now.
    void cropCommitRequested();

private:
    struct Alive;
    class BusyScope;

    // The command layer. A command runs now or is refused (closed, busy).
    void whenReady(const std::function<void()> &command);
    QCoro::Task<> whenReadyAsync(std::function<QCoro::Task<>()> command);
    Alive alive();
    void info(const QString &text) const;
    void warn(const QString &text) const;

    EditorSnapshot snapshot() const;
    // Makes `next` the document as one undo step named `label` (see
    // PdfEditorChangeCommand for `mergeKey`). `before` is the state the undo
    // returns to, when it is not the present one (the pool grew meanwhile).
    void commit(const QString &label, PdfEditorDocument next, int selectedIndex, const QString &mergeKey = {},
                std::optional<EditorSnapshot> before = {});
    // A snapshot coming in from the stack (a commit, an undo or a redo).
    void applySnapshot(const EditorSnapshot &entry, bool replay);
    // Makes `next` the document, with the selection, and tells the views
    // which pages changed (everything, with `reset`). Not recorded.
    void setDocument(PdfEditorDocument next, int selectedIndex, bool reset = false);
    // A crop drawn or nudged on page `index` (every page with "All pages").
    void applyCrop(int index, PdfEditorCropRect rect, const QString &mergeKey);
    template <typename Change> void changeCurrentPage(const QString &label, Change &&change);
    // Runs a file dialog with fileDialogOpenChanged around it.
    template <typename Result> QCoro::Task<Result> inFileDialog(QCoro::Task<Result> dialog);
    void applyPageSet(const QString &label, const std::optional<PdfEditorPageSetResult> &result);
    // The thumbnails' selection when it is a set of several pages that holds
    // the current one; empty otherwise.
    QList<int> selectedPageSet() const;
    void setSelectedIndex(int index, bool sync);
    void setTool(EditToolbarTool tool);
    void setTextSelection(std::optional<QString> id);
    void setSignatureSelection(std::optional<QString> id);
    void setFlag(bool &flag, bool value);

    // The commands' bodies, past the command layer.
    QCoro::Task<> load(QByteArray bytes);
    QCoro::Task<> openPicked(PickedFile file);
    QCoro::Task<> addBlankPage();
    QCoro::Task<> addDocument();
    QCoro::Task<> pickAndAppend();
    QCoro::Task<> appendPdf(QString fileName, QByteArray bytes);
    // Opens the pool's document, asking for its password while it is locked:
    // its page count, or -1 when it cannot be opened, -2 when the user
    // cancelled the password dialog.
    QCoro::Task<int> openAskingPassword(int index, QString fileName);
    QCoro::Task<std::optional<PickedFile>> pickPdf();
    // pickPdf, with the messages for a file that cannot be read or is no PDF.
    QCoro::Task<std::optional<PickedFile>> pickPdfFile(QString unreadableMessage);
    void insertBlankPage();
    QCoro::Task<> editText(PdfEditorTextAnnotation annotation);
    void applyEditedText(const QString &id, const QString &text);
    QCoro::Task<> askForSignature();
    QCoro::Task<> rename();
    // The document as a PDF; none when the export fails or keeps no page.
    QCoro::Task<std::optional<PdfEditorExportResult>> exportPages();
    // True when the PDF was written.
    QCoro::Task<bool> save();
    QCoro::Task<> print();

    PdfEditorControllerConfig m_config;
    std::shared_ptr<PdfEditorDocumentCache> m_documents;
    PdfEditorPageRenderCache m_renders;

    PdfEditorDocumentPool m_pool;
    PdfEditorDocument m_document;
    int m_selectedIndex = 0;
    QUndoStack *m_undo = nullptr;
    // Drags so far: the merge key of the changes a drag reports.
    int m_dragCount = 0;
    QByteArray m_blankPagePdf; // made once, shared by every blank page

    bool m_isLoading = false;
    bool m_isAddingPages = false;
    bool m_isSaving = false;
    bool m_isPrinting = false;
    bool m_closed = false;
    bool m_askingToLeave = false;
    // A file dialog is open: commands wait for the user to come back.
    bool m_fileDialogOpen = false;

    PdfEditorToolState m_tools;

    QString m_displayName = QStringLiteral("document.pdf");
    // The folder of the PDF being edited, when known: where the save and the
    // add-document dialogs start.
    QString m_sourceFolder;
    // The PDF being edited, when known: the save dialog never proposes it.
    QString m_sourcePath;
    PdfEditorExportQuality m_exportQuality = PdfEditorExportQuality::low;
    bool m_flattenPages = false;
    QList<int> m_selectedPages;
};
