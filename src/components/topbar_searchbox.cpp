/*
 * Swaps a small button for a text field that floats over its own slot and lists matching entries
 * under it. expand() shows the field and starts the fade; each text change goes to onChanged(),
 * which runs the search and rebuilds or hides the results panel, while keys reach handleKeyEvent()
 * through an event filter. Closing takes two stages: collapse() drops both overlays at once and
 * plays the animation backwards, and onFadeFinished() then resets the state and brings the button
 * back. Between those stages m_isExpanded and m_collapsing are both true, so calls to expand() or
 * collapse() do nothing.
 */
#include "components/topbar_searchbox.h"

#include "core/app_colors.h"
#include "router/app_router.h"
#include "util/anchored_overlay.h"
#include "util/card_frame.h"
#include "util/keyboard_activation.h"
#include "util/tap_region_group.h"
#include "util/ui_style.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int panelShadow = 12;
// This height and the next are both set on the widgets and summed up in buildResultsList(), so a
// heading or tile of another height would make the panel too tall or too short.
constexpr int headingHeight = 30;
constexpr int tileHeight = 40;
// Thin, arrowless scroll bar for the floating results list.
const char *const thinScrollBar =
    "QScrollBar:vertical { background: transparent; width: 6px; margin: 4px 0; }"
    "QScrollBar::handle:vertical { background: #D5D5D5; border-radius: 3px; min-height: 24px; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }";
const QColor nearBlack(0x1B, 0x1B, 0x1B);
const QColor grey(0x8A, 0x8A, 0x8A);

// The collapsed box: search icon and bold "Search" in brand red on pale pink
// with a red outline; solid red with white text while hovered.
class SearchCollapsedButton : public QAbstractButton
{
public:
    explicit SearchCollapsedButton(QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("searchButton"));
        setText(QStringLiteral("Search"));
        setFont(UiStyle::font(14, 700));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(QStringLiteral("Search tools and pages"));
        activateOnEnter(this);
    }

    QSize sizeHint() const override { return QSize(TopbarSearchbox::slotWidth, TopbarSearchbox::slotHeight); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor red(AppColors::brandRed);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        const bool hovered = underMouse();
        p.fillPath(path, hovered ? red : QColor(AppColors::palePinkLight));
        if (!hovered) {
            p.setPen(QPen(red, 1));
            p.drawPath(path);
        }
        const QColor fg = hovered ? QColor(Qt::white) : red;
        const int icon = 18;
        const QFontMetrics fm(font());
        // Icon, gap and text are centred as one block: with a text 50 px wide the block is 18 + 6
        // + 50 = 74, so in a 100 px slot it starts at 13 and the text at 37.
        const int total = icon + 6 + fm.horizontalAdvance(text());
        const int x = (width() - total) / 2;
        p.drawPixmap(QPointF(x, (height() - icon) / 2.0),
                     UiStyle::symbolPixmap(QStringLiteral("search"), icon, fg, devicePixelRatioF()));
        p.setFont(font());
        p.setPen(fg);
        p.drawText(QRect(x + icon + 6, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        if (showsFocusRing(this)) // a white inner line keeps the ring visible on the red hover fill
            UiStyle::paintFocusRing(p, QRectF(rect()).adjusted(hovered ? 2 : 0, hovered ? 2 : 0, 0, 0), 8);
    }
};

// The field's frame: white, brand red outline, thicker while the field has focus.
class SearchFieldFrame : public QWidget
{
public:
    explicit SearchFieldFrame(QWidget *parent = nullptr) : QWidget(parent) {}
    // Set by buildFieldOverlay() once the line edit exists. The pointer clears itself when the
    // line edit is destroyed, and a null field is painted as unfocused.
    QPointer<QLineEdit> field;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool focused = field && field->hasFocus();
        const qreal w = focused ? 2.0 : 1.0;
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), 10, 10);
        p.fillPath(path, Qt::white);
        p.setPen(QPen(QColor(AppColors::brandRed), w));
        p.drawPath(path);
    }
};

