/*
 * Builds the strip of page thumbnails: a list painted by a delegate, a small toolbar floating over
 * the current page and a round button that adds pages. Panel, view and delegate share one metrics
 * object, through which sizes, the highlight's progress and the spinner's angle reach the
 * painting. Selection travels both ways: changes in the list go to the editor, and the editor's
 * signals come back through syncCurrent() and selectRows(). A drag is tracked in the view and ends
 * in movePages() on the model. A paint of the whole viewport closes a pass of the picture store.
 */
#include "pages/edit_page/edit_thumbnails_panel.h"

#include "controllers/pdf_editor_actions.h"
#include "controllers/pdf_editor_controller.h"
#include "controllers/pdf_editor_page_list_model.h"
#include "models/pdf_editor/pdf_editor_saved_page.h"
#include "pages/edit_page/edit_action_binding.h"
#include "pages/edit_page/edit_add_page_menu.h"
#include "pages/edit_page/edit_page_controls.h"
#include "pages/edit_page/edit_page_painting.h"
#include "pages/edit_page/edit_page_picture.h"
#include "pages/edit_page/edit_thumbnail_pictures.h"
#include "util/ui_style.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>
#include <functional>

namespace {

constexpr int centreMilliseconds = 200;
constexpr int highlightMilliseconds = 150;
// Auto-scroll while dragging near an edge: this many pixels per tick at the
// very edge, less further in.
constexpr double dragScrollVelocity = 50.0;
constexpr int dragScrollEdge = 48;
// In milliseconds. At the very edge, 50 pixels every 30 ms make about 1,670 pixels a second.
constexpr int dragScrollTick = 30;

const QColor brandRed = QColor::fromRgba(EditPagePainting::brandRed);

EditThumbnailMetrics regularMetrics()
{
    return {};
}

// Gives sizes only; setCompact() copies the running state (spinner angle, highlight rows and
// progress) over afterwards.
EditThumbnailMetrics compactMetrics()
{
    return {76, 98, 24};
}

} // namespace

// ---- mini toolbar ----

EditPageMiniToolbar::EditPageMiniToolbar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("editPageMiniToolbar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(2);
    m_rotate = new EditRoundIconButton(QStringLiteral("assets/icons/rotate_icon_black.png"),
                                       QStringLiteral("rotate_right"), 16, this);
    m_duplicate = new EditRoundIconButton(QStringLiteral("assets/icons/duplication_icon.png"),
                                          QStringLiteral("content_copy"), 16, this);
    m_delete =
        new EditRoundIconButton(QStringLiteral("assets/icons/trash_icon.png"), QStringLiteral("delete"), 16, this);
    m_rotate->setToolTip(QStringLiteral("Rotate"));
    m_duplicate->setToolTip(QStringLiteral("Duplicate"));
    m_delete->setToolTip(QStringLiteral("Delete"));
    for (EditRoundIconButton *button : {m_rotate, m_duplicate, m_delete}) {
        button->setColors(Qt::black, brandRed);
        row->addWidget(button);
    }
}

void EditPageMiniToolbar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 0, 0, 30));
    p.setBrush(Qt::white);
    // The half-pixel inset puts the one-pixel outline on whole pixels instead of spreading it over
    // two.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5), 8, 8);
}

// ---- round add button ----

EditRoundAddButton::EditRoundAddButton(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("editThumbnailsAddButton"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Add Page"));
    m_spin.setInterval(40);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        // 18 degrees every 40 ms is a full turn in 0.8 seconds.
        m_spinAngle = (m_spinAngle + 18) % 360;
        update();
    });
}

// The early return keeps a repeated call from restarting the running timer. While busy the button
// is disabled, so a click cannot open the menu, and paintEvent() draws the spinner in place of the
// plus.
void EditRoundAddButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    setEnabled(!busy);
    setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (busy)
        m_spin.start();
    else
        m_spin.stop();
    update();
}

void EditRoundAddButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0xCF, 0xCF, 0xCF));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    if (m_busy) {
        EditPagePainting::paintSpinner(p, rect(), m_spinAngle, 18);
        return;
    }
    const QPixmap plus = UiStyle::symbolPixmap(QStringLiteral("add"), 22, QColor(0x6E6E6E), devicePixelRatioF());
    p.drawPixmap(QPointF((width() - 22) / 2.0, (height() - 22) / 2.0), plus);
}

