/*
 * Keeps two displays in step with the controller: a snapping column of page views, or the single
 * page of an open tool. Controller signals lead to refreshMode, which picks the display, or
 * refreshPages, which refills existing views; both end in layoutPages, which works out every
 * view's geometry from the scroll value and m_transform. Input on the page area comes in through
 * eventFilter and changes that value or transform, or goes to the view state, whose zoom returns
 * through applyZoom. The scroll bar's value is the one record of the column's position, so wheel,
 * snap animation and jumps all write to it. Once it rests, settle aligns it to a page and reports
 * that page to the controller.
 */
#include "pages/edit_page/edit_workspace.h"

#include "controllers/pdf_editor_controller.h"
#include "controllers/pdf_editor_view_state.h"
#include "pages/edit_page/edit_logical_pdf_page.h"
#include "pages/edit_page/edit_page_controls.h"
#include "pages/edit_page/overlays/edit_annotatable_page.h"
#include "pages/edit_page/overlays/edit_croppable_page.h"

#include <QNativeGestureEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace {

// The page area's margins inside the workspace (room for the page controls below).
constexpr int sideMargin = 24;
constexpr int bottomMargin = 72;
// Gap between the controls and the workspace's lower edge. With the 72 px bottom margin, controls
// up to 52 px high stay clear of the page area.
constexpr int controlsBottom = 20;
// Space above and below each page inside its slot of the column.
constexpr int slotPadding = 12;
// Scrolling must rest this long before the column snaps to a page.
constexpr int settleMilliseconds = 150;
constexpr int snapMilliseconds = 200;
// Zoomed in beyond this, a drag pans and the column stops scrolling.
constexpr double panZoom = 1.01;

} // namespace

EditWorkspace::EditWorkspace(PdfEditorController *editor, PdfEditorViewState *view, PdfEditorRenderScheduler *scheduler,
                             QWidget *parent)
    : QWidget(parent), m_editor(editor), m_view(view), m_scheduler(scheduler)
{
    setObjectName(QStringLiteral("editWorkspace"));
    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("editPageArea"));
    // The area is a plain widget, so its wheel, gesture, mouse and resize events are handled in
    // this object's eventFilter.
    m_area->installEventFilter(this);
    m_area->setAttribute(Qt::WA_AcceptTouchEvents);
    m_area->grabGesture(Qt::PinchGesture);

    m_scrollBar = new QScrollBar(Qt::Vertical, m_area);
    m_scrollBar->setObjectName(QStringLiteral("editPageScrollBar"));
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &EditWorkspace::onScrolled);
    connect(m_scrollBar, &QScrollBar::sliderReleased, this, [this] { m_settle.start(); });

    // The empty editor (the screen puts its upload panel in), shown while
    // there are no pages.
    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("editEmptyState"));

    m_controls = new EditPageControls(editor, view, this);

    m_snap = new QVariantAnimation(this);
    m_snap->setDuration(snapMilliseconds);
    m_snap->setEasingCurve(QEasingCurve::OutCubic);
    // Each frame goes through the scroll bar, so onScrolled lays the pages out during a snap just
    // as it does for a manual scroll.
    connect(m_snap, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_scrollBar->setValue(int(std::lround(value.toDouble()))); });
    // A completed snap has reached its page, so this second call of settle finds nothing left to
    // align and reports the page. Stopping the animation early does not emit finished, so an
    // interrupted snap reports nothing.
    connect(m_snap, &QVariantAnimation::finished, this, &EditWorkspace::settle);

    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &EditWorkspace::settle);

    // A reset, insertion or removal can change which page an index stands for, so the range covers
    // the whole document.
    connect(editor, &PdfEditorController::documentReset, this, [this] { refreshPages(0, m_editor->pageCount()); });
    connect(editor, &PdfEditorController::pagesInserted, this, [this] { refreshPages(0, m_editor->pageCount()); });
    connect(editor, &PdfEditorController::pagesRemoved, this, [this] { refreshPages(0, m_editor->pageCount()); });
    // Only the pages between the two positions change index: a move from 5 to 2 refreshes four
    // pages, 2 to 5.
    connect(editor, &PdfEditorController::pageMoved, this,
            [this](int from, int to) { refreshPages(qMin(from, to), std::abs(from - to) + 1); });
    connect(editor, &PdfEditorController::pagesChanged, this, &EditWorkspace::refreshPages);
    connect(&editor->tools(), &PdfEditorToolState::toolChanged, this, &EditWorkspace::refreshMode);
    // A tool's single page follows the selection. The column ignores it here and moves only on
    // pageViewSyncRequested.
    connect(editor, &PdfEditorController::selectedIndexChanged, this, [this] {
        if (!showsColumn())
            refreshMode();
    });
    connect(editor, &PdfEditorController::pageViewSyncRequested, this, &EditWorkspace::jumpToPage);
    connect(view, &PdfEditorViewState::zoomChanged, this, &EditWorkspace::applyZoom);
    connect(view, &PdfEditorViewState::viewChanged, this, &EditWorkspace::updateScrollLock);
    // True when the empty state and the document disagree: it is showing although there are pages,
    // or hidden although there are none. Other changes are ignored, which avoids a full refresh on
    // each signal.
    connect(editor, &PdfEditorController::changed, this, [this] {
        if (!m_empty->isHidden() == m_editor->hasDocument())
            refreshMode();
    });
    // Must precede refreshMode, which reads m_zoom through updateScrollLock to choose the cursor.
    m_zoom = view->zoom();
    refreshMode();
}

