#pragma once

#include "controllers/pdf_editor_dialogs.h"
#include "controllers/pdf_editor_history.h"
#include "controllers/pdf_editor_shortcuts.h"
#include "models/pdf_editor/pdf_editor_document.h"
#include "models/pdf_editor/pdf_editor_options.h"
#include "models/pdf_editor/pdf_editor_page_set.h"
#include "services/pdf_editor/pdf_editor_document_cache.h"
#include "services/pdf_editor/pdf_editor_document_pool.h"
#include "services/pdf_editor/pdf_editor_export.h"
#include "services/pdf_editor/pdf_editor_page_render_cache.h"
#include "services/pdf_editor/pdf_editor_session.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// The highlighted toolbar tool. `move` means no tool panel is open; every
// other tool but `addPage` has a panel, and at most one panel is open.
enum class EditToolbarTool { move, addPage, rotate, crop, filter, size, text, sign };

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
// - While an undo or redo is restoring, commands are not refused but wait:
//   they run after it, in the order they came (so pressing Undo three times
//   undoes three steps, one after the other; restores never overlap).
// - A recorded command puts one snapshot of the document on the undo stack
//   before it changes anything, and clears the redo stack.
// Zoom, the hand tool and the zoom modifier are view settings, not editor
// data: they follow the user at any time (except after close()).
class PdfEditorController : public QObject
{
    Q_OBJECT

public:
    static constexpr double minimumZoom = 0.5;
    static constexpr double maximumZoom = 2.0;
    static constexpr double zoomStep = 0.1;
    // Zoom change per logical pixel of a modified wheel scroll.
    static constexpr double wheelZoomFactor = 0.001;
    // The workspace's page resolution, and those of the thumbnails and the
    // filter previews (see renderPage).
    static constexpr double workspacePixelsPerPoint = 1.5;
    static constexpr double thumbnailPixelsPerPoint = 0.25;
    static constexpr double filterPreviewPixelsPerPoint = 0.4;
    // Arrow-key nudges closer together than this make one undo step.
    static constexpr int nudgeBurstMilliseconds = 1000;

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

    // ---- view ----
    double zoom() const { return m_zoom; }
    bool zoomModifierPressed() const { return m_zoomModifierPressed; }
    bool panMode() const { return m_panMode; }
    // Whether the workspace's page column must not scroll: a page tool is
    // open, the zoom modifier is held, the hand tool is on, or zoomed in.
    bool isPageScrollLocked() const;

    // ---- busy ----
    bool isLoading() const { return m_isLoading; }
    bool isAddingPages() const { return m_isAddingPages; }
    bool isSaving() const { return m_isSaving; }
    bool isPrinting() const { return m_isPrinting; }
    // An undo or redo is bringing a document back (commands wait meanwhile).
    bool isRestoring() const { return m_isRestoring; }
    // The busy overlay shows: loading, adding pages, saving or printing.
    bool isBusy() const { return m_isLoading || m_isAddingPages || m_isSaving || m_isPrinting; }

    // ---- tools ----
    EditToolbarTool activeTool() const { return m_activeTool; }
    bool rotateMode() const { return m_activeTool == EditToolbarTool::rotate; }
    bool cropMode() const { return m_activeTool == EditToolbarTool::crop; }
    bool filterMode() const { return m_activeTool == EditToolbarTool::filter; }
    bool sizeMode() const { return m_activeTool == EditToolbarTool::size; }
    bool textMode() const { return m_activeTool == EditToolbarTool::text; }
    bool signMode() const { return m_activeTool == EditToolbarTool::sign; }
    // Crops are shown applied whenever the crop tool is not open.
    bool showCrops() const { return !cropMode(); }
    bool cropApplyToAll() const { return m_cropApplyToAll; }
    bool filterApplyToAll() const { return m_filterApplyToAll; }
    const std::optional<QString> &selectedTextId() const { return m_selectedTextId; }
    const std::optional<QString> &selectedSignatureId() const { return m_selectedSignatureId; }
    PdfEditorTextFontSize textFontSize() const { return m_textFontSize; }
    const std::optional<PdfEditorSignatureImage> &signatureImage() const { return m_signature; }
    bool hasSignatureImage() const { return m_signature.has_value(); }

    // ---- output ----
    const QString &displayName() const { return m_displayName; }
    // The name the save dialog proposes (pdfEditorExportFileName).
    QString exportFileName() const;
    PdfEditorExportQuality exportQuality() const { return m_exportQuality; }
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    const PdfEditorHistory &history() const { return m_history; }
    bool canSave() const { return hasDocument() && !m_isSaving; }
    // "Print" is enabled: pages, and neither a save nor a print running.
    bool canPrint() const { return hasDocument() && !m_isSaving && !m_isPrinting; }
    bool isClosed() const { return m_closed; }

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
    // Records the current document (a view starting an annotation drag).
    void pushHistory();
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
    QCoro::Task<> onAddBlankPage();
    QCoro::Task<> onAddDocument();
    QCoro::Task<> pickAndAppendPdf();

