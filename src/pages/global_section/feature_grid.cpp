/*
 * Paints feature cards with a slowly turning coloured ring and a hover lift, and lays them out in
 * a grid. The grid's frame timer reads one clock and hands the same turn value to the cards, which
 * add their own phase to it. A card at rest is copied from a cached layer with only the ring drawn
 * live, while a hovered card is composed anew each frame from its cached body. Whatever changes
 * the size, the icon or the metrics empties these pixmaps, and the next use rebuilds them. The
 * grid starts and stops the timer as it comes into and goes out of sight.
 */
#include "pages/global_section/feature_grid.h"

#include "components/soft_shadow.h"
#include "core/app_colors.h"
#include "core/section_rules.h"
#include "pages/global_section/async_picture.h"
#include "pages/global_section/grid_layouts.h"
#include "pages/global_section/on_screen_watcher.h"
#include "pages/global_section/text_block.h"
#include "util/ui_style.h"

#include <QConicalGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int padding = 24;
constexpr int iconGap = 16;
constexpr int titleGap = 10;
// The ring's highlight is a soft glow a tenth of the ring long: moving it a
// few pixels 25 times a second reads as smooth and keeps the page cheap.
constexpr int ringFrameMs = 40;

} // namespace

FeatureCard::FeatureCard(FeatureInfo feature, qreal phase, QWidget *parent)
    : QWidget(parent), m_feature(std::move(feature)), m_phase(phase)
{
    // Without tracking, move events arrive only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    m_title = std::make_unique<TextBlock>(m_feature.title, TextStyle{});
    m_description = std::make_unique<TextBlock>(m_feature.description, TextStyle{});
    m_icon = new AsyncPicture(m_feature.iconAsset, this);
    connect(m_icon, &AsyncPicture::changed, this, [this] {
        // The icon is painted into the body and the body into the layer, so both are stale once
        // the picture changes.
        m_body = QPixmap();
        m_layer = QPixmap();
        update();
    });
    m_prepare.setSingleShot(true);
    // A zero timer fires once the pending events are handled. Starting it again while it waits
    // merges a burst of resizes into one build.
    m_prepare.setInterval(0);
    connect(&m_prepare, &QTimer::timeout, this, [this] { restingLayer(); });
    m_hoverAnimation = new QVariantAnimation(this);
    m_hoverAnimation->setDuration(250);
    m_hoverAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_hover = v.toReal();
        update();
    });
    // Gives the text blocks their styles and the icon its size; it needs all three to exist.
    setMetrics(m_metrics);
}

// Here TextBlock is a complete type, which the unique_ptr members need for deletion.
FeatureCard::~FeatureCard() = default;

void FeatureCard::setMetrics(const FeatureCardMetrics &metrics)
{
    m_metrics = metrics;
    m_title->setStyle(TextStyle{metrics.titleSize, 600, QColor(AppColors::darkText), 1.25, Qt::AlignHCenter, 2});
    m_description->setStyle(
        TextStyle{metrics.descriptionSize, 400, QColor(AppColors::greyText), 1.5, Qt::AlignHCenter, 4});
    m_icon->setSize(QSize(metrics.iconSize, metrics.iconSize), devicePixelRatioF());
    // Fonts and icon size are baked into both pixmaps. The ring's outline depends on the card
    // rectangle alone and can stay.
    m_body = QPixmap();
    m_layer = QPixmap();
    update();
}

QRectF FeatureCard::cardRect() const
{
    // The margin belongs to the widget but not to the card: a widget of 348 × 316 px holds a card
    // of 300 × 268 px.
    return QRectF(rect()).adjusted(overhang, overhang, -overhang, -overhang);
}

bool FeatureCard::showsFallbackIcon() const
{
    return m_icon->failed();
}

qreal FeatureCard::ringAngle() const
{
    // The sum may pass a full turn, and fmod brings it back: value 0.75 with phase 0.5 gives 1.25,
    // then 0.25, which is 90 degrees.
    return std::fmod(m_ringValue + m_phase, 1.0) * 360.0;
}

QRegion FeatureCard::ringRegion() const
{
    const QRect outer = cardRect().toAlignedRect().adjusted(-2, -2, 2, 2);
    const int inset = int(std::ceil(ringWidth)) + 3;
    return QRegion(outer).subtracted(QRegion(outer.adjusted(inset, inset, -inset, -inset)));
}

void FeatureCard::setRingValue(qreal value)
{
    m_ringValue = value;
    // While the card rests only its ring changes; while it moves it repaints whole.
    if (m_hover > 0)
        update();
    else
        update(ringRegion());
}

void FeatureCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_body = QPixmap();
    m_layer = QPixmap();
    // Built while nothing else happens, not in the first frame that scrolls the card in.
    m_prepare.start();
}

