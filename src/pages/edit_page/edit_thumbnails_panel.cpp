#include "pages/edit_page/edit_thumbnails_panel.h"

#include "controllers/pdf_editor_actions.h"
#include "controllers/pdf_editor_controller.h"
#include "pages/edit_page/edit_action_binding.h"
#include "pages/edit_page/edit_add_page_menu.h"
#include "pages/edit_page/edit_page_controls.h"
#include "pages/edit_page/edit_page_painting.h"
#include "util/ui_style.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int itemSpacing = 14;
constexpr int topMargin = 14;
constexpr int highlightMilliseconds = 150;
constexpr int centreMilliseconds = 200;
// Auto-scroll while dragging near an edge: this many pixels per tick at the
// very edge, less further in.
constexpr double dragScrollVelocity = 50.0;
constexpr int dragScrollEdge = 48;
constexpr int dragScrollTick = 30;
// Thumbnail items made per turn of the event loop.
constexpr int itemBatch = 40;

const QColor brandRed = QColor::fromRgba(EditPagePainting::brandRed);

} // namespace

// ---- mini toolbar ----

EditPageMiniToolbar::EditPageMiniToolbar(PdfEditorController *editor, QWidget *parent) : QWidget(parent)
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
    Q_UNUSED(editor);
    if (PdfEditorActions *actions = editActionsFor(parent)) {
        bindButtonToAction(m_rotate, actions->turnRight());
        bindButtonToAction(m_duplicate, actions->duplicatePage());
        bindButtonToAction(m_delete, actions->deletePage());
    }
}

void EditPageMiniToolbar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 0, 0, 30));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5), 8, 8);
}

// ---- item ----

EditThumbnailItem::EditThumbnailItem(PdfEditorController *editor, PdfEditorRenderScheduler *scheduler, QWidget *parent)
    : QWidget(parent), m_editor(editor), m_picture(editor, scheduler)
{
    setCursor(Qt::OpenHandCursor);
    m_highlight = new QVariantAnimation(this);
    m_highlight->setDuration(highlightMilliseconds);
    m_highlight->setStartValue(0.0);
    m_highlight->setEndValue(1.0);
    connect(m_highlight, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    m_spin.setInterval(40);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_spinAngle = (m_spinAngle + 18) % 360;
        update(frameRect());
    });
    connect(&m_picture, &EditPagePicture::changed, this, [this] {
        if (!m_picture.image().isNull() || m_picture.failed())
            m_spin.stop();
        update(frameRect());
    });
}

QString EditThumbnailItem::badgeLabel(int pageNumber)
{
    return pageNumber < 10 ? QStringLiteral("0%1").arg(pageNumber) : QString::number(pageNumber);
}

int EditThumbnailItem::badgeDiameter(const QString &label)
{
    return label.size() < 3 ? 26 : 30;
}

int EditThumbnailItem::preferredHeight() const
{
    return (m_selected ? toolbarHeight : 0) + thumbnailHeight + 6;
}

QRect EditThumbnailItem::frameRect() const
{
    return QRect((width() - thumbnailWidth) / 2, m_selected ? toolbarHeight : 0, thumbnailWidth, thumbnailHeight);
}

void EditThumbnailItem::setPage(int index, const PdfEditorDocumentPage &page, bool selected)
{
    const bool sourceChanged = m_picture.setSource(page.ref);
    const bool changed = sourceChanged || index != m_index || page.rotation != m_rotation || selected != m_selected;
    m_index = index;
    m_rotation = page.rotation;
    setObjectName(QStringLiteral("page_%1").arg(index));
    if (selected != m_selected) {
        m_selected = selected;
        if (selected && !m_toolbar) {
            m_toolbar = new EditPageMiniToolbar(m_editor, this);
        }
        if (m_toolbar)
            m_toolbar->setVisible(selected);
        placeToolbar();
        m_highlight->setDirection(selected ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
        m_highlight->start();
    }
    if (sourceChanged && m_inSight)
        setInSight(true);
    if (changed)
        update();
}

void EditThumbnailItem::placeToolbar()
{
    if (!m_toolbar)
        return;
    m_toolbar->adjustSize();
    m_toolbar->move((width() - m_toolbar->width()) / 2, 0);
}

void EditThumbnailItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeToolbar();
}

