#pragma once

#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QTransform>
#include <QWidget>

#include <optional>

class EditAnnotatablePage;
class EditCroppablePage;
class EditLogicalPdfPage;
class EditPageControls;
class PdfEditorController;
class PdfEditorRenderScheduler;
class PdfEditorViewState;
class QScrollBar;
class QVariantAnimation;

// The middle column of the editor: the pages, and the page controls floating
// over them. Without pages it shows the empty editor instead.
//
// With a page tool open (crop, text, sign) the page area holds the selected
// page alone, as the base the tool's overlay draws on (singlePageView()).
// Otherwise it is a column of all pages, one per page-area height, that snaps
// to a page when scrolling stops and then tells the editor which page it
// shows. Only the pages in sight (and one on each side) exist as views, so a
// document of any length costs a handful of views and drawings.
//
// Zoom comes from the view state (PdfEditorViewState, the screen's): each change scales the page area's
// transform about the last wheel or pinch position over it, or about its
// centre; returning to exactly 1.0 clears scale and pan. The column does not
// scroll while the view state locks it (a tool open, Ctrl held, the hand tool on,
// zoomed in); zoomed in or with the hand tool, a drag pans the view instead,
// kept within the pages' own bounds.
class EditWorkspace : public QWidget
{
    Q_OBJECT

public:
    EditWorkspace(PdfEditorController *editor, PdfEditorViewState *view, PdfEditorRenderScheduler *scheduler,
                  QWidget *parent = nullptr);
    ~EditWorkspace() override;

    // Maps the page area's content (the unscrolled column, or the single page)
    // to the page area: a point p of the column shows at
    // viewportTransform().map(p − (0, scrollOffset())).
    QTransform viewportTransform() const { return m_transform; }
    // The column's scroll position; 0 while a single page is shown.
    double scrollOffset() const;
    // Height of one page slot of the column (the page area's height).
    int slotHeight() const;

    QWidget *pageArea() const { return m_area; }
    QScrollBar *scrollBar() const { return m_scrollBar; }
    EditPageControls *pageControls() const { return m_controls; }
    // The column's view of page `index` when it exists (the page is near sight).
    EditLogicalPdfPage *columnPage(int index) const;
    EditAnnotatablePage *columnPageHost(int index) const { return m_pages.value(index); }
    QList<int> columnPageIndexes() const { return m_pages.keys(); }
    // The page of the crop, text or sign tool; null while the column shows.
    EditLogicalPdfPage *singlePageView() const;
    // The crop tool's page, or the text and sign tools' page; null otherwise.
    EditCroppablePage *croppablePage() const { return m_croppable; }
    EditAnnotatablePage *annotatablePage() const { return m_annotatable; }
    // Holds the empty editor while there are no pages (the screen fills it).
    QWidget *emptyState() const { return m_empty; }

    // The transform after a zoom from `from` to `to` about `focal` (a point of
    // the page area): the content point under `focal`, which is
    // transform⁻¹(focal) + (0, scrollOffset) in column coordinates, stays
    // under it and everything scales by to ÷ from about it.
    static QTransform zoomedTransform(const QTransform &transform, QPointF focal, double scrollOffset, double from,
                                      double to);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool showsColumn() const;
    void refreshMode();
    void refreshPages(int first, int count);
    void layoutPages();
    void updateScrollRange();
    void applyZoom(double zoom);
    void clampPan();
    void scrollTo(double offset, bool animated);
    void onScrolled(int value);
    void settle();
    void jumpToPage(int index);
    void updateScrollLock();
    bool handleWheel(class QWheelEvent *event);

    PdfEditorController *m_editor;
    PdfEditorViewState *m_view;
    QPointer<PdfEditorRenderScheduler> m_scheduler;
    QWidget *m_area = nullptr;
    QWidget *m_empty = nullptr;
    QScrollBar *m_scrollBar = nullptr;
    EditPageControls *m_controls = nullptr;
    QVariantAnimation *m_snap = nullptr;
    QTimer m_settle;

    void refreshSinglePage();
    void dropSinglePage();
    QWidget *singleHost() const;

    QMap<int, EditAnnotatablePage *> m_pages;
    // At most one of them exists: the page of the open tool.
    EditCroppablePage *m_croppable = nullptr;
    EditAnnotatablePage *m_annotatable = nullptr;

    QTransform m_transform;
    std::optional<QPointF> m_focalPoint;
    double m_zoom = 1.0;
    std::optional<QPointF> m_panFrom;
};
