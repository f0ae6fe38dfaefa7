#include "pages/global_section/article_card.h"

#include "components/soft_shadow.h"
#include "core/app_colors.h"
#include "pages/global_section/text_block.h"
#include "router/app_router.h"
#include "util/keyboard_activation.h"
#include "util/ui_style.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int inset = 12;   // tile inside the card
constexpr int padding = 18; // texts inside the card
constexpr int badgeGap = 14;
constexpr int titleGap = 10;
constexpr int descriptionGap = 8;
} // namespace

// Has to measure with the same font that paint() draws with; a tag 40 px wide gives a box of 60
// px.
int TagBadge::widthFor(const QString &tag)
{
    return QFontMetrics(UiStyle::font(12, 500)).horizontalAdvance(tag) + 2 * 10;
}

void TagBadge::paint(QPainter &painter, QPointF topLeft, const QString &tag)
{
    // Saved and restored so that the caller's pen, brush, font and render hints survive the badge.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(topLeft, QSizeF(widthFor(tag), height));
    painter.setPen(QPen(QColor(AppColors::brandRed), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setFont(UiStyle::font(12, 500));
    painter.drawText(box, Qt::AlignCenter, tag);
    painter.restore();
}

ArticleCard::ArticleCard(ArticleCardInfo info, ArticleCardMetrics metrics, QWidget *parent)
    : QWidget(parent), m_info(std::move(info))
{
    setObjectName(QStringLiteral("articleCard"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_title = std::make_unique<TextBlock>(m_info.title, TextStyle{});
    m_description = std::make_unique<TextBlock>(m_info.description, TextStyle{});
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    trackFocusReason(this);
    setAccessibleName(QString(m_info.title).replace(u'\n', u' '));
    setAccessibleDescription(m_info.description);
    setMetrics(metrics);
}

QString ArticleCard::targetRoute() const
{
    if (!m_info.route.isEmpty() && AppRouter::routeForName(m_info.route))
        return m_info.route;
    return QStringLiteral("explore-all-tools");
}

void ArticleCard::open() const
{
    appRouter().goNamed(targetRoute());
}

void ArticleCard::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressPosition = event->globalPosition().toPoint();
    event->accept();
}

void ArticleCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that moved (a drag of the carousel, say) or ends outside the card opens nothing.
    const bool still =
        (event->globalPosition().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance();
    const bool tap =
        m_pressed && still && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap)
        open();
}

void ArticleCard::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        && !event->isAutoRepeat()) {
        event->accept();
        open();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Defined here because unique_ptr needs the complete TextBlock to delete it, and the header only
// declares the class.
ArticleCard::~ArticleCard() = default;

void ArticleCard::setMetrics(const ArticleCardMetrics &metrics)
{
    m_metrics = metrics;
    m_title->setStyle(TextStyle{metrics.titleSize, 700, QColor(AppColors::darkText), 1.3, Qt::AlignLeft});
    m_description->setStyle(TextStyle{metrics.descriptionSize, 400, QColor(AppColors::greyText), 1.55, Qt::AlignLeft});
    // New sizes can change the height, so the layout must ask again; update() covers the case
    // where the geometry stays the same.
    updateGeometry();
    update();
}

int ArticleCard::cardHeightFor(int cardWidth) const
{
    // The floor of 40 px keeps the wrapping width positive on very narrow cards. paintEvent() uses
    // the same floor, so the lines break as measured.
    const int text = std::max(40, cardWidth - 2 * padding);
    return inset + m_metrics.tileHeight + badgeGap + TagBadge::height + titleGap + m_title->heightForWidth(text)
           + descriptionGap + m_description->heightForWidth(text) + padding;
}

int ArticleCard::heightForWidth(int width) const
{
    // A widget 374 px wide holds a card of 342 px, whose texts wrap at 306 px; 32 px are then
    // added to the card's height.
    return cardHeightFor(width - 2 * overhang) + 2 * overhang;
}

QSize ArticleCard::sizeHint() const
{
    return QSize(374, heightForWidth(374));
}

void ArticleCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const qreal dpr = devicePixelRatioF();
    const QRectF card = QRectF(rect()).adjusted(overhang, overhang, -overhang, -overhang);
    paintRaisedCard(p, card, RaisedCardStyle{radius}, dpr);

    const QRectF tile(card.left() + inset, card.top() + inset, card.width() - 2 * inset, m_metrics.tileHeight);
    QPainterPath tileShape;
    tileShape.addRoundedRect(tile, 10, 10);
    p.fillPath(tileShape, QColor::fromRgba(m_info.backgroundColor));
    const int symbol = m_metrics.symbolSize;
    p.drawPixmap(QPointF(tile.center().x() - symbol / 2.0, tile.center().y() - symbol / 2.0),
                 UiStyle::symbolPixmap(m_info.icon, symbol, QColor::fromRgba(m_info.iconColor), dpr));

    const qreal left = card.left() + padding;
    const int text = std::max(40, int(card.width()) - 2 * padding);
    qreal y = tile.bottom() + badgeGap;
    TagBadge::paint(p, QPointF(left, y), m_info.tag);
    y += TagBadge::height + titleGap;
    const int titleHeight = m_title->heightForWidth(text);
    m_title->paint(p, QRectF(left, y, text, titleHeight));
    y += titleHeight + descriptionGap;
    m_description->paint(p, QRectF(left, y, text, m_description->heightForWidth(text)));
    if (showsFocusRing(this))
        UiStyle::paintFocusRing(p, card, radius);
}