void EditThumbnailItem::setInSight(bool inSight)
{
    m_inSight = inSight;
    if (!inSight) {
        m_picture.cancel();
        m_spin.stop();
        return;
    }
    m_picture.want(PdfEditorController::thumbnailPixelsPerPoint * devicePixelRatioF());
    if (m_picture.image().isNull() && !m_picture.failed())
        m_spin.start();
}

void EditThumbnailItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double dpr = devicePixelRatioF();
    const QRectF frame = frameRect();
    const double highlight = m_highlight->state() == QAbstractAnimation::Running
                                 ? m_highlight->currentValue().toDouble()
                                 : (m_selected ? 1.0 : 0.0);
    if (highlight > 0.0) {
        QColor glow = brandRed;
        glow.setAlphaF(0.18 * highlight);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawRoundedRect(frame.adjusted(-4, -4, 4, 4), 8, 8);
    }
    QPainterPath clip;
    clip.addRoundedRect(frame, 6, 6);
    p.fillPath(clip, QColor(0xF2F2F2));
    if (m_picture.failed()) {
        EditPagePainting::paintFailureMark(p, frame, dpr);
    } else if (m_picture.image().isNull()) {
        EditPagePainting::paintSpinner(p, frame, m_spinAngle, 20);
    } else {
        p.save();
        p.setClipPath(clip);
        const QSizeF points = m_picture.pointSize();
        const QSizeF turned = m_rotation % 2 ? points.transposed() : points;
        const QRectF target = EditPagePainting::containedRect(frame, turned.width() / qMax(1e-9, turned.height()));
        p.fillRect(target, Qt::white);
        EditPagePainting::paintTurnedPicture(p, m_picture.image(), m_rotation, PdfEditorCropRect::full(), target);
        p.restore();
    }
    QColor border = QColor(0xDD, 0xDD, 0xDD);
    const auto mix = [highlight](int a, int b) { return int(a + (b - a) * highlight); };
    border.setRgb(mix(0xDD, brandRed.red()), mix(0xDD, brandRed.green()), mix(0xDD, brandRed.blue()));
    QPen pen(border);
    pen.setWidthF(1.0 + highlight);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    const QString label = badgeText();
    const int diameter = badgeDiameter(label);
    const QRectF badge(frame.left() + 4, frame.bottom() - diameter - 4, diameter, diameter);
    p.setPen(Qt::NoPen);
    p.setBrush(brandRed);
    p.drawEllipse(badge);
    p.setPen(Qt::white);
    QFont font = UiStyle::font(label.size() < 3 ? 11 : 10, 700);
    font.setPointSizeF(label.size() < 3 ? 11 : 10);
    p.setFont(font);
    p.drawText(badge, Qt::AlignCenter, label);
}

void EditThumbnailItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !frameRect().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    m_pressed = true;
    emit pressed(this, event->globalPosition());
}

void EditThumbnailItem::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed)
        emit moved(this, event->globalPosition());
}

void EditThumbnailItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    emit released(this, event->globalPosition());
}

// ---- round add button ----

EditRoundAddButton::EditRoundAddButton(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("editThumbnailsAddButton"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Add Page"));
    m_spin.setInterval(40);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_spinAngle = (m_spinAngle + 18) % 360;
        update();
    });
}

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

// ---- panel ----