QLabel *groupHeading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = UiStyle::font(11, 700);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: #8A8A8A; padding: 8px 12px 0px 12px;"));
    label->setFixedHeight(headingHeight);
    return label;
}

} // namespace

// ---------------------------------------------------------------------------

SearchResultTile::SearchResultTile(SearchItem item, bool highlighted, QWidget *parent)
    : QAbstractButton(parent), m_item(std::move(item)), m_highlighted(highlighted)
{
    setText(m_item.title);
    setFont(UiStyle::font(13, 600));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus); // the field keeps focus while the panel is used
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(tileHeight);
}

void SearchResultTile::setHighlighted(bool highlighted)
{
    if (m_highlighted != highlighted) {
        m_highlighted = highlighted;
        update();
    }
}

QSize SearchResultTile::sizeHint() const
{
    return QSize(280, 40);
}

// An asset is used when the item names one and it loads; otherwise a symbol is chosen by category.
// The colour reaches only the symbol, so an asset icon looks the same when highlighted.
QPixmap SearchResultTile::buildLeadingIcon(QColor symbolColor) const
{
    const qreal dpr = devicePixelRatioF();
    if (m_item.iconAsset) {
        QPixmap pm = UiStyle::assetPixmap(*m_item.iconAsset, QSize(22, 22), dpr);
        if (!pm.isNull())
            return pm;
    }
    const QString symbol =
        m_item.category == QLatin1String("Pages") ? QStringLiteral("web") : QStringLiteral("article");
    return UiStyle::symbolPixmap(symbol, 22, symbolColor, dpr);
}

void SearchResultTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(AppColors::brandRed);
    if (m_highlighted || underMouse()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), 8, 8);
        p.fillPath(path, m_highlighted ? QColor(AppColors::palePinkLight) : QColor(0xFA, 0xFA, 0xFA));
    }
    const QColor symbolColor = m_highlighted ? red : grey;
    const QPixmap icon = buildLeadingIcon(symbolColor);
    // Sizes are in logical pixels: a 44 px pixmap with a device pixel ratio of 2 counts as 22.
    // Narrower icons are centred in a 22 px column starting at 14, so an 18 px one is drawn at 16
    // and titles still line up at 48.
    const QSizeF iconSize = icon.deviceIndependentSize();
    p.drawPixmap(QPointF(14 + (22 - iconSize.width()) / 2, (height() - iconSize.height()) / 2), icon);
    p.setFont(font());
    p.setPen(m_highlighted ? red : nearBlack);
    p.drawText(QRect(48, 0, width() - 48 - 36, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    p.drawPixmap(QPointF(width() - 32, (height() - 18) / 2.0),
                 UiStyle::symbolPixmap(QStringLiteral("chevron_right"), 18, symbolColor, devicePixelRatioF()));
}

// ---------------------------------------------------------------------------

TopbarSearchbox::TopbarSearchbox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("topbarSearchbox"));
    setFixedSize(slotWidth, slotHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new SearchCollapsedButton(this);
    layout->addWidget(m_button);
    connect(m_button, &QAbstractButton::clicked, this, &TopbarSearchbox::expand);

    // Runs linearly from 0 to 1; applyOpacity() shapes the curve. The same animation also times
    // the closing, and finished is emitted in both directions, so onFadeFinished() has to tell
    // them apart.
    m_animController = new QVariantAnimation(this);
    m_animController->setDuration(fadeMs);
    m_animController->setStartValue(0.0);
    m_animController->setEndValue(1.0);
    connect(m_animController, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { applyOpacity(v.toReal()); });
    connect(m_animController, &QAbstractAnimation::finished, this, &TopbarSearchbox::onFadeFinished);

    m_panelTapGroup = new TapRegionGroup(QStringLiteral("search-results"), this);
    m_panelTapGroup->setOnTapOutside([this] { collapse(); });
}