// ---- delegate ----

EditThumbnailDelegate::EditThumbnailDelegate(const PdfEditorPageListModel *model, EditThumbnailPictures *pictures,
                                             const EditThumbnailMetrics *metrics, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model), m_pictures(pictures), m_metrics(metrics)
{}

// The row takes the list's width less 2 pixels, but is never narrower than a frame. The list uses
// uniform item sizes, so the answer must not depend on the index.
QSize EditThumbnailDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const int width = option.widget ? option.widget->width() : m_metrics->frameWidth;
    return m_metrics->rowSize(qMax(width - 2, m_metrics->frameWidth));
}

// Centres the frame across the row and leaves `spacing` free above it. The panel's frameRect()
// comes through here too, so the toolbar and the centring scroll agree with what is painted.
QRect EditThumbnailDelegate::frameRect(const QRect &row) const
{
    return QRect(row.left() + (row.width() - m_metrics->frameWidth) / 2, row.top() + m_metrics->spacing,
                 m_metrics->frameWidth, m_metrics->frameHeight);
}

// Shared by paint() and the panel's picture(), so that both ask for the same sharpness.
double EditThumbnailDelegate::pixelsPerPoint(double dpr)
{
    return PdfEditorController::thumbnailPixelsPerPoint * dpr;
}

// Goes by the number of characters: "99" gets 26 pixels, "100" gets 30, and paint() lowers the
// font size at the same limit. Keep the two in step.
int EditThumbnailDelegate::badgeDiameter(const QString &label)
{
    return label.size() < 3 ? 26 : 30;
}

void EditThumbnailDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return;
    const PdfEditorDocumentPage &page = m_model->page(index.row());
    const double dpr = p->device()->devicePixelRatioF();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // The frame turns red over a moment when the current page changes.
    double highlight = selected ? 1.0 : 0.0;
    // Two rows are in motion at once: at progress 0.25 the new current row is a quarter red and
    // the one it replaced still three quarters. A previous row that remains selected, as in a
    // multiple selection, matches neither case and stays fully red.
    if (index.row() == m_metrics->highlightRow && selected)
        highlight = m_metrics->highlight;
    else if (index.row() == m_metrics->fadingRow && !selected)
        highlight = 1.0 - m_metrics->highlight;
    const QRectF frame = frameRect(option.rect);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (highlight > 0.0) {
        QColor glow = brandRed;
        glow.setAlphaF(0.18 * highlight);
        p->setPen(Qt::NoPen);
        p->setBrush(glow);
        p->drawRoundedRect(frame.adjusted(-4, -4, 4, 4), 8, 8);
    }
    QPainterPath clip;
    clip.addRoundedRect(frame, 6, 6);
    p->fillPath(clip, QColor(0xF2F2F2));
    const EditPagePicture &picture = m_pictures->picture(page.ref, pixelsPerPoint(dpr));
    if (picture.failed()) {
        EditPagePainting::paintFailureMark(*p, frame, dpr);
    } else if (picture.image().isNull()) {
        EditPagePainting::paintSpinner(*p, frame, m_metrics->spinAngle, 20);
    } else {
        // The page as the export writes it, scaled into the frame.
        const PdfEditorSavedPageGeometry saved = pdfEditorSavedPageGeometry(picture.pointSize(), page);
        // The lower bound on the height keeps a sheet without height from causing a division by
        // zero.
        const QRectF sheet =
            EditPagePainting::containedRect(frame, saved.sheet.width() / qMax(1e-9, saved.sheet.height()));
        p->setClipPath(clip);
        p->fillRect(sheet, Qt::white);
        EditPagePainting::paintTurnedPicture(*p, m_pictures->filtered(picture, page.filter), page.rotation, page.crop,
                                             saved.contentIn(sheet));
        EditPagePainting::paintAnnotations(*p, page, saved.contentIn(sheet));
        // The outline and the badge below are drawn unclipped; the clip path would cut off part of
        // the outline along the frame's edge.
        p->setClipping(false);
    }
    // Blends linearly from grey (0xDD) to the highlight colour. At 0 the outline is grey and one
    // pixel wide, at 1 it is in full colour and two pixels wide.
    const auto mix = [highlight](int a, int b) { return int(a + (b - a) * highlight); };
    QPen pen(QColor(mix(0xDD, brandRed.red()), mix(0xDD, brandRed.green()), mix(0xDD, brandRed.blue())));
    pen.setWidthF(1.0 + highlight);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    p->drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    const QString label = index.data(Qt::DisplayRole).toString();
    const int diameter = badgeDiameter(label);
    const QRectF badge(frame.left() + 4, frame.bottom() - diameter - 4, diameter, diameter);
    p->setPen(Qt::NoPen);
    p->setBrush(brandRed);
    p->drawEllipse(badge);
    p->setPen(Qt::white);
    QFont font = UiStyle::font(label.size() < 3 ? 11 : 10, 700);
    font.setPointSizeF(label.size() < 3 ? 11 : 10);
    p->setFont(font);
    p->drawText(badge, Qt::AlignCenter, label);
    p->restore();
}

