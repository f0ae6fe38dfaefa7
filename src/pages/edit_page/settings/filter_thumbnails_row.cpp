/*
 * Shows the selected page once per filter and lets a click choose one. The row asks the controller
 * for a single small drawing of the page and hands the same image to every card; each card crops
 * it and applies its own colour matrix when it paints. Controller signals drive two separate
 * paths: refreshSelection moves the highlight, while refreshPreview starts a render only when the
 * page or its rotation has changed. The render is a coroutine whose result may come late, so a
 * generation number lets only the latest request update the cards.
 */
#include "pages/edit_page/settings/filter_thumbnails_row.h"

#include "controllers/pdf_editor_controller.h"
#include "core/app_colors.h"
#include "pages/edit_page/settings/brand_tint.h"
#include "pages/edit_page/settings/busy_spinner.h"
#include "services/pdf_editor/pdf_editor_page_filter_apply.h"
#include "util/ui_style.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int labelGap = 6;
constexpr int labelHeight = 16;
constexpr int cardSpacing = 10;
constexpr int boxRadius = 10;
constexpr int spinnerSize = 20;
const QColor lightGrey = QColor::fromRgb(0xE0, 0xE0, 0xE0);

QFont labelFont(bool selected)
{
    return UiStyle::font(11, selected ? 700 : 400);
}

} // namespace

// ---- card ----

QString FilterThumbnailCard::label(PdfEditorPageFilter filter)
{
    switch (filter) {
    case PdfEditorPageFilter::none:
        return QStringLiteral("No Filter");
    case PdfEditorPageFilter::grayscale:
        return QStringLiteral("Grayscale");
    case PdfEditorPageFilter::blackAndWhite:
        return QStringLiteral("B&W");
    case PdfEditorPageFilter::sepia:
        return QStringLiteral("Sepia");
    case PdfEditorPageFilter::invert:
        return QStringLiteral("Invert");
    case PdfEditorPageFilter::warm:
        return QStringLiteral("Warm");
    case PdfEditorPageFilter::addictiveBlue:
        return QStringLiteral("AddictiveBlue");
    case PdfEditorPageFilter::addictiveRed:
        return QStringLiteral("AddictiveRed");
    case PdfEditorPageFilter::aden:
        return QStringLiteral("Aden");
    case PdfEditorPageFilter::amaro:
        return QStringLiteral("Amaro");
    case PdfEditorPageFilter::ashby:
        return QStringLiteral("Ashby");
    case PdfEditorPageFilter::brannan:
        return QStringLiteral("Brannan");
    case PdfEditorPageFilter::brooklyn:
        return QStringLiteral("Brooklyn");
    case PdfEditorPageFilter::clarendon:
        return QStringLiteral("Clarendon");
    case PdfEditorPageFilter::crema:
        return QStringLiteral("crema");
    case PdfEditorPageFilter::dogpatch:
        return QStringLiteral("Dogpatch");
    }
    // Reached only by a value outside the cases above; having no default branch lets the compiler
    // warn when an enumerator is added without a label.
    return QString();
}

FilterThumbnailCard::FilterThumbnailCard(PdfEditorPageFilter filter, QWidget *parent)
    : QAbstractButton(parent), m_filter(filter), m_border(lightGrey)
{
    setText(label(filter));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
    m_borderAnimation = new QVariantAnimation(this);
    m_borderAnimation->setDuration(borderAnimationMs);
    connect(m_borderAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // Each step of the fade repaints only the box, as the label below does not depend on the
        // border colour.
        m_border = value.value<QColor>();
        update(QRect(0, 0, boxWidth, boxHeight));
    });
    m_spinner = new BusySpinner(spinnerSize, QColor::fromRgba(AppColors::brandRed), this);
    m_spinner->move((boxWidth - spinnerSize) / 2, (boxHeight - spinnerSize) / 2);
    m_spinner->hide();
}

QSize FilterThumbnailCard::sizeHint() const
{
    return QSize(boxWidth, boxHeight + labelGap + labelHeight);
}

void FilterThumbnailCard::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    animateBorder();
    update();
}

void FilterThumbnailCard::setPreview(const QImage &thumbnail, bool loading)
{
    // Qt shares image data implicitly, so handing the preview to each card copies no pixels; the
    // card's own picture is made later, in boxPicture.
    m_thumbnail = thumbnail;
    m_loading = loading;
    m_spinner->setVisible(loading);
    update();
}

QColor FilterThumbnailCard::targetBorder() const
{
    if (m_selected)
        return QColor::fromRgba(AppColors::brandRed);
    if (m_hovered)
        return brandRedTint(0.35);
    return lightGrey;
}

