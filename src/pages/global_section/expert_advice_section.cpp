/*
 * Lays out a row of article cards in a scrolling strip and moves it by arrows, dragging and a
 * timer. A new width runs buildCarousel(), which measures the cards, places everything and stores
 * the scroll step; until then m_step is empty and neither arrows nor timer move the strip. The
 * horizontal scroll bar holds the one true position: animations write it, and its signals refresh
 * the arrows. Auto-play runs while the strip is on screen, can scroll and is not being dragged.
 */
#include "pages/global_section/expert_advice_section.h"

#include "components/custom_button.h"
#include "components/drag_scroll_behavior.h"
#include "pages/global_section/article_card.h"
#include "pages/global_section/circle_arrow.h"
#include "pages/global_section/on_screen_watcher.h"
#include "pages/global_section/section_heading.h"
#include "router/app_router.h"

#include <QEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int arrowsBelowGap = 22;
constexpr int arrowsBelowSpacing = 18;

SectionHeadingStyle headingStyle()
{
    SectionHeadingStyle style;
    style.titleSizes = {26, 30, 36};
    return style;
}

ArticleCardMetrics cardMetrics(LayoutStep step)
{
    const int tile = byStep(step, 130, 140, 160);
    // The second value is 0.48 of the tile, rounded: 130, 140 and 160 give 62, 67 and 77.
    return ArticleCardMetrics{tile, int(std::lround(tile * 0.48)), byStep(step, 15, 16, 18), byStep(step, 13, 14, 14)};
}

} // namespace

CarouselStrip::CarouselStrip(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("expertCarouselStrip"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row keeps the fixed size that placeCarousel() gives it; a resizable widget would be
    // fitted to the viewport.
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    DragScrollBehavior::apply(this);
}

// A tie between the two axes goes to the page. ignore() lets Qt offer the event to the parent
// widget.
void CarouselStrip::wheelEvent(QWheelEvent *event)
{
    // Sideways turns move the strip; ordinary wheel turns scroll the page.
    if (std::abs(event->angleDelta().x()) > std::abs(event->angleDelta().y()))
        QScrollArea::wheelEvent(event);
    else
        event->ignore();
}

// ---------------------------------------------------------------------------

ExpertAdviceSection::ExpertAdviceSection(QWidget *parent, const QList<ArticleCardInfo> &cards)
    : MarketingSection(parent)
{
    setObjectName(QStringLiteral("expertAdviceSection"));
    setBackgroundColor(Qt::white);
    setVerticalPaddings(36, 48, 64);
    QVBoxLayout *column = bodyColumn();
    m_heading = new SectionHeading(QStringLiteral("Expert Advice & Quick Tips"), QString(), headingStyle(), body());
    column->addWidget(m_heading);
    column->addSpacing(24);
    m_carousel = new QWidget(body());
    m_carousel->setObjectName(QStringLiteral("expertCarousel"));
    column->addWidget(m_carousel);
    column->addSpacing(28);

    m_strip = new CarouselStrip(m_carousel);
    // Created without a parent because setWidget() below takes ownership of it.
    m_row = new QWidget;
    m_row->setObjectName(QStringLiteral("expertCardRow"));
    for (const ArticleCardInfo &info : cards)
        m_cards.append(new ArticleCard(info, cardMetrics(LayoutStep::narrow), m_row));
    m_strip->setWidget(m_row);
    // Must come after setWidget(), which switches the background fill on.
    m_row->setAutoFillBackground(false); // the strip shows the section's white, not a window grey
    m_back = new CircleArrow(CircleArrow::Direction::back, this);
    m_forward = new CircleArrow(CircleArrow::Direction::forward, this);
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QAbstractButton::clicked, this, [this] {
        if (m_step)
            scrollBy(-*m_step);
    });
    connect(m_forward, &QAbstractButton::clicked, this, [this] {
        if (m_step)
            scrollBy(*m_step);
    });

    QScrollBar *bar = m_strip->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &ExpertAdviceSection::updateArrowState);
    // A resize can change the end of the range without moving the strip, and the forward arrow
    // depends on that end.
    connect(bar, &QScrollBar::rangeChanged, this, &ExpertAdviceSection::updateArrowState);
    // A drag by hand pauses the auto-play until the strip is at rest again.
    connect(QScroller::scroller(m_strip->viewport()), &QScroller::stateChanged, this, [this](QScroller::State state) {
        if (state == QScroller::Inactive)
            restartAutoPlay();
        else
            m_autoPlay.stop();
    });

    m_autoPlay.setInterval(autoPlayMs);
    connect(&m_autoPlay, &QTimer::timeout, this, &ExpertAdviceSection::autoAdvance);
    m_watcher = new OnScreenWatcher(m_strip);
    connect(m_watcher, &OnScreenWatcher::onScreenChanged, this, [this](bool onScreen) {
        if (onScreen)
            startAutoPlay();
        else
            m_autoPlay.stop();
    });

    CustomButton::Config config;
    config.label = QStringLiteral("View All More");
    config.variant = CustomButtonVariant::outlined;
    config.borderRadius = 8;
    config.fontSize = 14;
    m_viewAll = new CustomButton(
        config, [] { appRouter().goNamed(QStringLiteral("blog")); }, body());
    m_viewAll->setObjectName(QStringLiteral("viewAllMoreButton"));
    column->addWidget(m_viewAll, 0, Qt::AlignHCenter);

    // The arrows are children of the section but are placed from the carousel's position, so a
    // move of either the carousel or the body has to place them again.
    m_carousel->installEventFilter(this);
    body()->installEventFilter(this);
    // Waits for the event loop, so the first check comes after the constructor has finished.
    QTimer::singleShot(0, this, &ExpertAdviceSection::updateArrowState);
}