EditThumbnailsPanel::EditThumbnailsPanel(PdfEditorController *editor, PdfEditorRenderScheduler *scheduler,
                                         QWidget *parent)
    : QScrollArea(parent), m_editor(editor), m_scheduler(scheduler)
{
    setObjectName(QStringLiteral("editThumbnailsPanel"));
    setFixedWidth(panelWidth);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidgetResizable(false);
    setStyleSheet(
        QStringLiteral("QScrollArea#editThumbnailsPanel { background: white; border-right: 1px solid #E6E6E6; }"
                       "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
                       "QScrollBar::handle:vertical { background: #D0D0D0; border-radius: 3px; min-height: 24px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"));
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("editThumbnailsContent"));
    m_content->setStyleSheet(QStringLiteral("#editThumbnailsContent { background: white; }"));
    setWidget(m_content);
    m_addButton = new EditRoundAddButton(m_content);
    connect(m_addButton, &QAbstractButton::clicked, this,
            [this] { showEditAddPageMenu(m_addButton, m_addButton->mapToGlobal(QPoint(m_addButton->width(), 0))); });
    m_dropIndicator = new QWidget(m_content);
    m_dropIndicator->setObjectName(QStringLiteral("editThumbnailsDropIndicator"));
    m_dropIndicator->setStyleSheet(QStringLiteral("background: #ED1B24;"));
    m_dropIndicator->hide();
    m_scrollAnimation = new QPropertyAnimation(verticalScrollBar(), "value", this);
    m_scrollAnimation->setDuration(centreMilliseconds);
    m_scrollAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    m_autoScroll.setInterval(dragScrollTick);
    connect(&m_autoScroll, &QTimer::timeout, this, &EditThumbnailsPanel::autoScroll);

    const auto all = [this] { syncItems(0, m_editor->pageCount()); };
    connect(editor, &PdfEditorController::documentReset, this, all);
    connect(editor, &PdfEditorController::pagesInserted, this, all);
    connect(editor, &PdfEditorController::pagesRemoved, this, all);
    connect(editor, &PdfEditorController::pageMoved, this,
            [this](int from, int to) { syncItems(qMin(from, to), std::abs(from - to) + 1); });
    connect(editor, &PdfEditorController::pagesChanged, this, &EditThumbnailsPanel::syncItems);
    connect(editor, &PdfEditorController::selectedIndexChanged, this, &EditThumbnailsPanel::onSelectionChanged);
    connect(editor, &PdfEditorController::busyChanged, this,
            [this] { m_addButton->setBusy(m_editor->isAddingPages()); });
    syncItems(0, editor->pageCount());
}

void EditThumbnailsPanel::syncItems(int first, int count)
{
    const int pageCount = m_editor->pageCount();
    while (m_items.size() > pageCount)
        delete m_items.takeLast();
    // A long document gets its items a batch per turn of the event loop, so
    // opening it never holds the window up.
    const int firstNew = int(m_items.size());
    const int creating = qMin(pageCount - firstNew, itemBatch);
    for (int k = 0; k < creating; ++k) {
        auto *item = new EditThumbnailItem(m_editor, m_scheduler, m_content);
        connect(item, &EditThumbnailItem::pressed, this, &EditThumbnailsPanel::onItemPressed);
        connect(item, &EditThumbnailItem::moved, this, &EditThumbnailsPanel::onItemMoved);
        connect(item, &EditThumbnailItem::released, this, &EditThumbnailsPanel::onItemReleased);
        m_items.append(item);
        item->show();
    }
    if (m_items.size() < pageCount && !m_fillPending) {
        m_fillPending = true;
        QTimer::singleShot(0, this, [this] {
            m_fillPending = false;
            syncItems(int(m_items.size()), 0);
        });
    }
    const int selected = m_editor->currentIndex();
    const int end = int(m_items.size());
    for (int i = qMax(0, first); i < qMin(end, first + count); ++i)
        m_items[i]->setPage(i, m_editor->document().page(i), i == selected);
    for (int i = firstNew; i < end; ++i)
        m_items[i]->setPage(i, m_editor->document().page(i), i == selected);
    layoutItems();
    if (selected != m_shownSelection || (selected >= firstNew && selected < end))
        onSelectionChanged();
}

void EditThumbnailsPanel::layoutItems()
{
    const int width = viewport()->width();
    int y = topMargin;
    for (EditThumbnailItem *item : std::as_const(m_items)) {
        const int h = item->preferredHeight();
        if (!(m_dragging && item == m_pressedItem))
            item->setGeometry(0, y, width, h);
        else
            item->resize(width, h);
        y += h + itemSpacing;
    }
    m_addButton->setGeometry((width - 44) / 2, y, 44, 44);
    m_content->resize(width, y + 44 + topMargin);
    updateSight();
}

void EditThumbnailsPanel::updateSight()
{
    // In sight, with one screen of margin either way.
    const int top = verticalScrollBar()->value() - viewport()->height();
    const int bottom = verticalScrollBar()->value() + 2 * viewport()->height();
    for (EditThumbnailItem *item : std::as_const(m_items))
        item->setInSight(item->geometry().bottom() >= top && item->geometry().top() <= bottom);
}