void FilterThumbnailCard::animateBorder()
{
    // Starts from the colour now on screen, so a pointer that leaves halfway through the fade
    // turns it back without a jump.
    m_borderAnimation->stop();
    m_borderAnimation->setStartValue(m_border);
    m_borderAnimation->setEndValue(targetBorder());
    m_borderAnimation->start();
}

void FilterThumbnailCard::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    animateBorder();
}

void FilterThumbnailCard::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    animateBorder();
}

// Returns the cropped and filtered picture, rebuilt only when the preview or the screen's pixel
// ratio has changed. The cache key identifies an image's contents, so the many repaints of a
// border fade reuse m_picture.
const QPixmap &FilterThumbnailCard::boxPicture()
{
    const qreal ratio = devicePixelRatioF();
    if (m_thumbnail.isNull()) {
        m_picture = QPixmap();
        m_pictureKey = 0;
        return m_picture;
    }
    if (m_pictureKey == m_thumbnail.cacheKey() && m_pictureRatio == ratio)
        return m_picture;
    // Cut the shared preview to the box (cover), then run this card's matrix
    // over those few thousand pixels only; the preview itself stays untouched.
    const QSize box(qRound(boxWidth * ratio), qRound(boxHeight * ratio));
    // Expanding makes the scaled image at least as large as the box in both directions, and the
    // middle is kept. In an 80 by 100 box, a 300 by 300 preview would become 100 by 100 and lose
    // 10 columns on each side.
    QImage cover = m_thumbnail.scaled(box, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    cover =
        cover.copy((cover.width() - box.width()) / 2, (cover.height() - box.height()) / 2, box.width(), box.height());
    // The copy above has given this card pixels of its own, so the matrix can work in place
    // although the cards share m_thumbnail. Without a matrix the crop is used as it is.
    if (const std::optional<PdfEditorColorMatrix> matrix = colorFilter(m_filter))
        PdfEditorPageFilterApply::applyColorMatrixInPlace(cover, *matrix);
    m_picture = QPixmap::fromImage(cover);
    // Marks the pixels as device pixels; otherwise a picture made at ratio 2 would be drawn at
    // twice the box's width and height.
    m_picture.setDevicePixelRatio(ratio);
    m_pictureKey = m_thumbnail.cacheKey();
    m_pictureRatio = ratio;
    return m_picture;
}

void FilterThumbnailCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 0.5, boxWidth - 1, boxHeight - 1);
    QPainterPath shape;
    shape.addRoundedRect(box, boxRadius, boxRadius);
    painter.fillPath(shape, QColor::fromRgb(0xF7, 0xF7, 0xF7));

    // The old picture stays until a new one arrives; the spinner sits on it.
    const QPixmap &picture = boxPicture();
    if (!picture.isNull()) {
        // The clip rounds the picture's corners and must be undone before the border is drawn, or
        // it would cut the border's outer half.
        painter.save();
        painter.setClipPath(shape);
        painter.drawPixmap(QPointF(0, 0), picture);
        painter.restore();
    } else if (!m_loading) {
        const int symbol = 24;
        painter.drawPixmap(
            QPoint((boxWidth - symbol) / 2, (boxHeight - symbol) / 2),
            UiStyle::symbolPixmap(QStringLiteral("image"), symbol, QColor(0, 0, 0, 0x40), devicePixelRatioF()));
    }
    painter.setPen(QPen(m_border, m_selected ? 2 : 1));
    painter.setBrush(Qt::NoBrush);
    // The selected border is 2 px wide; moving it in by another half pixel keeps its outer edge
    // where the 1 px border has it.
    painter.drawRoundedRect(m_selected ? box.adjusted(0.5, 0.5, -0.5, -0.5) : box, boxRadius, boxRadius);

    const QFont font = labelFont(m_selected);
    painter.setFont(font);
    painter.setPen(m_selected ? QColor::fromRgba(AppColors::brandRed) : QColor::fromRgba(AppColors::greyText));
    const QRect labelBox(0, boxHeight + labelGap, width(), labelHeight);
    painter.drawText(labelBox, Qt::AlignHCenter | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(text(), Qt::ElideRight, labelBox.width()));
}

// ---- row ----

