/*
 * Lays out a page as a fixed top bar above one vertically scrolling column, with two widgets
 * floating over them: a shadow strip under the bar and a button that returns to the top. The
 * floating widgets are outside the layout, so each resize places them again. Scroll bar changes
 * run through onScroll, which tells the button when to appear; a click on it animates the bar's
 * value back to 0. A block can also be held at the top of the view: the event filter re-applies
 * its position as the column resizes, and drops the hold on wheel, press or scroll bar drag.
 */
#include "components/sticky_topbar_scroll_view.h"

#include "components/footer.h"
#include "core/app_colors.h"
#include "util/keyboard_activation.h"
#include "util/topbar.h"
#include "util/ui_style.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The top bar's raised edge, drawn over the top of the scrolling content.
class TopbarShadow : public QWidget
{
public:
    explicit TopbarShadow(QWidget *parent) : QWidget(parent)
    {
        // The strip lies over the page's content, so presses have to fall through to what is under
        // it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(8);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0, 0, 0, 40));
        // Most of the fade happens early: over the 8 px height, alpha drops from 40 to 14 within
        // the first 2.8 px, then runs out slowly to 0.
        g.setColorAt(0.35, QColor(0, 0, 0, 14));
        g.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(rect(), g);
    }
};

} // namespace

ScrollToTopButton::ScrollToTopButton(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("scrollToTopButton"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Back to top"));
    setAccessibleName(QStringLiteral("Back to top"));
    // Reachable by Tab only while shown (see setShown).
    setFocusPolicy(Qt::NoFocus);
    activateOnEnter(this);
    setFixedSize(sizeHint());
    // Drives the reveal property by name, so each tick goes through setReveal, which both moves
    // and repaints the button.
    m_animation = new QPropertyAnimation(this, "reveal", this);
    m_animation->setDuration(200);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setReveal(0.0);
}

void ScrollToTopButton::setReveal(qreal reveal)
{
    m_reveal = reveal;
    place();
    update();
}

void ScrollToTopButton::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    // Hidden, it lets presses through to the page below and the keyboard
    // passes it by.
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    setFocusPolicy(shown ? Qt::TabFocus : Qt::NoFocus);
    if (!shown && hasFocus())
        clearFocus();
    m_animation->stop();
    // Starting from the current reveal rather than from 0 or 1 keeps the button from jumping when
    // the direction changes halfway through a fade.
    m_animation->setStartValue(m_reveal);
    m_animation->setEndValue(shown ? 1.0 : 0.0);
    m_animation->start();
}

void ScrollToTopButton::setRestPosition(QPoint topLeft)
{
    m_rest = topLeft;
    place();
}

void ScrollToTopButton::place()
{
    // The shift shrinks as reveal grows: with a diameter of 48 it is 19 px down at reveal 0, 10 px
    // at 0.5 and none at 1.
    move(m_rest + QPoint(0, qRound((1.0 - m_reveal) * 0.4 * diameter)));
}

void ScrollToTopButton::paintEvent(QPaintEvent *)
{
    if (m_reveal <= 0.0)
        return;
    // The button floats over the page, so it is repainted whenever anything under
    // it changes (every frame of an animation there); it is drawn once and kept.
    const qreal dpr = devicePixelRatioF();
    // Pressed and normal faces are kept apart, and each is redrawn when the device pixel ratio
    // changes, as after a move to another screen. Opacity is applied when the picture is drawn, so
    // fading never needs a new one.
    QPixmap &face = isDown() ? m_pressedFace : m_face;
    if (face.isNull() || !qFuzzyCompare(face.devicePixelRatio(), dpr)) {
        face = QPixmap(size() * dpr);
        face.setDevicePixelRatio(dpr);
        face.fill(Qt::transparent);
        QPainter painter(&face);
        paintFace(painter);
    }
    QPainter p(this);
    p.setOpacity(m_reveal);
    p.drawPixmap(0, 0, face);
}

void ScrollToTopButton::paintFace(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(shadow, shadow, diameter, diameter);
    p.setPen(Qt::NoPen);
    // Six faint ellipses stacked from largest to smallest build the soft shadow, darkest where
    // they all overlap. Each is grown by i - 1 on every side and moved 2 px down: i = 6 gives 5 px
    // of growth, i = 1 none.
    for (int i = shadow; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 8));
        p.drawEllipse(circle.adjusted(-i + 1, -i + 3, i - 1, i + 1));
    }
    QColor red(AppColors::brandRed);
    if (isDown())
        red = red.darker(110);
    p.setBrush(red);
    p.drawEllipse(circle);
    if (showsFocusRing(this)) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 1.5));
        p.drawEllipse(circle.adjusted(3, 3, -3, -3));
        p.setPen(QPen(red.darker(140), 2));
        p.drawEllipse(circle.adjusted(-2, -2, 2, 2));
    }
    p.drawPixmap(QPointF(circle.center().x() - 13, circle.center().y() - 13),
                 UiStyle::symbolPixmap(QStringLiteral("arrow_upward"), 26, Qt::white, devicePixelRatioF()));
}

// ---------------------------------------------------------------------------