// ---- list view ----

// The list itself: a press selects (Ctrl and Shift extend, as everywhere);
// moving a pressed page drags the selection, with a red line where it would
// drop, and the drop moves it through the model. A press on a page that is
// already part of a multiple selection keeps the selection until release, so
// that the whole selection can be dragged.
class EditThumbnailListView : public QListView
{
public:
    // Neither timer runs from the start: m_autoScroll runs during a drag, m_spin while a picture
    // drawn in the last full paint is still waiting. Ten steps of 36 degrees, 80 ms apart, make a
    // turn in 0.8 seconds.
    EditThumbnailListView(EditThumbnailPictures *pictures, EditThumbnailMetrics *metrics, QWidget *parent)
        : QListView(parent), m_pictures(pictures), m_metrics(metrics)
    {
        m_autoScroll.setInterval(dragScrollTick);
        QObject::connect(&m_autoScroll, &QTimer::timeout, this, [this] { autoScroll(); });
        m_spin.setInterval(80);
        QObject::connect(&m_spin, &QTimer::timeout, this, [this] {
            m_metrics->spinAngle = (m_metrics->spinAngle + 36) % 360;
            viewport()->update();
        });
    }

    // Called once at the end of a drag. `insertAt` counts the rows as they stand before the move,
    // with the dragged ones still in place, and runs from 0 to the row count.
    std::function<void(QList<int> rows, int insertAt)> dropped;
    // Asked at the drop for the rows to move. When it is not set, the pressed row moves alone.
    std::function<QList<int>()> selection;

    bool isDragging() const { return m_dragging; }