TopbarSearchbox::~TopbarSearchbox()
{
    // The field dies with its overlay below, and sends events while it does:
    // this filter must not see them once the box is half gone.
    if (m_field)
        m_field->removeEventFilter(this);
    m_panelTapGroup->setActive(false);
    delete m_dropdownOverlay;
    delete m_fieldOverlay;
}

// Null while the box is closed, and already from the first step of collapse() on, because
// removeOverlays() clears the pointer before the widget is destroyed. Callers have to check.
QWidget *TopbarSearchbox::fieldOverlay() const
{
    return m_fieldOverlay ? m_fieldOverlay->content() : nullptr;
}

QWidget *TopbarSearchbox::resultsPanel() const
{
    return m_dropdownOverlay ? m_dropdownOverlay->content() : nullptr;
}

// Empty when the panel is closed or only says that nothing was found. The position in this list
// isn't the rank: with results in categories A, B, A the tiles carry the ranks 0, 2, 1.
QList<SearchResultTile *> TopbarSearchbox::tiles() const
{
    QList<SearchResultTile *> list;
    if (QWidget *panel = resultsPanel())
        list = panel->findChildren<SearchResultTile *>(); // creation order is display order
    return list;
}

void TopbarSearchbox::setExpandedWidth(int width)
{
    const int clamped = std::clamp(width, int(slotWidth), int(fieldWidth));
    if (clamped == m_expandedWidth)
        return;
    m_expandedWidth = clamped;
    // The stored value is enough when closed, since expand() reads it. While closing, the field
    // overlay is already gone and onFadeFinished() is about to shrink the slot, so widening it
    // here would work against that.
    if (!m_isExpanded || m_collapsing)
        return;
    setFixedWidth(m_expandedWidth);
    if (QWidget *field = fieldOverlay()) {
        field->setFixedWidth(m_expandedWidth);
        m_fieldOverlay->reposition();
    }
}

// m_isExpanded stays true until the closing run has ended, so a call during that run is ignored
// and does not reopen the box.
void TopbarSearchbox::expand()
{
    if (m_isExpanded)
        return;
    m_isExpanded = true;
    m_button->hide();
    setFixedWidth(m_expandedWidth); // the slot widens under the field, moving the menus aside
    showFieldOverlay();
    m_animController->setDirection(QAbstractAnimation::Forward);
    if (m_animController->state() != QAbstractAnimation::Running)
        m_animController->start();
    emit expandedChanged(true);
    // The box can be closed or hidden again within the delay, so everything is checked anew.
    // Passing this as context drops the timer if the box is destroyed first.
    QTimer::singleShot(focusDelayMs, this, [this] {
        if (m_isExpanded && m_field && isVisible())
            m_field->setFocus(Qt::OtherFocusReason);
    });
}

// A tap outside, Escape, the close button, a chosen result and lost focus all lead here, and one
// closing can trigger several of them; the guard lets only the first through.
void TopbarSearchbox::collapse()
{
    if (!m_isExpanded || m_collapsing)
        return;
    m_collapsing = true;
    removeOverlays();
    // Reversing a running fade-in continues from where it stands, so closing 100 ms after opening
    // takes about 100 ms. A stopped animation started backwards begins at its end and takes the
    // full 250 ms.
    m_animController->setDirection(QAbstractAnimation::Backward);
    if (m_animController->state() != QAbstractAnimation::Running)
        m_animController->start();
}

void TopbarSearchbox::onFadeFinished()
{
    if (m_animController->direction() != QAbstractAnimation::Backward || !m_collapsing)
        return;
    m_collapsing = false;
    m_isExpanded = false;
    m_results.clear();
    m_highlightedIndex = -1;
    m_showNoResults = false;
    setFixedWidth(slotWidth);
    m_button->show();
    emit expandedChanged(false);
}