// Returns the card's fill, icon and texts without shadow or ring, built on first use after a
// reset. An empty card yields a null pixmap, as there is nothing to paint on.
const QPixmap &FeatureCard::body()
{
    const QSizeF size = cardRect().size();
    const qreal dpr = devicePixelRatioF();
    if (!m_body.isNull() || size.isEmpty())
        return m_body;
    // Allocated in device pixels and then tagged with the ratio, so the code below can work in
    // logical units. A 300 × 268 px card at ratio 2 gets 600 × 536 pixels.
    m_body = QPixmap((size * dpr).toSize());
    m_body.setDevicePixelRatio(dpr);
    m_body.fill(Qt::transparent);
    QPainter p(&m_body);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
    p.fillPath(shape, Qt::white);

    const int textWidth = int(size.width()) - 2 * padding;
    const int iconSize = m_metrics.iconSize;
    const int titleHeight = m_title->heightForWidth(textWidth);
    const int descriptionHeight = m_description->heightForWidth(textWidth);
    const qreal total = iconSize + iconGap + titleHeight + titleGap + descriptionHeight;
    // Centres icon, title and description as one block. With an 80 px icon, a 28 px title and a 96
    // px description the total is 230, so in a 268 px card the block starts at (268 - 230) / 2 =
    // 19. A block that is too tall starts at 12 at the least, which keeps the icon clear of the
    // top edge.
    qreal y = std::max<qreal>(padding / 2.0, (size.height() - total) / 2);
    const QRectF iconBox((size.width() - iconSize) / 2, y, iconSize, iconSize);
    if (m_icon->failed()) {
        p.drawPixmap(iconBox.topLeft(),
                     UiStyle::symbolPixmap(QStringLiteral("star_border"), iconSize, QColor(AppColors::brandRed), dpr));
    } else {
        drawContainedImage(p, iconBox, m_icon->image());
    }
    y += iconSize + iconGap;
    m_title->paint(p, QRectF(padding, y, textWidth, titleHeight));
    y += titleHeight + titleGap;
    m_description->paint(p, QRectF(padding, y, textWidth, descriptionHeight));
    return m_body;
}

// Adds the resting shadow around the body at the widget's full size, since the shadow reaches into
// the margin. The body is reused by the hover painting, and so is cached apart from this layer.
const QPixmap &FeatureCard::restingLayer()
{
    const qreal dpr = devicePixelRatioF();
    if (!m_layer.isNull() || size().isEmpty())
        return m_layer;
    m_layer = QPixmap((QSizeF(size()) * dpr).toSize());
    m_layer.setDevicePixelRatio(dpr);
    m_layer.fill(Qt::transparent);
    QPainter p(&m_layer);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    paintSoftShadow(p, card, radius, QColor(0, 0, 0, 22), QPointF(0, 4), 10, dpr);
    p.drawPixmap(card.topLeft(), body());
    return m_layer;
}

void FeatureCard::paintRing(QPainter &p, const QRectF &card)
{
    // Clockwise sweep: the conical gradient runs anticlockwise, so its stops are mirrored.
    QConicalGradient sweep(card.center(), -ringAngle());
    const QColor red(0xED, 0x1B, 0x24), bright(0xFE, 0x03, 0x02), grey(0xE5, 0xE5, 0xE5), pink(0xFF, 0xB4, 0xB4);
    // The first and last stops share one red, so no seam shows where the sweep closes. With
    // mirrored stops, 0.9 lies 324 degrees anticlockwise, which is 36 degrees clockwise from the
    // red.
    sweep.setColorAt(1.0, red);
    sweep.setColorAt(0.9, bright);
    sweep.setColorAt(0.72, grey);
    sweep.setColorAt(0.38, grey);
    sweep.setColorAt(0.18, pink);
    sweep.setColorAt(0.0, red);
    // The ring's outline is the same every frame; only its colours turn.
    if (m_ringOutline.isEmpty() || m_ringCard != card) {
        QPainterPath ring;
        // A stroke spreads evenly to both sides of its path. Moving the path in by half the ring's
        // width, 1.25 px, and reducing the radius to 16.75 makes the outer edge meet the card's
        // edge.
        const qreal half = ringWidth / 2;
        ring.addRoundedRect(card.adjusted(half, half, -half, -half), radius - half, radius - half);
        QPainterPathStroker stroker;
        stroker.setWidth(ringWidth);
        m_ringOutline = stroker.createStroke(ring);
        m_ringCard = card;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(m_ringOutline, QBrush(sweep));
}

void FeatureCard::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRectF card = cardRect();
    const qreal dpr = devicePixelRatioF();
    if (m_hover <= 0) {
        // At rest only the ring changes: copy the kept layer where asked, then draw the ring.
        const QPixmap &layer = restingLayer();
        // The source rectangle counts the pixmap's device pixels, the target logical ones. At
        // ratio 1.5 a rectangle at (10, 20) of 30 × 40 is read from (15, 30) at 45 × 60.
        for (const QRect &r : event->region())
            p.drawPixmap(r, layer, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
        p.setClipRegion(event->region());
        paintRing(p, card);
        return;
    }
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // A 268 px card rises by about 16 px and gains about 5 px at the top from scaling, which stays
    // inside the 24 px margin; beyond it the widget would cut the card off.
    const qreal lift = 0.06 * card.height() * m_hover;
    const qreal scale = 1.0 + 0.04 * m_hover;
    // Moves the origin to the raised centre, scales, and moves back, so the card grows about its
    // own centre and not about the widget's corner.
    p.translate(card.center().x(), card.center().y() - lift);
    p.scale(scale, scale);
    p.translate(-card.center());
    // Resting and raised shadows cross-fade, so neither is re-blurred while moving.
    if (m_hover < 1)
        paintSoftShadow(p, card, radius, QColor(0, 0, 0, int(22 * (1 - m_hover))), QPointF(0, 4), 10, dpr);
    // At half hover the grey shadow has alpha 11 and this red one 23. The grey one is left out at
    // full hover, where its alpha would be 0.
    paintSoftShadow(p, card, radius, QColor(0xED, 0x1B, 0x24, int(46 * m_hover)), QPointF(0, 8), 14, dpr);
    p.drawPixmap(card.topLeft(), body());
    paintRing(p, card);
}

void FeatureCard::mouseMoveEvent(QMouseEvent *event)
{
    // The resting card is the hover area, so a raised card does not flicker at its lower edge.
    setHovered(cardRect().contains(event->position()));
    QWidget::mouseMoveEvent(event);
}

void FeatureCard::leaveEvent(QEvent *event)
{
    // No more moves arrive once the pointer has left the widget, so a fast exit has to end the
    // hover here.
    setHovered(false);
    QWidget::leaveEvent(event);
}

void FeatureCard::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_hoverAnimation->stop();
    // Starting at the current progress lets a card that is left halfway sink from where it is.
    m_hoverAnimation->setStartValue(m_hover);
    m_hoverAnimation->setEndValue(hovered ? 1.0 : 0.0);
    m_hoverAnimation->start();
    if (hovered)
        raise(); // grows over its neighbours' margins
}