    // Turns a height in the viewport into the gap where a drop would insert. Scrolling needs no
    // term of its own, because the first row's top is negative once scrolled. With spacing 20,
    // frame height 100, rows of 120 and the first at 0, the middle lies at 70: y = 60 gives 0, y =
    // 80 gives 1. This relies on all rows being equally high.
    int dropIndexAt(int y) const
    {
        const int count = model() ? model()->rowCount() : 0;
        if (count == 0)
            return 0;
        const QRect first = visualRect(model()->index(0, 0));
        const int step = first.height();
        if (step <= 0)
            return 0;
        // Past the middle of a frame counts as after it.
        const double frameMiddle = m_metrics->spacing + m_metrics->frameHeight / 2.0;
        // floor() matters above the first middle: -10 / 120 must become -1, and so index 0. Plain
        // truncation would give 0, and so index 1.
        const int index = int(std::floor((y - first.top() - frameMiddle) / step)) + 1;
        return qBound(0, index, count);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        // A persistent index follows its page if rows change during the drag. Another button, or a
        // press beside the rows, leaves it invalid, and an invalid one starts no drag.
        m_pressed = event->button() == Qt::LeftButton ? QPersistentModelIndex(index) : QPersistentModelIndex();
        m_pressPos = event->position().toPoint();
        m_dragging = false;
        m_selectOnRelease = false;
        // The base class would reduce the selection to this page at once, so the press is kept
        // from it and mouseReleaseEvent() settles the matter. With Ctrl or Shift held the press
        // goes through, as it is meant to change the selection.
        if (m_pressed.isValid() && event->modifiers() == Qt::NoModifier && selectionModel()->isSelected(index)
            && selectionModel()->selectedIndexes().size() > 1) {
            m_selectOnRelease = true;
            setFocus(Qt::MouseFocusReason);
            return;
        }
        QListView::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_pressed.isValid() || !(event->buttons() & Qt::LeftButton)) {
            QListView::mouseMoveEvent(event);
            return;
        }
        if (!m_dragging) {
            // Below the system's drag distance the move is ignored, so a slightly shaky click
            // remains a click. It is not passed on either, since the base class would start
            // selecting the rows the pointer crosses.
            if ((event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
                return;
            // No long press: moving a pressed thumbnail drags it at once.
            m_dragging = true;
            viewport()->setCursor(Qt::ClosedHandCursor);
            m_autoScroll.start();
        }
        m_dropAt = dropIndexAt(event->position().toPoint().y());
        viewport()->update();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The press is taken over and cleared first, so the view is out of its drag state by the
        // time the callback changes the model.
        const QPersistentModelIndex pressed = m_pressed;
        m_pressed = QPersistentModelIndex();
        if (m_dragging) {
            m_dragging = false;
            m_autoScroll.stop();
            viewport()->unsetCursor();
            viewport()->update();
            QList<int> rows = selection ? selection() : QList<int>();
            // A pressed page outside the selection is dragged alone, not together with pages the
            // user did not touch.
            if (pressed.isValid() && !rows.contains(pressed.row()))
                rows = {pressed.row()};
            // Worked out afresh instead of taken from m_dropAt: auto-scroll can move the rows
            // under a resting pointer without any mouse move.
            const int insertAt = dropIndexAt(event->position().toPoint().y());
            if (dropped && !rows.isEmpty())
                dropped(rows, insertAt);
            return;
        }
        // No drag came of the held-back press, so it was a plain click after all: the selection
        // now shrinks to the pressed page.
        if (m_selectOnRelease && pressed.isValid()) {
            m_selectOnRelease = false;
            selectionModel()->setCurrentIndex(pressed, QItemSelectionModel::ClearAndSelect);
            return;
        }
        QListView::mouseReleaseEvent(event);
    }

    void paintEvent(QPaintEvent *event) override
    {
        // The base paint runs the delegate, which asks for the pictures, so it has to come before
        // endPass(); otherwise the pictures of this paint would count towards the next pass.
        QListView::paintEvent(event);
        // Only a paint of the whole list tells which pictures are out of sight.
        if (event->rect().contains(viewport()->rect())) {
            m_pictures->endPass();
            // The spinner ends by itself: each tick repaints the viewport, and that paint checks
            // again whether anything is waiting.
            if (m_pictures->anyWaiting())
                m_spin.start();
            else
                m_spin.stop();
        }
        if (!m_dragging)
            return;
        QPainter p(viewport());
        const int count = model()->rowCount();
        // The line lies in the middle of the gap above the frame it would push down, or just below
        // the last row for a drop at the end.
        int y = 0;
        if (m_dropAt < count)
            y = visualRect(model()->index(m_dropAt, 0)).top() + m_metrics->spacing / 2;
        else if (count > 0)
            y = visualRect(model()->index(count - 1, 0)).bottom() + m_metrics->spacing / 2;
        p.fillRect(QRect(10, y - 1, viewport()->width() - 20, 3), brandRed);
    }

private:
    // Driven by a timer because a pointer resting near the edge sends no move events. The step
    // grows towards the edge: 12 pixels from the top gives 50 * (1 - 12 / 48) = 37.5, rounded to
    // 38 pixels upwards. Beyond the edge the distance counts as 0, which caps the step at 50, and
    // the scroll bar stops at its own ends.
    void autoScroll()
    {
        if (!m_dragging)
            return;
        const QPoint inViewport = viewport()->mapFromGlobal(QCursor::pos());
        const int h = viewport()->height();
        double step = 0.0;
        if (inViewport.y() < dragScrollEdge)
            step = -dragScrollVelocity * (1.0 - qMax(0, inViewport.y()) / double(dragScrollEdge));
        else if (inViewport.y() > h - dragScrollEdge)
            step = dragScrollVelocity * (1.0 - qMax(0, h - inViewport.y()) / double(dragScrollEdge));
        if (step != 0.0)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::lround(step)));
    }

    EditThumbnailPictures *m_pictures;
    // Belongs to the panel and is read by the delegate as well: the spinner angle written here
    // takes effect in its paint().
    EditThumbnailMetrics *m_metrics;
    QPersistentModelIndex m_pressed;
    QPoint m_pressPos;
    bool m_dragging = false;
    bool m_selectOnRelease = false;
    // Insertion index shown by the red line, from 0 to the row count; it has a meaning only while
    // m_dragging is set.
    int m_dropAt = 0;
    QTimer m_autoScroll;
    QTimer m_spin;
};