StickyTopbarScrollView::StickyTopbarScrollView(QStringList navItems, QList<ToolCategory> converterGroups,
                                               QList<ToolEntry> editSignItems, int activeIndex,
                                               QList<QWidget *> children, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stickyTopbarScrollView"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_topbar = new Topbar(std::move(navItems), std::move(converterGroups), std::move(editSignItems), activeIndex, this);
    layout->addWidget(m_topbar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageScrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the column follow the viewport's width and fill its height on a short page; without
    // that the stretch added below would have no free space to take.
    m_scroll->setWidgetResizable(true);
    m_scroll->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: #F4F4F4; width: 10px; margin: 0; }"
        "QScrollBar::handle:vertical { background: #C9C9C9; border-radius: 4px; min-height: 40px; margin: 2px; }"
        "QScrollBar::handle:vertical:hover { background: #ABABAB; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("pageContent"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // On a page shorter than the window the free space goes above the last
    // block (the footer), which so stays at the bottom.
    for (int i = 0; i < children.size(); ++i) {
        if (i == children.size() - 1)
            column->addStretch(1);
        column->addWidget(children.at(i));
    }
    m_scroll->setWidget(m_content);
    m_content->installEventFilter(this);
    layout->addWidget(m_scroll, 1);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &StickyTopbarScrollView::onScroll);

    m_shadow = new TopbarShadow(this);
    m_toTop = new ScrollToTopButton(this);
    connect(m_toTop, &QAbstractButton::clicked, this, &StickyTopbarScrollView::scrollToTop);
    // Gives both overlays a first position; m_shadow and m_toTop must exist by then.
    placeOverlays();
}

StickyTopbarScrollView *StickyTopbarScrollView::forPage(int activeIndex, QList<QWidget *> children, QWidget *parent)
{
    // Without a parent, the caller owns the returned view. The blocks become children of the
    // view's column.
    return new StickyTopbarScrollView(Topbar::defaultNavItems(), Content::converterCategories(),
                                      Content::editSignTools(), activeIndex, std::move(children), parent);
}

StickyTopbarScrollView *StickyTopbarScrollView::withFooter(int activeIndex, QList<QWidget *> blocks, QWidget *parent)
{
    // Appended last because the constructor puts the stretch before the final block, which is what
    // keeps the footer at the bottom.
    blocks.append(new Footer);
    return forPage(activeIndex, std::move(blocks), parent);
}

void StickyTopbarScrollView::onScroll()
{
    // The comparison is strict: at 200 px the button is still hidden, at 201 px it shows.
    const bool visible = m_scroll->verticalScrollBar()->value() > scrollThreshold;
    if (visible != m_showScrollToTop) {
        m_showScrollToTop = visible;
        m_toTop->setShown(visible);
    }
}

void StickyTopbarScrollView::scrollToTop()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // A second call during a running scroll must end the first animation, or both would write the
    // bar's value. The pointer clears itself once the stopped animation is deleted.
    if (m_scrollAnimation)
        m_scrollAnimation->stop();
    auto *animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(scrollToTopMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(bar->value());
    animation->setEndValue(0);
    m_scrollAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void StickyTopbarScrollView::placeOverlays()
{
    m_shadow->setGeometry(0, Topbar::barHeight, width(), m_shadow->height());
    m_shadow->raise();
    const int size = m_toTop->width();
    // The button's widget includes a 6 px shadow margin, which is taken off here so that the
    // visible circle sits 24 px from the edges. In a 1000 px wide view the widget starts at 922
    // and the circle spans 928 to 976.
    const int inset = 24 - ScrollToTopButton::shadow;
    m_toTop->setRestPosition(QPoint(width() - inset - size, height() - inset - size));
    m_toTop->raise();
}

bool StickyTopbarScrollView::eventFilter(QObject *watched, QEvent *event)
{
    // Blocks that switch layouts with their width change their height after
    // the scroll area sized the column; let it measure the column again.
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        QCoreApplication::postEvent(m_scroll, new QEvent(QEvent::LayoutRequest));
    // The filter sees these events before the column's own layout reacts to them, so block
    // positions are still old; the zero timer waits until they have been updated.
    if (m_anchor && watched == m_content && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, &StickyTopbarScrollView::applyAnchor);
    // The user's own scrolling ends the hold.
    if (m_anchor && watched == m_scroll->viewport()
        && (event->type() == QEvent::Wheel || event->type() == QEvent::MouseButtonPress))
        m_anchor = nullptr;
    return QWidget::eventFilter(watched, event);
}

void StickyTopbarScrollView::anchorTo(QWidget *block)
{
    // A null block just ends the current hold. Otherwise the block must be inside the column,
    // since applyAnchor maps its position to it.
    m_anchor = block;
    if (!block)
        return;
    m_scroll->viewport()->installEventFilter(this);
    // The scroll bar gets its own mouse events, which the viewport filter doesn't see, so dragging
    // its handle needs this separate signal. The unique connection keeps repeated calls from
    // adding duplicates.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::sliderPressed, this, &StickyTopbarScrollView::releaseAnchor,
            Qt::UniqueConnection);
    QTimer::singleShot(0, this, &StickyTopbarScrollView::applyAnchor);
}

void StickyTopbarScrollView::releaseAnchor()
{
    m_anchor = nullptr;
}

void StickyTopbarScrollView::applyAnchor()
{
    // The hold may have ended, or the block been deleted, between the timer's start and this call.
    if (!m_anchor)
        return;
    // The block's y within the column is the scroll value that brings it to the top. The bar
    // limits it to its range: a block at 900 with a maximum of 700 scrolls to 700 and shows lower
    // down.
    m_scroll->verticalScrollBar()->setValue(m_anchor->mapTo(m_content, QPoint(0, 0)).y());
}

void StickyTopbarScrollView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}