EditWorkspace::~EditWorkspace() = default;

bool EditWorkspace::showsColumn() const
{
    return !m_editor->tools().isPageTool();
}

EditLogicalPdfPage *EditWorkspace::columnPage(int index) const
{
    const EditAnnotatablePage *host = m_pages.value(index);
    return host ? host->pageView() : nullptr;
}

EditLogicalPdfPage *EditWorkspace::singlePageView() const
{
    if (m_croppable)
        return m_croppable->pageView();
    return m_annotatable ? m_annotatable->pageView() : nullptr;
}

QWidget *EditWorkspace::singleHost() const
{
    if (m_croppable)
        return m_croppable;
    return m_annotatable;
}

// Creates the host the open tool needs, deleting the other kind first so that singleHost and
// singlePageView have one answer. An existing host is reused and only given the page again. Tools
// other than crop and sign get the text mode.
void EditWorkspace::refreshSinglePage()
{
    const int index = m_editor->currentIndex();
    const PdfEditorDocumentPage page = m_editor->currentPage();
    if (m_editor->tools().cropMode()) {
        delete m_annotatable;
        m_annotatable = nullptr;
        if (!m_croppable) {
            m_croppable = new EditCroppablePage(m_editor, m_view, m_scheduler, m_area);
            m_croppable->setObjectName(QStringLiteral("editSinglePage"));
            m_croppable->show();
        }
        m_croppable->setPage(index, page);
        return;
    }
    delete m_croppable;
    m_croppable = nullptr;
    if (!m_annotatable) {
        m_annotatable = new EditAnnotatablePage(m_editor, m_view, m_scheduler, m_area);
        m_annotatable->setObjectName(QStringLiteral("editSinglePage"));
        m_annotatable->show();
    }
    m_annotatable->setPage(
        index, page, m_editor->tools().signMode() ? EditAnnotatablePage::Mode::sign : EditAnnotatablePage::Mode::text);
}

void EditWorkspace::dropSinglePage()
{
    delete m_croppable;
    m_croppable = nullptr;
    delete m_annotatable;
    m_annotatable = nullptr;
}

double EditWorkspace::scrollOffset() const
{
    return showsColumn() ? double(m_scrollBar->value()) : 0.0;
}

// At least 1, because the height is a divisor in layoutPages, settle and handleWheel, and the area
// may have no height yet.
int EditWorkspace::slotHeight() const
{
    return qMax(1, m_area->height());
}

QTransform EditWorkspace::zoomedTransform(const QTransform &transform, QPointF focal, double scrollOffset, double from,
                                          double to)
{
    if (from <= 0.0 || to <= 0.0)
        return transform;
    const double ratio = to / from;
    const QPointF scene = transform.inverted().map(focal) + QPointF(0, scrollOffset);
    // The column scrolls before the transform applies, so the scene point sits
    // at scene − scroll in the transform's own coordinates.
    const QPointF pivot = scene - QPointF(0, scrollOffset);
    // QTransform products apply from left to right: move the pivot to the origin, scale, move
    // back, then apply the old transform. From identity with focal (100, 50) and a zoom of 1 to 2,
    // the point (100, 50) stays put and (110, 50) lands on (120, 50).
    return QTransform::fromTranslate(-pivot.x(), -pivot.y()) * QTransform::fromScale(ratio, ratio)
           * QTransform::fromTranslate(pivot.x(), pivot.y()) * transform;
}