// ---- panel ----

EditThumbnailsPanel::EditThumbnailsPanel(PdfEditorController *editor, PdfEditorRenderScheduler *scheduler,
                                         QWidget *parent)
    : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("editThumbnailsPanel"));
    setFixedWidth(panelWidth);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#editThumbnailsPanel { background: white; border-right: 1px solid #E6E6E6; }"));
    m_model = new PdfEditorPageListModel(editor, this);
    m_pictures = new EditThumbnailPictures(editor, scheduler, this);

    m_view = new EditThumbnailListView(m_pictures, &m_metrics, this);
    m_view->setObjectName(QStringLiteral("editThumbnailsList"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalScrollBar()->setSingleStep(24);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setUniformItemSizes(true);
    m_view->setMouseTracking(false);
    m_view->setCursor(Qt::OpenHandCursor);
    m_view->setStyleSheet(
        QStringLiteral("QListView#editThumbnailsList { background: white; outline: 0; }"
                       "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
                       "QScrollBar::handle:vertical { background: #D0D0D0; border-radius: 3px; min-height: 24px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"));
    // The view gets its selection model here, so the connections to selectionModel() further down
    // must come after this. Setting another model later would leave them on the old selection
    // model.
    m_view->setModel(m_model);
    m_view->setItemDelegate(new EditThumbnailDelegate(m_model, m_pictures, &m_metrics, m_view));
    m_view->selection = [this] { return selectedRows(); };
    m_view->dropped = [this](QList<int> rows, int insertAt) { m_model->movePages(rows, insertAt); };

    m_addButton = new EditRoundAddButton(this);
    connect(m_addButton, &QAbstractButton::clicked, this,
            [this] { showEditAddPageMenu(m_addButton, m_addButton->mapToGlobal(QPoint(m_addButton->width(), 0))); });
    auto *column = new QVBoxLayout(this);
    // The one-pixel right margin keeps the list from covering the panel's border.
    column->setContentsMargins(0, 0, 1, 12);
    column->setSpacing(10);
    column->addWidget(m_view, 1);
    column->addWidget(m_addButton, 0, Qt::AlignHCenter);

    // As a child of the viewport it is cut off together with the rows, and the coordinates from
    // visualRect() place it directly.
    m_toolbar = new EditPageMiniToolbar(m_view->viewport());
    m_toolbar->hide();
    // The buttons are faces of the editor's page actions, which act on the
    // selection (or the current page): enabled and tooltipped as they are.
    if (PdfEditorActions *actions = editActionsFor(parent)) {
        bindButtonToAction(m_toolbar->rotateButton(), actions->turnRight());
        bindButtonToAction(m_toolbar->duplicateButton(), actions->duplicatePage());
        bindButtonToAction(m_toolbar->deleteButton(), actions->deletePage());
    }

    auto *scroll = new QPropertyAnimation(m_view->verticalScrollBar(), "value", this);
    scroll->setDuration(centreMilliseconds);
    scroll->setEasingCurve(QEasingCurve::InOutCubic);
    m_scrollAnimation = scroll;

    m_highlight = new QVariantAnimation(this);
    m_highlight->setDuration(highlightMilliseconds);
    m_highlight->setStartValue(0.0);
    m_highlight->setEndValue(1.0);
    connect(m_highlight, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_metrics.highlight = value.toDouble();
        m_view->viewport()->update();
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // An invalid index has row -1, which matches no painted row, so a missing previous
                // page simply fades nothing.
                m_metrics.highlightRow = current.row();
                m_metrics.fadingRow = previous.row();
                m_metrics.highlight = 0.0;
                m_highlight->start();
            });
    connect(m_pictures, &EditThumbnailPictures::changed, m_view->viewport(), qOverload<>(&QWidget::update));
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && current.row() != m_editor->currentIndex()) {
            // The list made this change itself: the editor's answer must
            // neither touch the selection being built nor scroll the list.
            m_selectingFromList = true;
            m_editor->selectPage(current.row());
            // The flag covers just what the editor emits during selectPage() itself, so it has to
            // be set before that call and cleared right after it.
            m_selectingFromList = false;
        }
        placeToolbar();
    });
    // The editor's page commands (toolbar, keys) act on what is selected here.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_editor->setSelectedPages(selectedRows()); });
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &EditThumbnailsPanel::placeToolbar);
    // Other receivers of the same signal may not have handled the change yet, so the toolbar waits
    // for the next turn of the event loop, when the rows have their new places. The same goes for
    // the three connections below.
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this] { QTimer::singleShot(0, this, &EditThumbnailsPanel::placeToolbar); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this] { QTimer::singleShot(0, this, &EditThumbnailsPanel::placeToolbar); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this,
            [this] { QTimer::singleShot(0, this, &EditThumbnailsPanel::placeToolbar); });
    connect(m_model, &QAbstractItemModel::rowsMoved, this,
            [this] { QTimer::singleShot(0, this, &EditThumbnailsPanel::placeToolbar); });
    connect(editor, &PdfEditorController::selectedIndexChanged, this, &EditThumbnailsPanel::syncCurrent);
    connect(editor, &PdfEditorController::pagesSelected, this, &EditThumbnailsPanel::selectRows);
    connect(editor, &PdfEditorController::busyChanged, this,
            [this] { m_addButton->setBusy(m_editor->isAddingPages()); });
    // A document opened before the panel existed sends no more signals for its current page, so it
    // is fetched once here.
    if (editor->hasDocument())
        syncCurrent(editor->currentIndex());
}