void EditThumbnailsPanel::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    layoutItems();
}

void EditThumbnailsPanel::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    updateSight();
}

void EditThumbnailsPanel::onSelectionChanged()
{
    const int selected = m_editor->currentIndex();
    const int previous = m_shownSelection;
    m_shownSelection = selected;
    if (previous >= 0 && previous < m_items.size() && previous != selected)
        m_items[previous]->setPage(previous, m_editor->document().page(previous), false);
    if (selected < m_items.size())
        m_items[selected]->setPage(selected, m_editor->document().page(selected), true);
    layoutItems();
    // After the next frame, when the items stand where they will be drawn.
    QTimer::singleShot(0, this, &EditThumbnailsPanel::scrollSelectionIntoView);
}

void EditThumbnailsPanel::scrollSelectionIntoView()
{
    const int selected = m_editor->currentIndex();
    EditThumbnailItem *item = m_items.value(selected);
    if (!item || m_dragging)
        return;
    const QRect frame = item->frameRect().translated(item->pos());
    const int target = qBound(verticalScrollBar()->minimum(), frame.center().y() - viewport()->height() / 2,
                              verticalScrollBar()->maximum());
    m_scrollAnimation->stop();
    if (target == verticalScrollBar()->value())
        return;
    m_scrollAnimation->setStartValue(verticalScrollBar()->value());
    m_scrollAnimation->setEndValue(target);
    m_scrollAnimation->start();
}

int EditThumbnailsPanel::dropIndexAt(double contentY) const
{
    int index = 0;
    int y = topMargin;
    for (EditThumbnailItem *item : m_items) {
        const int h = item->preferredHeight();
        if (y + h / 2.0 < contentY)
            ++index;
        y += h + itemSpacing;
    }
    return index;
}

void EditThumbnailsPanel::onItemPressed(EditThumbnailItem *item, QPointF globalPos)
{
    m_pressedItem = item;
    m_pressGlobal = globalPos;
    m_grabOffset = item->mapFromGlobal(globalPos);
    m_dragging = false;
}

void EditThumbnailsPanel::onItemMoved(EditThumbnailItem *item, QPointF globalPos)
{
    if (item != m_pressedItem)
        return;
    if (!m_dragging) {
        if ((globalPos - m_pressGlobal).manhattanLength() < QApplication::startDragDistance())
            return;
        // No long press: moving a pressed thumbnail drags it at once.
        m_dragging = true;
        m_scrollAnimation->stop();
        item->raise();
        item->setCursor(Qt::ClosedHandCursor);
        m_autoScroll.start();
    }
    const QPointF inContent = m_content->mapFromGlobal(globalPos);
    m_dragContentY = inContent.y();
    item->move(item->x(), int(inContent.y() - m_grabOffset.y()));
    // The gap the page would drop into, shown as a red line.
    const int drop = dropIndexAt(m_dragContentY);
    int lineY = topMargin - itemSpacing / 2;
    for (int i = 0; i < drop && i < m_items.size(); ++i)
        lineY += m_items[i]->preferredHeight() + itemSpacing;
    m_dropIndicator->setGeometry(10, lineY - 1, m_content->width() - 20, 3);
    m_dropIndicator->show();
    m_dropIndicator->raise();
}

void EditThumbnailsPanel::onItemReleased(EditThumbnailItem *item, QPointF globalPos)
{
    if (item != m_pressedItem)
        return;
    const bool dragged = m_dragging;
    const int from = item->index();
    m_dragging = false;
    m_pressedItem = nullptr;
    m_autoScroll.stop();
    m_dropIndicator->hide();
    item->setCursor(Qt::OpenHandCursor);
    if (!dragged) {
        m_editor->selectPage(from);
        return;
    }
    const int to = dropIndexAt(m_content->mapFromGlobal(globalPos).y());
    layoutItems();
    if (to != from && to != from + 1)
        m_editor->reorderPage(from, to);
}

void EditThumbnailsPanel::autoScroll()
{
    if (!m_dragging || !m_pressedItem)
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