// Switches between empty state, column and single page. The views of the display being left are
// deleted before layoutPages runs, because layoutPages treats any existing single host as the sign
// that no column is shown.
void EditWorkspace::refreshMode()
{
    const bool hasDocument = m_editor->hasDocument();
    m_empty->setVisible(!hasDocument);
    m_area->setVisible(hasDocument);
    m_controls->setVisible(hasDocument);
    if (!hasDocument) {
        // qDeleteAll frees the views but leaves their pointers in the map, so the clear has to
        // follow.
        qDeleteAll(m_pages);
        m_pages.clear();
        dropSinglePage();
        return;
    }
    if (showsColumn()) {
        dropSinglePage();
    } else {
        qDeleteAll(m_pages);
        m_pages.clear();
        refreshSinglePage();
    }
    m_scrollBar->setVisible(showsColumn());
    updateScrollRange();
    updateScrollLock();
    layoutPages();
}

void EditWorkspace::refreshPages(int first, int count)
{
    // If the empty state is still up, the display itself must change, not just some pages.
    // isHidden tells the explicit setting, so the test also holds while the window is not on
    // screen.
    if (!m_editor->hasDocument() || !m_empty->isHidden()) {
        refreshMode();
        return;
    }
    const int pageCount = m_editor->pageCount();
    // Views past the end go; the others show whatever page now has their index.
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        if (it.key() >= pageCount) {
            delete it.value();
            it = m_pages.erase(it);
        } else {
            // The range is half open: first 2 and count 3 refresh the views of pages 2, 3 and 4.
            // Pages without a view need nothing, as layoutPages fills a view when it creates it.
            if (it.key() >= first && it.key() < first + count)
                it.value()->setPage(it.key(), m_editor->document().page(it.key()), EditAnnotatablePage::Mode::column);
            ++it;
        }
    }
    if (singleHost())
        refreshSinglePage();
    updateScrollRange();
    layoutPages();
}

void EditWorkspace::updateScrollRange()
{
    const int h = slotHeight();
    // A shrinking range can clamp the value, and the resulting signal would count as a scroll,
    // starting a layout and the settle timer in the middle of an update.
    const QSignalBlocker block(m_scrollBar);
    // The maximum is the top of the last slot: 5 pages of 800 px give 0 to 3200.
    m_scrollBar->setRange(0, qMax(0, (m_editor->pageCount() - 1) * h));
    m_scrollBar->setPageStep(h);
    m_scrollBar->setSingleStep(qMax(1, h / 10));
}

// Places the views for the current scroll value, transform and area size, creating and deleting
// column views as they come near sight or leave it. It must run after a change to any of these,
// since nothing else positions the pages.
void EditWorkspace::layoutPages()
{
    if (!m_editor->hasDocument())
        return;
    const QRectF area(QPointF(), QSizeF(m_area->size()));
    const double h = slotHeight();
    const double w = area.width();
    m_scrollBar->setGeometry(int(w) - 10, 0, 10, int(h));
    if (QWidget *single = singleHost()) {
        const QRectF slot = QRectF(0, 0, w, h).adjusted(0, slotPadding, 0, -slotPadding);
        single->setGeometry(m_transform.mapRect(slot).toAlignedRect());
        return;
    }
    const double scroll = scrollOffset();
    // The column's part in sight, in column coordinates.
    const QRectF seen = m_transform.inverted().mapRect(area).translated(0, scroll);
    const int last = m_editor->pageCount() - 1;
    // One extra page is kept on each side of the visible slots. With 800 px slots, unzoomed,
    // scroll 1000 shows 1000 to 1800 and gives pages 0 to 3. At rest on 1600 the lower edge falls
    // exactly on the slot of page 4, so pages 1 to 4 exist.
    const int top = qBound(0, int(std::floor(seen.top() / h)) - 1, last);
    const int bottom = qBound(0, int(std::floor(seen.bottom() / h)) + 1, last);
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        if (it.key() < top || it.key() > bottom) {
            delete it.value();
            it = m_pages.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = top; i <= bottom; ++i) {
        EditAnnotatablePage *view = m_pages.value(i);
        if (!view) {
            view = new EditAnnotatablePage(m_editor, m_view, m_scheduler, m_area);
            view->setObjectName(QStringLiteral("editColumnPage"));
            view->setPage(i, m_editor->document().page(i), EditAnnotatablePage::Mode::column);
            m_pages.insert(i, view);
            view->show();
        }
        // The scroll is subtracted before the transform, as viewportTransform() promises. With 800
        // px slots and scroll 1000, page 2 spans 612 to 1388 after padding, before any zoom.
        const QRectF slot = QRectF(0, i * h - scroll, w, h).adjusted(0, slotPadding, 0, -slotPadding);
        view->setGeometry(m_transform.mapRect(slot).toAlignedRect());
    }
    // Views created above stack over their older siblings and would cover the bar.
    m_scrollBar->raise();
}