EditThumbnailsPanel::~EditThumbnailsPanel() = default;

// The view's class is defined in this file alone, so callers elsewhere get it as a plain
// QListView.
QListView *EditThumbnailsPanel::listView() const
{
    return m_view;
}

void EditThumbnailsPanel::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    const EditThumbnailMetrics state = m_metrics;
    // Overwritten in place because the view and the delegate hold pointers to this object. The
    // running state is put back below, so a highlight or spinner in progress does not jump.
    m_metrics = compact ? compactMetrics() : regularMetrics();
    m_metrics.spinAngle = state.spinAngle;
    m_metrics.highlightRow = state.highlightRow;
    m_metrics.fadingRow = state.fadingRow;
    m_metrics.highlight = state.highlight;
    setFixedWidth(compact ? compactPanelWidth : panelWidth);
    // Uniform rows are measured once: measure them again.
    m_view->setUniformItemSizes(false);
    m_view->setUniformItemSizes(true);
    // Lays the rows out now, so that placeToolbar() reads their new positions.
    m_view->doItemsLayout();
    placeToolbar();
}

int EditThumbnailsPanel::rowCount() const
{
    return m_model->rowCount();
}

// In viewport coordinates. The result is empty for a row the model does not have, which callers
// take as "nothing to place". A row scrolled out of sight still has a frame, outside the viewport.
QRect EditThumbnailsPanel::frameRect(int row) const
{
    const QRect rect = m_view->visualRect(m_model->index(row));
    if (rect.isEmpty())
        return {};
    return static_cast<EditThumbnailDelegate *>(m_view->itemDelegate())->frameRect(rect);
}

// More than a lookup: it requests the picture as a paint would and stamps it with the running
// pass. Do not keep the pointer, since a later endPass() may drop the entry.
const EditPagePicture *EditThumbnailsPanel::picture(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    return &m_pictures->picture(m_model->page(row).ref,
                                EditThumbnailDelegate::pixelsPerPoint(m_view->viewport()->devicePixelRatioF()));
}

