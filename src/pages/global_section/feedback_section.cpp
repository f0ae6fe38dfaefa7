/*
 * Shows testimonials as cards on pages that slide sideways, with arrows, page dots and a timer
 * that turns the pages. Arrows and timer go through goToPage, and a drag is handled inside the
 * pager; both end in slideTo. The pager reports settled when a slide has run out, and only then
 * does the section take over the new page, refresh its controls and restart the timer. The pager's
 * position is a fractional page number shared by slides and drags, and the cards are placed from
 * it. A change of width sets the paging directly, without a slide.
 */
#include "pages/global_section/feedback_section.h"

#include "components/soft_shadow.h"
#include "core/app_colors.h"
#include "core/section_rules.h"
#include "pages/global_section/async_picture.h"
#include "pages/global_section/circle_arrow.h"
#include "pages/global_section/on_screen_watcher.h"
#include "pages/global_section/section_heading.h"
#include "pages/global_section/text_block.h"
#include "util/ui_style.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int padding = 24;
constexpr int avatarSize = 52;
constexpr int quoteSize = 36;
constexpr int starSize = 18;
constexpr int cardRadius = 16;
// Pixels the pointer must move sideways before a press counts as a drag.
constexpr int dragThreshold = 6;

} // namespace

FeedbackCard::FeedbackCard(Testimonial testimonial, QWidget *parent)
    : QWidget(parent), m_testimonial(std::move(testimonial))
{
    setObjectName(QStringLiteral("feedbackCard"));
    setAttribute(Qt::WA_TransparentForMouseEvents); // the pager takes drags over the cards
    // Reads the member and not the parameter, whose contents have been moved away by now.
    m_name = std::make_unique<TextBlock>(m_testimonial.name,
                                         TextStyle{18, 600, QColor(AppColors::brandRed), 1.3, Qt::AlignLeft, 1});
    m_country = std::make_unique<TextBlock>(QStringLiteral("Country: ") + m_testimonial.country,
                                            TextStyle{14, 400, QColor(AppColors::greyText), 1.3, Qt::AlignLeft, 1});
    m_message = std::make_unique<TextBlock>(m_testimonial.message,
                                            TextStyle{15, 400, QColor(0x3A, 0x3A, 0x3A), 1.6, Qt::AlignLeft, 5});
    m_quote = new AsyncPicture(QStringLiteral("assets/icons/colon_icon.png"), this);
    m_quote->setSize(QSize(quoteSize, quoteSize), devicePixelRatioF());
    // update has several overloads; this picks the one without parameters, which repaints the
    // whole card.
    connect(m_quote, &AsyncPicture::changed, this, qOverload<>(&QWidget::update));
}

// The unique_ptr members need the complete TextBlock here.
FeedbackCard::~FeedbackCard() = default;

// Height of the card without its outer margin. The fixed parts add up to 164 px, so texts of 24,
// 19 and 96 px give 303 px. The distances repeat those in paintEvent, and a change to one must be
// made in the other, or the message will run into the stars.
int FeedbackCard::cardHeightFor(int cardWidth) const
{
    const int text = cardWidth - 2 * padding;
    return padding + avatarSize + 16 + m_name->heightForWidth(text) + 4 + m_country->heightForWidth(text) + 12
           + m_message->heightForWidth(text) + 14 + starSize + padding;
}

void FeedbackCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const qreal dpr = devicePixelRatioF();
    const QRectF card = QRectF(rect()).adjusted(overhang, overhang, -overhang, -overhang);
    paintRaisedCard(
        p, card,
        RaisedCardStyle{cardRadius, QColor(0, 0, 0, 26), QPointF(0, 3), 8, Qt::white, QColor(0xF1, 0xE4, 0xE5)}, dpr);

    const qreal left = card.left() + padding;
    const int text = int(card.width()) - 2 * padding;
    qreal y = card.top() + padding;
    const QRectF avatar(left, y, avatarSize, avatarSize);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(AppColors::palePink));
    p.drawEllipse(avatar);
    // Half of the 30 px symbol, so it sits in the middle of the circle.
    p.drawPixmap(avatar.center() - QPointF(15, 15),
                 UiStyle::symbolPixmap(QStringLiteral("person"), 30, QColor(AppColors::brandRed), dpr));
    // Until the picture has loaded its place stays empty; the changed signal then brings the
    // repaint.
    if (!m_quote->image().isNull())
        p.drawImage(
            QRectF(card.right() - padding - quoteSize, y + (avatarSize - quoteSize) / 2.0, quoteSize, quoteSize),
            m_quote->image());
    y += avatarSize + 16;
    const int nameHeight = m_name->heightForWidth(text);
    m_name->paint(p, QRectF(left, y, text, nameHeight));
    y += nameHeight + 4;
    const int countryHeight = m_country->heightForWidth(text);
    m_country->paint(p, QRectF(left, y, text, countryHeight));
    y += countryHeight + 12;
    m_message->paint(p, QRectF(left, y, text, m_message->heightForWidth(text)));
    // Measured from the bottom edge, so the stars line up across cards whose messages differ in
    // length.
    const qreal starsTop = card.bottom() - padding - starSize;
    const QPixmap star = UiStyle::symbolPixmap(QStringLiteral("star"), starSize, QColor(0xFF, 0xB4, 0x00), dpr);
    for (int i = 0; i < 5; ++i)
        p.drawPixmap(QPointF(left + i * (starSize + 4), starsTop), star);
}