void EditWorkspace::applyZoom(double zoom)
{
    // The old zoom is kept because the transform is scaled by the ratio of new to old, not by the
    // zoom itself.
    const double from = m_zoom;
    m_zoom = zoom;
    if (zoom == 1.0) {
        m_transform = QTransform();
    } else {
        const QSizeF size = m_area->size();
        const std::optional<QPointF> focal =
            m_focalPoint ? m_focalPoint
                         : (size.isEmpty() ? std::nullopt
                                           : std::optional<QPointF>(QPointF(size.width() / 2, size.height() / 2)));
        if (focal)
            m_transform = zoomedTransform(m_transform, *focal, scrollOffset(), from, zoom);
    }
    // The point serves one zoom only; otherwise a later zoom not made by wheel or pinch would be
    // anchored at an old pointer position.
    m_focalPoint.reset();
    updateScrollLock();
    layoutPages();
}

void EditWorkspace::clampPan()
{
    const double scale = m_transform.m11();
    const QSizeF size = m_area->size();
    // Span is how far the scaled area's far edge lies from the unscaled one. A 600 px width at
    // scale 2 gives -600, so dx stays within -600 to 0; at scale 0.5 it gives 300, so dx stays
    // within 0 to 300.
    const double spanX = size.width() * (1.0 - scale);
    const double spanY = size.height() * (1.0 - scale);
    const double dx = qBound(qMin(0.0, spanX), m_transform.dx(), qMax(0.0, spanX));
    const double dy = qBound(qMin(0.0, spanY), m_transform.dy(), qMax(0.0, spanY));
    m_transform = QTransform(scale, 0, 0, m_transform.m22(), dx, dy);
}

void EditWorkspace::scrollTo(double offset, bool animated)
{
    offset = qBound(double(m_scrollBar->minimum()), offset, double(m_scrollBar->maximum()));
    // A running snap would overwrite the new position with its next frame.
    m_snap->stop();
    if (!animated) {
        m_scrollBar->setValue(int(std::lround(offset)));
        return;
    }
    m_snap->setStartValue(double(m_scrollBar->value()));
    m_snap->setEndValue(offset);
    m_snap->start();
}

void EditWorkspace::onScrolled(int)
{
    layoutPages();
    // During a snap the animation's finished signal calls settle, so the timer is needed only for
    // other scrolling. Each further scroll restarts it.
    if (m_snap->state() != QAbstractAnimation::Running)
        m_settle.start();
}

// Runs once scrolling rests, and again after the snap it may start. With 800 px slots, value 1100
// rounds to page 1 and animates to 800; the second call finds the value on target and reports page
// number 2, as the controller is given numbers counted from 1.
void EditWorkspace::settle()
{
    if (!showsColumn() || !m_editor->hasDocument())
        return;
    // While the user holds the slider a snap would pull against the hand, so the check is put off
    // by another interval.
    if (m_scrollBar->isSliderDown()) {
        m_settle.start();
        return;
    }
    const double h = slotHeight();
    const int page = qBound(0, int(std::lround(m_scrollBar->value() / h)), m_editor->pageCount() - 1);
    const double target = page * h;
    if (std::abs(m_scrollBar->value() - target) > 0.5) {
        scrollTo(target, true);
        return;
    }
    m_editor->onViewerPageChanged(page + 1);
}

void EditWorkspace::jumpToPage(int index)
{
    if (!showsColumn())
        return;
    // The range comes first because scrollTo clamps to it; a stale maximum could stop short of a
    // newly added page.
    updateScrollRange();
    scrollTo(double(index) * slotHeight(), false);
}