qreal ExpertAdviceSection::offset() const
{
    return m_strip->horizontalScrollBar()->value();
}

qreal ExpertAdviceSection::maxOffset() const
{
    return m_strip->horizontalScrollBar()->maximum();
}

void ExpertAdviceSection::applyStep(LayoutStep step)
{
    m_heading->setStep(step);
    for (ArticleCard *card : std::as_const(m_cards))
        card->setMetrics(cardMetrics(step));
    const CustomButton::Config old = m_viewAll->config();
    // Steps that keep the font size keep the button. Otherwise the pointer from viewAllButton() is
    // no longer valid after this call.
    if (old.fontSize != byStep(step, 14, 15, 16)) {
        // The button's size follows its font, so a new step gets a new button of the same kind.
        CustomButton::Config config = old;
        config.fontSize = byStep(step, 14, 15, 16);
        auto *button = new CustomButton(
            config, [] { appRouter().goNamed(QStringLiteral("blog")); }, body());
        button->setObjectName(m_viewAll->objectName());
        // The layout hands back the old button's item: it is ours to delete.
        delete body()->layout()->replaceWidget(m_viewAll, button);
        delete m_viewAll;
        m_viewAll = button;
    }
}

void ExpertAdviceSection::applyWidth(int)
{
    buildCarousel();
}

void ExpertAdviceSection::buildCarousel()
{
    const int available = contentWidth();
    m_metrics = ExpertCarouselMetrics::forWidth(available);
    // placeCarousel() reads m_metrics and m_rowHeight, so both must be set before it is called.
    m_rowHeight = 0;
    for (const ArticleCard *card : std::as_const(m_cards))
        m_rowHeight = std::max(m_rowHeight, card->cardHeightFor(ExpertCarouselMetrics::cardWidth));
    const int rowWidgetHeight = m_rowHeight + 2 * ArticleCard::overhang;
    // With the arrows below, the carousel grows by the 22 px gap and the 44 px circle, 66 px in
    // all.
    m_carousel->setFixedHeight(m_metrics.sideArrows ? rowWidgetHeight
                                                    : rowWidgetHeight + arrowsBelowGap + CircleArrow::diameter);
    // Called directly as well, because an unchanged height sends no resize event to the filter.
    placeCarousel();
    syncScrollStep(m_metrics.step);
}