// Spreads the selection's ranges into single rows. The ranges come in no fixed order, so 7-8 and 2
// are sorted into 2, 7, 8 before the editor or movePages() receives them.
QList<int> EditThumbnailsPanel::selectedRows() const
{
    QList<int> rows;
    const QItemSelection selection = m_view->selectionModel()->selection();
    for (const QItemSelectionRange &range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool EditThumbnailsPanel::isDragging() const
{
    return m_view->isDragging();
}

int EditThumbnailsPanel::dropIndexAt(int y) const
{
    return m_view->dropIndexAt(y);
}

// Makes the editor's current page current in the list and scrolls it to the middle. It ignores
// changes the list started itself, and rows the model does not have.
void EditThumbnailsPanel::syncCurrent(int index)
{
    if (m_selectingFromList || index < 0 || index >= m_model->rowCount())
        return;
    QItemSelectionModel *selection = m_view->selectionModel();
    const QModelIndex target = m_model->index(index);
    // A page already selected merely becomes current, so a multiple selection survives; one
    // outside it replaces the selection. The currentChanged handler then finds the editor already
    // on this row and sends nothing back.
    if (selection->currentIndex() != target || !selection->isSelected(target))
        selection->setCurrentIndex(target, selection->isSelected(target) ? QItemSelectionModel::NoUpdate
                                                                         : QItemSelectionModel::ClearAndSelect);
    // After the next layout, when the rows stand where they will be drawn.
    QTimer::singleShot(0, this, [this] {
        // The index is read again here, not captured: if several changes came before this runs,
        // the latest one counts. A drag in progress is left alone, as scrolling would move the
        // rows under the pointer.
        const QRect frame = frameRect(m_editor->currentIndex());
        if (frame.isEmpty() || m_view->isDragging())
            return;
        QScrollBar *bar = m_view->verticalScrollBar();
        // With the bar at 500, a frame centre at 700 and a viewport 600 high, the target is 500 +
        // 700 - 300 = 900. The bounds keep the first and last pages from asking for more than the
        // bar's range.
        const int target = qBound(bar->minimum(), bar->value() + frame.center().y() - m_view->viewport()->height() / 2,
                                  bar->maximum());
        // Stopped even when the list already stands right, or an earlier animation would carry it
        // away again.
        m_scrollAnimation->stop();
        if (target == bar->value())
            return;
        m_scrollAnimation->setStartValue(bar->value());
        m_scrollAnimation->setEndValue(target);
        m_scrollAnimation->start();
    });
}

// Replaces the list's selection with the editor's. Rows should come in ascending order: 2, 3, 4, 7
// become the ranges 2-4 and 7. Unsorted rows still work but give more ranges.
void EditThumbnailsPanel::selectRows(const QList<int> &rows)
{
    QItemSelection selection;
    // Runs of neighbours as one range each: selecting 3,000 pages is one range.
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        // Checks the run by its two ends; a run that reaches outside the model is left out as a
        // whole.
        if (rows[i] >= 0 && rows[j] < m_model->rowCount())
            selection.select(m_model->index(rows[i]), m_model->index(rows[j]));
        i = j + 1;
    }
    QItemSelectionModel *model = m_view->selectionModel();
    model->select(selection, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current index without touching the selection just made, even when the
    // current page is not part of it.
    if (m_editor->hasDocument())
        model->setCurrentIndex(m_model->index(m_editor->currentIndex()), QItemSelectionModel::NoUpdate);
    placeToolbar();
}

// Puts the toolbar over the current page's row. It runs after scrolling, layout and selection
// changes, since the toolbar does not follow the row by itself.
void EditThumbnailsPanel::placeToolbar()
{
    const QRect frame = m_editor->hasDocument() ? frameRect(m_editor->currentIndex()) : QRect();
    if (frame.isEmpty()) {
        m_toolbar->hide();
        return;
    }
    // The width has to be settled before the toolbar can be centred.
    m_toolbar->adjustSize();
    // At the top of the row: the gap above the frame holds most of it.
    m_toolbar->move((m_view->viewport()->width() - m_toolbar->width()) / 2, frame.top() - m_metrics.spacing);
    m_toolbar->show();
    m_toolbar->raise();
}