void TopbarSearchbox::applyOpacity(qreal t)
{
    // The closing run goes on after the field was destroyed; the effect pointer is then null and
    // there is nothing left to fade.
    if (!m_fieldOpacity)
        return;
    // Nothing for the first 30 % of the run, then an ease-in to full opacity.
    const qreal local = t <= 0.3 ? 0.0 : (t - 0.3) / 0.7;
    // At t = 0.65 local is 0.35 / 0.7 = 0.5 and the cubic curve gives 0.125, so the field stays
    // faint until late in the run.
    const qreal opacity = QEasingCurve(QEasingCurve::InCubic).valueForProgress(local);
    m_fieldOpacity->setOpacity(opacity);
    // At full opacity the effect is switched off, which lets the field paint directly instead of
    // through an offscreen pixmap for as long as it is open.
    m_fieldOpacity->setEnabled(opacity < 1.0);
}

void TopbarSearchbox::removeOverlays()
{
    m_panelTapGroup->setActive(false);
    // Collapsing is often triggered from inside the field's own handlers, so
    // the overlays are hidden now and destroyed once those handlers returned.
    for (AnchoredOverlay **overlay : {&m_dropdownOverlay, &m_fieldOverlay}) {
        // The loop holds the addresses of the members so that it can null them. From here on
        // fieldOverlay() and resultsPanel() return null, although the widgets exist until the
        // event loop deletes them.
        if (*overlay) {
            (*overlay)->hide();
            (*overlay)->deleteLater();
            *overlay = nullptr;
        }
    }
}

void TopbarSearchbox::showFieldOverlay()
{
    QWidget *content = buildFieldOverlay();
    m_fieldOverlay = new AnchoredOverlay(
        this, content,
        [](const QRect &slot, const QSize &size) {
            // QRect::right() is the last pixel inside, hence the + 1. The right edges meet: a slot
            // from x = 100 to 419 and a 320 px field give x = 100. Vertically, a slot with top 10
            // and height 42 has its centre at 30, so the field lands at 30 + 1 - 21 = 10.
            return QPoint(slot.right() + 1 - size.width(), slot.center().y() + 1 - size.height() / 2);
        },
        this);
    m_fieldOverlay->show();
}

QWidget *TopbarSearchbox::buildFieldOverlay()
{
    auto *frame = new SearchFieldFrame;
    frame->setObjectName(QStringLiteral("searchFieldOverlay"));
    frame->setFixedSize(m_expandedWidth, slotHeight);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 0, 6, 0);
    row->setSpacing(8);
    auto *icon = new QLabel(frame);
    icon->setPixmap(
        UiStyle::symbolPixmap(QStringLiteral("search"), 20, QColor(AppColors::brandRed), devicePixelRatioF()));
    row->addWidget(icon);
    m_field = new QLineEdit(frame);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setPlaceholderText(QStringLiteral("Search tools, pages..."));
    m_field->setFrame(false);
    m_field->setFont(UiStyle::font(14));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #1B1B1B; border: none; }"));
    m_field->installEventFilter(this);
    frame->field = m_field;
    connect(m_field, &QLineEdit::textChanged, this, &TopbarSearchbox::onChanged);
    row->addWidget(m_field, 1);
    auto *close = new QToolButton(frame);
    close->setObjectName(QStringLiteral("searchCloseButton"));
    close->setCursor(Qt::PointingHandCursor);
    close->setFocusPolicy(Qt::NoFocus);
    close->setAutoRaise(true);
    close->setIcon(QIcon(UiStyle::symbolPixmap(QStringLiteral("close"), 18, grey, devicePixelRatioF())));
    close->setIconSize(QSize(18, 18));
    close->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 4px; border-radius: 14px; }"
                                        "QToolButton:hover { background: #FFF0F1; }"));
    connect(close, &QToolButton::clicked, this, &TopbarSearchbox::collapse);
    row->addWidget(close);

    m_fieldOpacity = new QGraphicsOpacityEffect(frame);
    // Starts invisible so that the field doesn't flash at full strength before the animation
    // delivers its first value. The frame owns the effect once it is set.
    m_fieldOpacity->setOpacity(0.0);
    frame->setGraphicsEffect(m_fieldOpacity);
    return frame;
}