FilterThumbnailsRow::FilterThumbnailsRow(PdfEditorController *controller, QWidget *parent)
    : QScrollArea(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("filterThumbnailsRow"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal { height: 6px; background: transparent; margin: 0; }"
                       "QScrollBar::handle:horizontal { background: #D6D6D6; border-radius: 3px; min-width: 40px; }"
                       "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
                       "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }"));

    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("filterThumbnailsStrip"));
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(cardSpacing);
    for (PdfEditorPageFilter filter : allPdfEditorPageFilters()) {
        auto *card = new FilterThumbnailCard(filter, strip);
        connect(card, &QAbstractButton::clicked, this, [this, filter] {
            if (m_controller)
                m_controller->onFilterSelected(filter);
        });
        m_cards.append(card);
        layout->addWidget(card);
    }
    // With widgetResizable off the strip keeps its own size, so it is measured after the last card
    // is added and before the row takes its height from it. The scroll bar's height is added so
    // that the bar does not cover the labels.
    strip->adjustSize();
    setWidget(strip);
    setFixedHeight(strip->height() + horizontalScrollBar()->sizeHint().height());

    // Anything that may change which source page is selected, or its turn.
    // A new document may reuse the same indices for other pages.
    connect(controller, &PdfEditorController::documentReset, this, [this] {
        // Without the reset an equal key would make refreshPreview return early and leave the old
        // document's picture.
        m_shownKey.reset();
        refreshPreview();
    });
    connect(controller, &PdfEditorController::pagesInserted, this, &FilterThumbnailsRow::refreshPreview);
    connect(controller, &PdfEditorController::pagesRemoved, this, &FilterThumbnailsRow::refreshPreview);
    connect(controller, &PdfEditorController::pageMoved, this, &FilterThumbnailsRow::refreshPreview);
    connect(controller, &PdfEditorController::pagesChanged, this, &FilterThumbnailsRow::refreshPreview);
    connect(controller, &PdfEditorController::selectedIndexChanged, this, &FilterThumbnailsRow::refreshPreview);
    // The highlight follows the selected page's filter.
    connect(controller, &PdfEditorController::changed, this, &FilterThumbnailsRow::refreshSelection);
    refreshSelection();
    refreshPreview();
}

void FilterThumbnailsRow::wheelEvent(QWheelEvent *event)
{
    // A plain mouse wheel only turns vertically; the row scrolls sideways.
    const QPoint delta = event->angleDelta();
    if (delta.x() == 0 && delta.y() != 0) {
        QScrollBar *bar = horizontalScrollBar();
        // A wheel notch is usually 120 units; with a single step of 20 that moves the row by 120 *
        // 20 / 40 = 60, or three steps. Turning the wheel up gives a positive delta and so scrolls
        // to the left.
        bar->setValue(bar->value() - delta.y() * bar->singleStep() / 40);
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

FilterThumbnailsRow::PreviewKey FilterThumbnailsRow::currentKey() const
{
    if (!m_controller || !m_controller->hasDocument())
        return PreviewKey{};
    const PdfEditorDocumentPage page = m_controller->currentPage();
    return PreviewKey{page.ref.documentIndex, page.ref.pageIndex, page.rotation};
}

void FilterThumbnailsRow::refreshSelection()
{
    if (!m_controller)
        return;
    const PdfEditorPageFilter selected = m_controller->selectedFilter();
    for (FilterThumbnailCard *card : m_cards)
        card->setSelected(card->filter() == selected);
}

void FilterThumbnailsRow::refreshPreview()
{
    const PreviewKey key = currentKey();
    if (m_shownKey == key)
        return;
    m_shownKey = key;
    // A negative index means there is no page to draw. The key is stored first, so further signals
    // in that state stop at the comparison above.
    if (key.documentIndex < 0)
        return;
    render(key);
}

void FilterThumbnailsRow::showPreview()
{
    for (FilterThumbnailCard *card : m_cards)
        card->setPreview(m_thumbnail, m_loading);
    emit previewChanged();
}

// Draws the page and shows it on the cards. The caller does not await the task, so refreshPreview
// can return while the drawing is still pending; the key is taken by value so that it outlives
// that call.
QCoro::Task<> FilterThumbnailsRow::render(PreviewKey key)
{
    // The row or the controller may be destroyed during the wait. After it, self is checked before
    // a member is touched again.
    QPointer<FilterThumbnailsRow> self(this);
    QPointer<PdfEditorController> controller = m_controller;
    // If page A starts as 1 and page B as 2 before A is done, A finds m_generation at 2 and leaves
    // without a change, and B ends the loading.
    const int generation = ++m_generation;
    ++m_renderRequests;
    m_loading = true;
    showPreview();

    std::optional<QImage> image;
    try {
        // Thrown into the handler below, so a missing controller ends like a failed drawing, with
        // the spinner switched off.
        if (!controller)
            throw PdfRasterizerError(QStringLiteral("The editor has gone."));
        const PdfEditorPageRef ref{key.documentIndex, key.pageIndex};
        QCoro::Task<PdfEditorRenderedPage> drawing =
            controller->renderPage(ref, PdfEditorController::filterPreviewPixelsPerPoint);
        const PdfEditorRenderedPage page = co_await drawing;
        image = page.image;
    } catch (...) {
        // Leaves the previous picture; no message.
    }
    // A drawing asked for later owns the row now.
    if (!self || generation != m_generation)
        co_return;
    m_loading = false;
    if (image)
        m_thumbnail = *image;
    showPreview();
}