// ---------------------------------------------------------------------------

FeedbackPager::FeedbackPager(const QList<Testimonial> &testimonials, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("feedbackPager"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const Testimonial &t : testimonials)
        m_cards.append(new FeedbackCard(t, this));
    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(slideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setOffset(v.toReal()); });
    // Qt sends finished only when an animation reaches its end, not when stop() cuts it short. A
    // slide broken off by a drag or by new paging therefore reports no page.
    connect(m_slide, &QVariantAnimation::finished, this, [this] { emit settled(m_target); });
}

int FeedbackPager::pageCount() const
{
    return FeedbackPaging::pageCount(int(m_cards.size()), m_perPage);
}

bool FeedbackPager::isSliding() const
{
    return m_slide->state() == QAbstractAnimation::Running;
}

// Jumps to the page at once and reports nothing, so the caller has to keep its own page number in
// step. At least one card per page is kept, because the count is used as a divisor.
void FeedbackPager::setPaging(int cardsPerPage, int page)
{
    m_slide->stop();
    m_perPage = std::max(1, cardsPerPage);
    m_target = page;
    m_offset = page;
    // Fewer or more cards per page change their width, and with it how high the texts wrap.
    updateGeometry();
    placeCards();
}

void FeedbackPager::slideTo(int page)
{
    m_target = page;
    m_slide->stop();
    // Begins at the present offset, which may lie between two pages after a drag or during another
    // slide.
    m_slide->setStartValue(m_offset);
    m_slide->setEndValue(qreal(page));
    m_slide->start();
}

void FeedbackPager::setOffset(qreal offset)
{
    m_offset = offset;
    placeCards();
}

int FeedbackPager::cardWidthFor(int width) const
{
    const int inner = width - 2 * FeedbackCard::overhang;
    // Between n cards there are n - 1 gaps, so three cards share the inner width less two gaps.
    // The result is at least 1 px, even before the pager has a real width.
    return std::max(1, (inner - (m_perPage - 1) * cardGap) / m_perPage);
}

int FeedbackPager::heightForWidth(int width) const
{
    const int cardWidth = cardWidthFor(width);
    // Measures the cards of all pages, not just the visible ones, so the pager keeps its height
    // while pages turn.
    int tallest = 0;
    for (const FeedbackCard *card : m_cards)
        tallest = std::max(tallest, card->cardHeightFor(cardWidth));
    return tallest + 2 * FeedbackCard::overhang;
}

QSize FeedbackPager::sizeHint() const
{
    return QSize(800, heightForWidth(800));
}

void FeedbackPager::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCards();
}

void FeedbackPager::placeCards()
{
    const int cardWidth = cardWidthFor(width());
    // One gap more than the cards of a page take up, so the last card of a page and the first of
    // the next are a normal gap apart.
    const int pageWidth = width() - 2 * FeedbackCard::overhang + cardGap;
    for (int i = 0; i < m_cards.size(); ++i) {
        // With two cards per page, card 5 is in slot 1 of page 2. At offset 1.5 that page begins
        // half a page to the right; cards outside the pager are clipped by it.
        const int page = i / m_perPage;
        const int slot = i % m_perPage;
        const qreal x = (page - m_offset) * pageWidth + slot * (cardWidth + cardGap);
        // A card's widget includes its margins, so the first one starts at 0 and its visible card
        // at the overhang.
        m_cards.at(i)->setGeometry(int(std::lround(x)), 0, cardWidth + 2 * FeedbackCard::overhang, height());
    }
}

void FeedbackPager::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragging = false;
    m_pressX = event->position().x();
    // The drag is measured from here, so the offset depends on the total distance moved and does
    // not gather rounding errors.
    m_pressOffset = m_offset;
}