void EditWorkspace::updateScrollLock()
{
    const bool locked = m_view->isPageScrollLocked();
    m_scrollBar->setEnabled(!locked);
    const bool pans = m_view->panMode() || m_zoom > panZoom;
    m_area->setCursor(pans ? (m_panFrom ? Qt::ClosedHandCursor : Qt::OpenHandCursor) : Qt::ArrowCursor);
}

// Offers the wheel to the view state first and scrolls the column only if it declines. The result
// is true on every path, so the area never handles a wheel event itself.
bool EditWorkspace::handleWheel(QWheelEvent *event)
{
    // Set before the view state is asked, so that a zoom it starts is anchored at the pointer.
    m_focalPoint = event->position();
    const QPoint pixels = event->pixelDelta();
    // Scroll signals in logical pixels; a wheel notch counts as 100.
    const double dy = !pixels.isNull() ? -pixels.y() : -event->angleDelta().y() / 120.0 * 100.0;
    if (m_view->onWorkspaceScroll(dy, event->modifiers()))
        return true;
    m_focalPoint.reset();
    if (!showsColumn() || m_view->isPageScrollLocked() || dy == 0.0)
        return true;
    if (!pixels.isNull()) {
        m_snap->stop();
        m_scrollBar->setValue(m_scrollBar->value() + int(dy));
    } else {
        // A notch turns one page, counted from where a running snap is heading.
        const double h = slotHeight();
        // Quick notches add up: with 800 px slots, a notch down at value 1000 during a snap to
        // 1600 heads for page 3 at 2400. Only the sign of dy counts here, not its size.
        const double from = m_snap->state() == QAbstractAnimation::Running ? m_snap->endValue().toDouble()
                                                                           : double(m_scrollBar->value());
        const int page = int(std::lround(from / h)) + (dy > 0 ? 1 : -1);
        scrollTo(page * h, true);
    }
    return true;
}

bool EditWorkspace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_area)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel:
        return handleWheel(static_cast<QWheelEvent *>(event));
    case QEvent::NativeGesture: {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            m_focalPoint = gesture->position();
            // The gesture's value is a relative change, so 0.05 asks for a factor of 1.05. If the
            // view state declines, the focal point is dropped again.
            if (!m_view->onWorkspaceScale(1.0 + gesture->value()))
                m_focalPoint.reset();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && (m_view->panMode() || m_zoom > panZoom)) {
            m_panFrom = mouse->position();
            updateScrollLock();
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_panFrom) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QPointF delta = mouse->position() - *m_panFrom;
            // Moving the start point along makes each delta the step since the last event, which
            // is then added to the transform.
            m_panFrom = mouse->position();
            // Multiplied on the right, the shift applies after the scale, so the content follows
            // the pointer pixel for pixel at any zoom.
            m_transform = m_transform * QTransform::fromTranslate(delta.x(), delta.y());
            clampPan();
            layoutPages();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_panFrom) {
            m_panFrom.reset();
            updateScrollLock();
            return true;
        }
        break;
    case QEvent::Resize: {
        // Keep the same page in sight when the slot height changes.
        const int oldHeight = static_cast<QResizeEvent *>(event)->oldSize().height();
        // The page comes from the old height and is scrolled to with the new one: value 1600 at
        // 800 px is page 2, which becomes 1200 at 600 px. Without an old height the selected page
        // is used.
        const int page =
            oldHeight > 0 ? int(std::lround(double(m_scrollBar->value()) / oldHeight)) : m_editor->currentIndex();
        updateScrollRange();
        {
            // With signals blocked the resize does not count as a scroll, so the pages are laid
            // out explicitly below.
            const QSignalBlocker block(m_scrollBar);
            m_scrollBar->setValue(page * slotHeight());
        }
        layoutPages();
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void EditWorkspace::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
}

void EditWorkspace::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_empty->setGeometry(rect());
    // Resizing the area raises its own Resize event, in which eventFilter restores the page and
    // lays out the views. A 1000 by 800 workspace leaves 952 by 704 for the area.
    m_area->setGeometry(rect().adjusted(sideMargin, sideMargin, -sideMargin, -bottomMargin));
    // The controls need their final size first, since the next line centres them by it.
    m_controls->adjustSize();
    m_controls->move((width() - m_controls->width()) / 2, height() - controlsBottom - m_controls->height());
    m_controls->raise();
}