void ExpertAdviceSection::placeCarousel()
{
    const int rowWidgetHeight = m_rowHeight + 2 * ArticleCard::overhang;
    const int pitch = ExpertCarouselMetrics::cardWidth + ExpertCarouselMetrics::cardGap;
    // Every card is as tall as the tallest; the row is exactly as wide as the cards.
    m_row->setFixedSize(ExpertCarouselMetrics::rowWidth(int(m_cards.size())), rowWidgetHeight);
    for (int i = 0; i < m_cards.size(); ++i) {
        // Each widget is wider than its card by the overhang on both sides, so it starts that much
        // further left. Cards stay one pitch apart while their widgets may overlap.
        m_cards.at(i)->setGeometry(i * pitch - ArticleCard::overhang, 0,
                                   ExpertCarouselMetrics::cardWidth + 2 * ArticleCard::overhang, rowWidgetHeight);
    }
    const int side = ExpertCarouselMetrics::arrowSize + ExpertCarouselMetrics::arrowGap;
    const int width = m_carousel->width();
    const int viewport = ExpertCarouselMetrics::forWidth(width).viewport;
    const int arrowTop =
        m_metrics.sideArrows ? (rowWidgetHeight - CircleArrow::diameter) / 2 : rowWidgetHeight + arrowsBelowGap;
    QPoint backAt, forwardAt;
    if (m_metrics.sideArrows) {
        m_strip->setGeometry(side, 0, viewport, rowWidgetHeight);
        backAt = QPoint(0, arrowTop);
        forwardAt = QPoint(width - CircleArrow::diameter, arrowTop);
    } else {
        m_strip->setGeometry(0, 0, viewport, rowWidgetHeight);
        // The pair is centred with 18 px between the circles: at width 400 the back arrow spans
        // 147 to 191 and the forward arrow starts at 209.
        backAt = QPoint(width / 2 - arrowsBelowSpacing / 2 - CircleArrow::diameter, arrowTop);
        forwardAt = QPoint(width / 2 + arrowsBelowSpacing / 2, arrowTop);
    }
    // The arrows belong to the section so that their glow is not cut at the content's edge.
    m_back->placeCircle(m_carousel->mapTo(this, backAt));
    m_forward->placeCircle(m_carousel->mapTo(this, forwardAt));
    // Keeps the arrows above the body, which could otherwise cover them and take their clicks.
    m_back->raise();
    m_forward->raise();
    updateArrowState();
}

bool ExpertAdviceSection::eventFilter(QObject *watched, QEvent *event)
{
    // placeCarousel() must not move or resize these two widgets itself, or it would be called
    // again from here.
    if ((watched == m_carousel || watched == body())
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeCarousel();
    return MarketingSection::eventFilter(watched, event);
}

void ExpertAdviceSection::syncScrollStep(qreal step)
{
    // An unchanged step leaves a running countdown alone, so small width changes do not keep
    // putting off the next advance.
    if (m_step && qFuzzyCompare(*m_step, step))
        return;
    m_step = step;
    // Deferred so that the scroll range and the on-screen state are read after the current layout
    // work.
    QTimer::singleShot(0, this, &ExpertAdviceSection::startAutoPlay);
}

void ExpertAdviceSection::updateArrowState()
{
    const bool back = ExpertCarouselMetrics::canScrollBack(offset());
    const bool forward = ExpertCarouselMetrics::canScrollForward(offset(), maxOffset());
    // The buttons are compared along with the flags, because their enabled state can also be
    // changed from outside.
    if (back == m_canBack && forward == m_canForward && m_back->isEnabled() == back
        && m_forward->isEnabled() == forward)
        return;
    m_canBack = back;
    m_canForward = forward;
    m_back->setEnabled(back);
    m_forward->setEnabled(forward);
}

bool ExpertAdviceSection::isRowOnScreen() const
{
    return m_watcher->isOnScreen();
}

void ExpertAdviceSection::animateTo(qreal target)
{
    // Two animations on the same scroll bar would fight over its value. The stopped one deletes
    // itself, and the QPointer keeps m_scroll from dangling after that.
    if (m_scroll)
        m_scroll->stop();
    auto *animation = new QPropertyAnimation(m_strip->horizontalScrollBar(), "value", this);
    animation->setDuration(scrollMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(m_strip->horizontalScrollBar()->value());
    animation->setEndValue(int(std::lround(target)));
    m_scroll = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ExpertAdviceSection::scrollBy(qreal delta, bool restart)
{
    if (!isRowOnScreen())
        return;
    // The target stays within the range: from offset 900 with a step of 300 and a maximum of 1000
    // the strip goes to 1000.
    animateTo(std::clamp(offset() + delta, 0.0, maxOffset()));
    // After a click the next automatic step is a full interval away. autoAdvance() passes false
    // because its repeating timer is already counting.
    if (restart)
        restartAutoPlay();
}

void ExpertAdviceSection::startAutoPlay()
{
    // Stopping first means that each early return below leaves auto-play off, also when it was
    // running before.
    m_autoPlay.stop();
    if (!m_step || !isRowOnScreen())
        return;
    // When all cards fit there is nothing to advance, so the timer stays off.
    if (maxOffset() > 0.5)
        m_autoPlay.start();
}

void ExpertAdviceSection::restartAutoPlay()
{
    m_autoPlay.stop();
    startAutoPlay();
}

void ExpertAdviceSection::autoAdvance()
{
    if (!isRowOnScreen() || !m_step)
        return;
    // Within half a pixel counts as the end. With a maximum of 1000 and a step of 300 the strip
    // goes 0, 300, 600, 900, 1000 and then back to 0.
    if (std::abs(maxOffset() - offset()) <= 0.5)
        animateTo(0);
    else
        scrollBy(*m_step, false);
}