void FeedbackPager::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return QWidget::mouseMoveEvent(event);
    const qreal dx = event->position().x() - m_pressX;
    if (!m_dragging && std::abs(dx) < dragThreshold)
        return;
    if (!m_dragging) {
        m_dragging = true;
        // The slide has to stop before the offset is set below, or its next frame would overwrite
        // the drag.
        m_slide->stop();
        emit dragStarted();
    }
    // Turns pixels into pages: with a page of 1000 px, pulling 300 px to the left from page 1
    // gives 1.3. The lower bound of 1 prevents a division by zero in a very narrow pager.
    const qreal pageWidth = std::max(1, width() - 2 * FeedbackCard::overhang + cardGap);
    // A little give past the first and last page, then it stops.
    setOffset(std::clamp(m_pressOffset - dx / pageWidth, -0.15, pageCount() - 1 + 0.15));
}

void FeedbackPager::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    if (!m_dragging)
        return;
    m_dragging = false;
    // From page 1, a pull to 1.2 still rounds to 1, but 0.2 is more than 0.12 and the page turns
    // to 2. A pull to 1.1 goes back to 1.
    const int start = int(std::lround(m_pressOffset));
    int target = int(std::lround(m_offset));
    // A short, deliberate pull is enough to turn the page.
    if (target == start && std::abs(m_offset - m_pressOffset) > 0.12)
        target = m_offset > m_pressOffset ? start + 1 : start - 1;
    // Slides even when the page stays the same. That brings the cards back in line, and the
    // settled signal at the end restarts the auto-play that the drag stopped.
    slideTo(std::clamp(target, 0, std::max(0, pageCount() - 1)));
}

// ---------------------------------------------------------------------------