// ---------------------------------------------------------------------------

FeatureGrid::FeatureGrid(const QList<FeatureInfo> &features, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("featureGrid"));
    // Cells include the cards' margins, so the spacing between cells is the gap minus both margins.
    m_layout = new ColumnGridLayout(
        [this](int width) { return featureGridColumns(m_sectionWidth > 0 ? m_sectionWidth : width); },
        spacing - 2 * FeatureCard::overhang, 0, this);
    for (int i = 0; i < features.size(); ++i) {
        // The phase spreads the cards evenly over one turn: of six cards the third starts at 2/6.
        // An empty list never reaches this division.
        auto *card = new FeatureCard(features.at(i), qreal(i) / features.size(), this);
        m_cards.append(card);
        m_layout->addWidget(card);
    }
    m_frame.setInterval(ringFrameMs);
    connect(&m_frame, &QTimer::timeout, this, &FeatureGrid::tick);
    m_watcher = new OnScreenWatcher(this);
    connect(m_watcher, &OnScreenWatcher::onScreenChanged, this, &FeatureGrid::onScreenChanged);
    // Also sets the height of the grid's cells, so it follows the creation of the cards.
    setMetrics(FeatureCardMetrics{});
}

void FeatureGrid::setMetrics(const FeatureCardMetrics &metrics)
{
    for (FeatureCard *card : std::as_const(m_cards))
        card->setMetrics(metrics);
    // The cell holds card and margins: 268 + 2 * 24 = 316 px.
    m_layout->setCellHeight(metrics.cardHeight + 2 * FeatureCard::overhang);
}

void FeatureGrid::setSectionWidth(int width)
{
    if (width == m_sectionWidth)
        return;
    m_sectionWidth = width;
    // The column count can change while the grid's own geometry does not, so the layout has to be
    // told to compute again.
    m_layout->invalidate();
}

int FeatureGrid::columns() const
{
    return m_layout->columnsFor(width());
}

bool FeatureGrid::isAnimating() const
{
    return m_frame.isActive();
}

qreal FeatureGrid::animationValue() const
{
    // The clock keeps running after a pause, so its time counts only while the timer is active;
    // the time before that is already in m_shownMs. With 15000 ms stored and 8000 ms on the clock,
    // 23000 % 20000 = 3000 gives 0.15.
    const qint64 ms = m_shownMs + (m_frame.isActive() ? m_clock.elapsed() : 0);
    return qreal(ms % turnMs) / turnMs;
}

void FeatureGrid::onScreenChanged(bool onScreen)
{
    // The turn pauses while the grid is out of sight and goes on from there.
    if (onScreen && !m_frame.isActive()) {
        m_clock.start();
        m_frame.start();
    } else if (!onScreen && m_frame.isActive()) {
        m_shownMs += m_clock.elapsed();
        m_frame.stop();
    }
}

void FeatureGrid::tick()
{
    // Read from the clock and not counted in ticks, so late or dropped frames do not slow the
    // turn.
    const qreal value = animationValue();
    for (FeatureCard *card : std::as_const(m_cards))
        card->setRingValue(value);
}