void TopbarSearchbox::onChanged(const QString &text)
{
    m_results = SearchRegistry::search(text);
    // The old index would point into the new results, so the highlight is dropped; Enter then
    // opens nothing until an arrow key picks an entry again.
    m_highlightedIndex = -1;
    m_showNoResults = text.size() >= SearchRegistry::minimumQueryLength && m_results.isEmpty();
    if (!m_results.isEmpty() || m_showNoResults)
        showDropdownOverlay();
    else
        hideDropdownOverlay();
    if (QWidget *field = fieldOverlay())
        field->update();
}

void TopbarSearchbox::showDropdownOverlay()
{
    hideDropdownOverlay();
    m_dropdownOverlay = new AnchoredOverlay(
        this, buildDropdownOverlay(),
        [](const QRect &slot, const QSize &size) {
            // The shadow margin is pushed out of the way: 12 px to the right, so that the white
            // part lines up with the slot's right edge, and 12 px up, so that it starts 6 px below
            // the slot.
            return QPoint(slot.right() + 1 + panelShadow - size.width(), slot.bottom() + 1 + 6 - panelShadow);
        },
        this);
    m_panelTapGroup->addMember(m_dropdownOverlay->content());
    m_panelTapGroup->setActive(true);
    m_dropdownOverlay->show();
}

void TopbarSearchbox::hideDropdownOverlay()
{
    m_panelTapGroup->setActive(false);
    if (m_dropdownOverlay) {
        m_dropdownOverlay->hide();
        m_dropdownOverlay->deleteLater();
        m_dropdownOverlay = nullptr;
    }
}

QWidget *TopbarSearchbox::buildDropdownOverlay()
{
    auto *card = new CardFrame({Qt::white, Qt::transparent, 12, panelShadow});
    card->setObjectName(QStringLiteral("searchResultsPanel"));
    card->setFixedWidth(fieldWidth + 2 * panelShadow);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(4, 8, 4, 8); // the card's own margins hold the shadow

    if (m_showNoResults) {
        auto *row = new QWidget(card);
        row->setObjectName(QStringLiteral("noSearchFound"));
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(14, 10, 14, 10);
        h->setSpacing(10);
        auto *icon = new QLabel(row);
        icon->setPixmap(UiStyle::symbolPixmap(QStringLiteral("search_off"), 22, grey, devicePixelRatioF()));
        h->addWidget(icon);
        auto *text = new QLabel(QStringLiteral("No results found"), row);
        text->setFont(UiStyle::font(14, 500));
        text->setStyleSheet(QStringLiteral("color: #6E6E6E;"));
        h->addWidget(text, 1);
        layout->addWidget(row);
        card->setFixedHeight(row->sizeHint().height() + 2 * panelShadow + 12);
        return card;
    }

    m_resultsScroll = new QScrollArea(card);
    m_resultsScroll->setFrameShape(QFrame::NoFrame);
    m_resultsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_resultsScroll->setWidgetResizable(true);
    m_resultsScroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }"));
    QWidget *list = buildResultsList();
    m_resultsScroll->setWidget(list);
    m_resultsScroll->verticalScrollBar()->setStyleSheet(QString::fromLatin1(thinScrollBar));
    layout->addWidget(m_resultsScroll);
    const int contentHeight = list->property("contentHeight").toInt();
    // Three results in two groups need 2 * 30 + 3 * 40 = 180, giving a card of 180 + 12 + 24 = 216
    // px. Twelve in three groups need 570, are capped at 380 and scroll inside a card of 404 px.
    card->setFixedHeight(std::min(panelMaxHeight, contentHeight + 12) + 2 * panelShadow);
    return card;
}