    // ---- view ----
    void zoomIn();
    void zoomOut();
    void zoomReset();
    void zoomByScrollDelta(double dy);
    void zoomByScaleFactor(double scale);
    // A wheel scroll over the workspace with the modifiers held at that
    // moment; true when it became a zoom (the workspace must not scroll).
    bool onWorkspaceScroll(double dy, Qt::KeyboardModifiers modifiers);
    // A pinch over the workspace; true when it became a zoom.
    bool onWorkspaceScale(double scale);
    // Every key event's modifiers: Ctrl or Meta held turns the wheel into zoom.
    void onKeyboardModifiersChanged(Qt::KeyboardModifiers modifiers);
    void onTogglePanMode();
    // The page column settled on a page (1-based).
    void onViewerPageChanged(int pageNumber);
    // Asks the page column to show the selected page (pageViewSyncRequested).
    void syncPageView();

    // ---- tool modes ----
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
    void setDisplayName(QString name);
    // The rename dialog, then setDisplayName(pdfEditorDisplayName(answer)).
    QCoro::Task<> renameDocument();
    QCoro::Task<> savePdf();
    QCoro::Task<> printPdf();

    // ---- keyboard ----
    // Runs the shortcut's command; false when the editor is busy or closed
    // (nothing ran). The screen decides when keys reach the editor at all
    // (not while a dialog or a text field has the focus).
    bool triggerShortcut(PdfEditorShortcut shortcut);
    // Moves the selected text (text tool) or signature (sign tool), or the
    // page's crop (crop tool), by `delta` fractions of the page box, kept
    // inside it as a drag would be. Nudges that follow each other within
    // nudgeBurstMilliseconds make one undo step. False when nothing moved
    // (no tool, no selection, no crop, busy or closed), so the key can serve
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
    void annotationSelectionChanged();

    void zoomChanged(double zoom);
    // panMode or zoomModifierPressed.
    void viewChanged();
    // A busy flag, isRestoring, canSave or canPrint.
    void busyChanged();
    // The active tool, a scope switch, the text size or the signature image.
    void toolChanged();
    // canUndo / canRedo.
    void historyChanged();
    // displayName or exportQuality.
    void outputChanged();
    // The crop view must report its current rectangle through onCropChanged now.
    void cropCommitRequested();

private:
    struct Alive;
    class BusyScope;
    enum class Record { no, yes };

    // The command layer. A command runs now, waits for a running restore, or
    // is refused (closed, busy). Waiting commands are kept as closures that
    // start a member coroutine with its arguments copied into it, never as
    // coroutine lambdas (their captures would die with the closure).
    void whenReady(std::function<void()> command);
    QCoro::Task<> whenReadyAsync(std::function<QCoro::Task<>()> command);
    void runWaitingCommands();
    Alive alive();
    void info(const QString &text) const;
    void warn(const QString &text) const;

    EditorSnapshot snapshot() const;
    void recordNow();
    // Makes `next` the document, with the selection, and tells the views
    // which pages changed (everything, with `reset`).
    void setDocument(PdfEditorDocument next, int selectedIndex, Record record, bool reset = false);
    void applyPageSet(const std::optional<PdfEditorPageSetResult> &result);
    template <typename Change> void changeCurrentPage(Record record, Change &&change);
    void setSelectedIndex(int index, bool sync);
    void setTool(EditToolbarTool tool);
    void setZoom(double zoom);
    void setTextSelection(std::optional<QString> id);
    void setSignatureSelection(std::optional<QString> id);
    void setFlag(bool &flag, bool value);

    // The commands' bodies, past the command layer.
    QCoro::Task<> load(QByteArray bytes);
    QCoro::Task<> openPicked(PickedFile file);
    QCoro::Task<> restore(EditorSnapshot entry);
    QCoro::Task<> addBlankPage();
    QCoro::Task<> addDocument();
    QCoro::Task<> pickAndAppend();
    QCoro::Task<> appendPdf(QString fileName, QByteArray bytes);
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
    QCoro::Task<> save();
    QCoro::Task<> print();

    PdfEditorControllerConfig m_config;
    std::shared_ptr<PdfEditorDocumentCache> m_documents;
    PdfEditorPageRenderCache m_renders;

    PdfEditorDocumentPool m_pool;
    PdfEditorDocument m_document;
    int m_selectedIndex = 0;
    PdfEditorHistory m_history;
    QByteArray m_blankPagePdf; // made once, shared by every blank page

    double m_zoom = 1.0;
    bool m_zoomModifierPressed = false;
    bool m_panMode = false;

    bool m_isLoading = false;
    bool m_isAddingPages = false;
    bool m_isSaving = false;
    bool m_isPrinting = false;
    bool m_isRestoring = false;
    bool m_closed = false;
    QList<std::function<void()>> m_waiting;

    EditToolbarTool m_activeTool = EditToolbarTool::move;
    bool m_cropApplyToAll = true;
    bool m_filterApplyToAll = true;
    std::optional<QString> m_selectedTextId;
    std::optional<QString> m_selectedSignatureId;
    PdfEditorTextFontSize m_textFontSize = PdfEditorTextFontSize::medium;
    std::optional<PdfEditorSignatureImage> m_signature;
    // The nudge burst under way: what it moves and when it last did.
    QElapsedTimer m_nudgeClock;
    QString m_nudgeTarget;

    QString m_displayName = QStringLiteral("document.pdf");
    PdfEditorExportQuality m_exportQuality = PdfEditorExportQuality::low;
};