PageIndicators::PageIndicators(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageIndicators"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PageIndicators::setPages(int count, int current)
{
    if (count == m_count && current == m_current)
        return;
    m_count = count;
    m_current = current;
    updateGeometry();
    update();
}

QSize PageIndicators::sizeHint() const
{
    if (m_count <= 1)
        return QSize(0, 8);
    // One wide mark of 24 px plus 14 px for each further dot with its gap: four pages need 66 px.
    // With one page or none the width is 0, but the height keeps the row from collapsing.
    return QSize(24 + (m_count - 1) * (8 + 6), 8);
}

void PageIndicators::paintEvent(QPaintEvent *)
{
    if (m_count <= 1)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The total is the same whichever page is current, so the row of dots does not shift when the
    // page changes.
    qreal x = (width() - sizeHint().width()) / 2.0;
    for (int i = 0; i < m_count; ++i) {
        const qreal w = i == m_current ? 24 : 8;
        p.setBrush(i == m_current ? QColor(AppColors::brandRed) : QColor(0xF2, 0xC4, 0xC6));
        p.drawRoundedRect(QRectF(x, 0, w, 8), 4, 4);
        x += w + 6;
    }
}

// ---------------------------------------------------------------------------

FeedbackSection::FeedbackSection(QWidget *parent) : MarketingSection(parent)
{
    setObjectName(QStringLiteral("feedbackSection"));
    setBackgroundColor(Qt::white);
    setVerticalPaddings(36, 48, 64);
    QVBoxLayout *column = bodyColumn();
    m_heading = new SectionHeading(QStringLiteral("What Our App User Says"), QString(), {}, body());
    column->addWidget(m_heading);
    column->addSpacing(28);
    // Both rows stay empty here; applyStep fills them according to the width step.
    m_row = new QHBoxLayout;
    m_row->setSpacing(0);
    column->addLayout(m_row);
    column->addSpacing(16);
    m_controls = new QHBoxLayout;
    m_controls->setSpacing(0);
    column->addLayout(m_controls);

    m_pager = new FeedbackPager(MarketingContent::testimonials(), body());
    m_back = new CircleArrow(CircleArrow::Direction::back, body());
    m_forward = new CircleArrow(CircleArrow::Direction::forward, body());
    m_indicators = new PageIndicators(body());
    // m_current changes only when a slide has settled, so a second click during the slide aims at
    // the same page again and does not skip one.
    connect(m_back, &QAbstractButton::clicked, this, [this] { goToPage(m_current - 1, m_pageCount); });
    connect(m_forward, &QAbstractButton::clicked, this, [this] { goToPage(m_current + 1, m_pageCount); });
    connect(m_pager, &FeedbackPager::settled, this, &FeedbackSection::onSettled);
    // The timer must not turn the page under the user's finger. It starts again through onSettled
    // after the release.
    connect(m_pager, &FeedbackPager::dragStarted, this, [this] { m_autoPlay.stop(); });

    m_autoPlay.setInterval(autoPlayMs);
    connect(&m_autoPlay, &QTimer::timeout, this, &FeedbackSection::autoAdvance);
    m_watcher = new OnScreenWatcher(m_pager);
    connect(m_watcher, &OnScreenWatcher::onScreenChanged, this, [this](bool onScreen) {
        if (onScreen)
            startAutoPlay();
        else
            m_autoPlay.stop();
    });
}

int FeedbackSection::cardsPerPage() const
{
    return m_pager->cardsPerPage();
}

void FeedbackSection::applyStep(LayoutStep step)
{
    m_heading->setStep(step);
    const bool side = step != LayoutStep::narrow;
    // The count check lets the first call through even if m_sideArrows already has the right
    // value, since the rows are still empty then.
    if (side == m_sideArrows && m_row->count() > 0)
        return;
    m_sideArrows = side;
    for (QBoxLayout *layout : {m_row, m_controls}) {
        // takeAt hands over the layout item, which has to be deleted here. The widget inside is
        // not deleted with it; it stays a child of the body and is added again below.
        while (QLayoutItem *item = layout->takeAt(0))
            delete item;
    }
    if (side) {
        m_row->addWidget(m_back, 0, Qt::AlignVCenter);
        m_row->addWidget(m_pager, 1);
        m_row->addWidget(m_forward, 0, Qt::AlignVCenter);
        m_controls->addStretch(1);
        m_controls->addWidget(m_indicators, 0, Qt::AlignVCenter);
        m_controls->addStretch(1);
    } else {
        m_row->addWidget(m_pager, 1);
        m_controls->addWidget(m_back, 0, Qt::AlignVCenter);
        m_controls->addStretch(1);
        m_controls->addWidget(m_indicators, 0, Qt::AlignVCenter);
        m_controls->addStretch(1);
        m_controls->addWidget(m_forward, 0, Qt::AlignVCenter);
    }
}

void FeedbackSection::applyWidth(int width)
{
    const int perPage = FeedbackPaging::cardsPerPage(width);
    const int count = FeedbackPaging::pageCount(int(m_pager->cards().size()), perPage);
    // Both numbers are compared, because a different number of cards per page can give the same
    // number of pages.
    if (count == m_pageCount && perPage == m_pager->cardsPerPage())
        return;
    // A new paging keeps the current page where it can and restarts the auto-play.
    m_current = FeedbackPaging::keepPage(m_current, count);
    m_pageCount = count;
    m_pager->setPaging(perPage, m_current);
    refreshControls();
    // Put off until control returns to the event loop, so the on-screen check sees the finished
    // layout. The call is dropped if the section is destroyed before that.
    QTimer::singleShot(0, this, &FeedbackSection::startAutoPlay);
}

// Only starts the slide; m_current is left to onSettled. Without pages it returns at once, as the
// clamp needs an upper bound of at least 0. A target beyond either end becomes the nearest page,
// and nothing moves if that is the current one.
void FeedbackSection::goToPage(int target, int pageCount, bool restart)
{
    if (pageCount <= 0)
        return;
    target = std::clamp(target, 0, pageCount - 1);
    if (target == m_current)
        return;
    m_pager->slideTo(target);
    if (restart)
        restartAutoPlay();
}

void FeedbackSection::onSettled(int page)
{
    if (page != m_current) {
        m_current = page;
        refreshControls();
    }
    // Also needed when the page is unchanged, because a drag that springs back has stopped the
    // timer. The pause is thus counted from the moment the page comes to rest.
    restartAutoPlay();
}

void FeedbackSection::startAutoPlay()
{
    m_autoPlay.stop();
    // Callers need not check anything themselves: with a single page, out of sight or during a
    // drag, the timer simply stays off.
    if (m_pageCount > 1 && m_watcher->isOnScreen() && !m_pager->isDragging())
        m_autoPlay.start();
}

void FeedbackSection::restartAutoPlay()
{
    m_autoPlay.stop();
    startAutoPlay();
}

void FeedbackSection::autoAdvance()
{
    // Passes false because the timer is left running here, and onSettled restarts it when the
    // slide ends.
    goToPage(FeedbackPaging::nextAutoPage(m_current, m_pageCount), m_pageCount, false);
}

void FeedbackSection::refreshControls()
{
    // On the first page the back arrow is off, on the last the forward arrow; with a single page
    // both are.
    m_back->setEnabled(m_current > 0);
    m_forward->setEnabled(m_current < m_pageCount - 1);
    m_indicators->setPages(m_pageCount, m_current);
}