QWidget *TopbarSearchbox::buildResultsList()
{
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("searchResultsList"));
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Groups in the order their first entry ranks; entries keep their rank order.
    QStringList groups;
    for (const SearchItem &item : std::as_const(m_results)) {
        if (!groups.contains(item.category))
            groups.append(item.category);
    }
    for (const QString &group : std::as_const(groups)) {
        layout->addWidget(groupHeading(group, list));
        for (int i = 0; i < m_results.size(); ++i) {
            if (m_results.at(i).category != group)
                continue;
            auto *tile = new SearchResultTile(m_results.at(i), i == m_highlightedIndex, list);
            // The index into m_results, which handleKeyEvent() steps through. Grouping can put
            // ranks out of display order, so refreshHighlight() matches on this and not on the
            // position.
            tile->setProperty("rank", i);
            connect(tile, &QAbstractButton::clicked, this, [this, item = m_results.at(i)] { onItemSelected(item); });
            layout->addWidget(tile);
        }
    }
    layout->addStretch();
    // This sum holds only because spacing and margins are 0 and headings and tiles have fixed
    // heights; the card's height is taken from it without waiting for a layout pass.
    list->setProperty("contentHeight", int(groups.size() * headingHeight + m_results.size() * tileHeight));
    return list;
}

// Marks the tile in the existing panel instead of rebuilding it. An index of -1 matches no rank
// and clears the highlight.
void TopbarSearchbox::refreshHighlight()
{
    for (SearchResultTile *tile : tiles()) {
        const bool on = tile->property("rank").toInt() == m_highlightedIndex;
        tile->setHighlighted(on);
        if (on && m_resultsScroll)
            m_resultsScroll->ensureWidgetVisible(tile, 0, 8);
    }
}

bool TopbarSearchbox::handleKeyEvent(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false; // releases pass through untouched
    switch (event->key()) {
    case Qt::Key_Down:
        // The first Down goes from -1 to 0, and the last entry is a stop, not a wrap-around. With
        // no results the size is 0 and -1 < -1 fails; the key is still swallowed.
        if (m_highlightedIndex < m_results.size() - 1) {
            ++m_highlightedIndex;
            refreshHighlight();
        }
        return true;
    case Qt::Key_Up:
        if (m_highlightedIndex > 0) {
            --m_highlightedIndex;
            refreshHighlight();
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_highlightedIndex >= 0 && m_highlightedIndex < m_results.size()) {
            onItemSelected(m_results.at(m_highlightedIndex));
            return true;
        }
        return false;
    case Qt::Key_Escape:
        collapse();
        return true;
    default:
        return false;
    }
}

// From the keyboard, item refers into m_results. collapse() leaves that list untouched until the
// fade has ended, so routeName can still be read after it; clearing the list in collapse() would
// break this.
void TopbarSearchbox::onItemSelected(const SearchItem &item)
{
    collapse();
    appRouter().goNamed(item.routeName);
}

void TopbarSearchbox::onFocusChange(bool focused)
{
    if (focused || !m_isExpanded)
        return;
    // Focus may only be passing, so it is looked at again after 200 ms; if it is back in the field
    // by then, the box stays open.
    QTimer::singleShot(blurCollapseDelayMs, this, [this] {
        if (!(m_field && m_field->hasFocus()) && isVisible())
            collapse();
    });
}

bool TopbarSearchbox::eventFilter(QObject *watched, QEvent *event)
{
    // A field being destroyed still sends events (its focus goes) but is no
    // longer a line edit: it is not asked about, and not looked at as one.
    if (qobject_cast<QLineEdit *>(watched) && watched == m_field) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (handleKeyEvent(static_cast<QKeyEvent *>(event)))
                return true;
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (QWidget *frame = fieldOverlay())
                frame->update();
            onFocusChange(event->type() == QEvent::FocusIn);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
