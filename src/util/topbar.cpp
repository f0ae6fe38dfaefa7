/*
 * Builds the top bar and runs its menus. The open menu is kept in one place, `m_openMenu`, and
 * written only by `setOpenMenu`, which updates the labels, lets `syncControllers` show or hide the
 * overlays and then emits the signal. Clicks, keys, presses outside, menu choices and width
 * changes all go through it. The constructor builds each panel, adds it and its button to the tap
 * group and hands the panel to an `AnchoredOverlay`. While a menu is open, the bar and the tap
 * group both filter the whole application's events; closing it ends both.
 */
#include "util/topbar.h"

#include "components/home_section_layout.h"
#include "components/topbar_searchbox.h"
#include "core/app_colors.h"
#include "router/app_router.h"
#include "util/anchored_overlay.h"
#include "util/keyboard_activation.h"
#include "util/tap_region_group.h"
#include "util/tool_navigation.h"
#include "util/topbar_compact_menu.h"
#include "util/topbar_menu_panels.h"
#include "util/topbar_nav_button.h"
#include "util/ui_style.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {

// Remembers whether the user's last press was a key or a mouse button. A
// page that replaces another after a click also hands the focus on with a Tab
// reason, so the reason alone cannot tell keyboard focus from that.
class LastInputTracker : public QObject
{
public:
    // The first call creates the tracker and starts the watching, so earlier input is unknown and
    // counts as not keyboard. That is why the bar calls this once just for its effect.
    static bool keyboardWasLast()
    {
        // One tracker serves every bar: the static is set up once, and `qApp` owns the object, so
        // it outlives any single page.
        static LastInputTracker *tracker = [] {
            auto *t = new LastInputTracker(qApp);
            qApp->installEventFilter(t);
            return t;
        }();
        return tracker->m_keyboard;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            m_keyboard = true;
        else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin)
            m_keyboard = false;
        // Only observes: returning true here would swallow input for the whole application.
        return false;
    }

private:
    using QObject::QObject;
    bool m_keyboard = false;
};

// `syncControllers` walks this list to hide every panel but the open one, so a menu left out of it
// would never be shown or hidden.
constexpr std::array<NavMenu, 4> allMenus{NavMenu::converter, NavMenu::editSign, NavMenu::allPdfTools,
                                          NavMenu::compact};
constexpr int compactButtonSize = 40;

// Ties menus to label positions, not to label texts. Index 0 (the home link) and anything past 3
// have no menu.
std::optional<NavMenu> menuForIndex(int index)
{
    switch (index) {
    case 1:
        return NavMenu::converter;
    case 2:
        return NavMenu::editSign;
    case 3:
        return NavMenu::allPdfTools;
    default:
        return std::nullopt;
    }
}

// The enumerators count from 0 to 3 and index the four-element `m_menuButtons` and `m_overlays`.
// Another enumerator needs larger arrays there and an entry in `allMenus`.
size_t slot(NavMenu menu)
{
    return static_cast<size_t>(menu);
}

// The panel's top centre sits `panelGap` below the button's bottom centre; the
// card's shadow margin is outside that geometry.
QPoint belowCentre(const QRect &anchor, const QSize &size)
{
    // `QRect::bottom()` is top + height - 1, and `center()` rounds down the same way, hence the +
    // 1. For an anchor at x 400, 80 wide, `center().x()` is 439, so the centre is 440 and a 300 px
    // panel starts at 290. Taking off the margin lifts the widget so that the card, not its
    // shadow, keeps the gap.
    const int m = TopbarMenuPanels::shadowMargin;
    return QPoint(anchor.center().x() + 1 - size.width() / 2, anchor.bottom() + 1 + Topbar::panelGap - m);
}

// The compact panel hangs below its button, right edges aligned, so it stays
// inside a narrow window.
QPoint belowRightAligned(const QRect &anchor, const QSize &size)
{
    // Adding the margin lines up the card's right edge, not the shadow's, with the button. When
    // the button is closer to the window's edge than the margin, `AnchoredOverlay::reposition`
    // moves the panel back to the left.
    const int m = TopbarMenuPanels::shadowMargin;
    return QPoint(anchor.right() + 1 + m - size.width(), anchor.bottom() + 1 + Topbar::panelGap - m);
}

// The hamburger button of the narrow bar.
class CompactMenuButton : public QAbstractButton
{
public:
    explicit CompactMenuButton(QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("compactMenuButton"));
        setAccessibleName(QStringLiteral("Menu"));
        setToolTip(QStringLiteral("Menu"));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        // Tab alone gives this button the focus; a mouse click does not. The clicked handler
        // relies on that to tell a key press from a click.
        setFocusPolicy(Qt::TabFocus);
        setCheckable(false);
        setFixedSize(compactButtonSize, compactButtonSize);
        activateOnEnter(this);
    }
    // Set by `syncControllers`, which must also call `update()`, since changing a plain field
    // repaints nothing.
    bool open = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown())
            p.fillRect(rect().adjusted(2, 2, -2, -2), QColor(isDown() ? 0xFFF6D5D7 : 0xFFFBE7E8));
        if (showsFocusRing(this))
            UiStyle::paintFocusRing(p, QRectF(rect()), 8);
        const QColor color = open ? QColor(AppColors::brandRed) : QColor(0xFF111111);
        const QString symbol = open ? QStringLiteral("close") : QStringLiteral("menu");
        // Offset 8 centres the 24 px symbol in the 40 px button: 8 + 24 + 8 = 40.
        p.drawPixmap(QPointF(8, 8), UiStyle::symbolPixmap(symbol, 24, color, devicePixelRatioF()));
    }
};

} // namespace

Topbar::Topbar(QStringList navItems, QList<ToolCategory> converterGroups, QList<ToolEntry> editSignItems,
               int activeIndex, QWidget *parent)
    : QWidget(parent), m_navItems(std::move(navItems)), m_converterGroups(std::move(converterGroups)),
      m_editSignItems(std::move(editSignItems)), m_activeIndex(activeIndex)
{
    setObjectName(QStringLiteral("topbar"));
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *outer = new CenteredContentLayout(this, 0, AppBreakpoints::maxContentWidth);
    m_row = new QWidget(this);
    m_row->setObjectName(QStringLiteral("topbarRow"));
    outer->addWidget(m_row);
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    LastInputTracker::keyboardWasLast(); // watches from the first top bar on
    m_brand = new QLabel(m_row);
    m_brand->setObjectName(QStringLiteral("brandIcon"));
    m_brand->setPixmap(UiStyle::brandPixmap(QSize(400, 40), devicePixelRatioF()));
    m_brand->setCursor(Qt::PointingHandCursor);
    m_brand->setToolTip(QStringLiteral("Home"));
    m_brand->setAccessibleName(QStringLiteral("Paperlane home"));
    m_brand->setFocusPolicy(Qt::TabFocus);
    // A transparent border keeps the size the same when the focus ring shows.
    m_brand->setStyleSheet(QStringLiteral("QLabel { border: 2px solid transparent; border-radius: 8px; }"
                                          "QLabel[keyboardFocus=\"true\"] { border-color: #ED1B24; }"));
    // A QLabel has no clicked signal, so the brand's clicks, keys and focus changes are handled in
    // `eventFilter`.
    m_brand->installEventFilter(this);
    row->addWidget(m_brand, 0, Qt::AlignVCenter);
    // This stretch and the equal one after the menus share the spare room, so the menus sit midway
    // between the brand and what follows them, not at the centre of the bar.
    row->addStretch(1);

    m_menus = new QWidget(m_row);
    auto *menus = new QHBoxLayout(m_menus);
    menus->setContentsMargins(0, 0, 0, 0);
    menus->setSpacing(8);
    m_tapGroup = new TapRegionGroup(tapGroupId, this);
    // The group may call this several times for one press; after the first call no menu is open
    // and `closeMenus` does nothing.
    m_tapGroup->setOnTapOutside([this] { closeMenus(); });

    const TopbarMenuPanels::OnTap onTap = [this](const QString &id) { onMenuItemTap(id); };
    for (int i = 0; i < m_navItems.size(); ++i) {
        auto *button = new TopbarNavButton(m_navItems.at(i), m_menus);
        button->setObjectName(QStringLiteral("navButton%1").arg(i));
        m_buttons.append(button);
        menus->addWidget(button, 0, Qt::AlignVCenter);
        const std::optional<NavMenu> menu = menuForIndex(i);
        if (i == 0) {
            connect(button, &QAbstractButton::clicked, this, [this] {
                closeMenus();
                appRouter().goNamed(QStringLiteral("home"));
            });
            continue;
        }
        if (!menu)
            continue; // any further label is a plain button without action
        m_menuButtons[slot(*menu)] = button;
        // The button has to count as inside. Otherwise the press would close its open menu and the
        // click that follows on release would toggle it open again.
        m_tapGroup->addMember(button);
        connect(button, &QAbstractButton::clicked, this, [this, button, m = *menu] {
            // Only the keyboard focuses these buttons: a key opened the menu,
            // so the keyboard moves into it.
            if (button->hasFocus() && m_openMenu != m)
                openFromKeyboard(m);
            else
                toggleMenu(m);
        });
        // Lets `eventFilter` see the Down key on this button while no menu is open and the
        // application filter is off.
        button->installEventFilter(this);

        CardFrame *panel = nullptr;
        switch (*menu) {
        case NavMenu::converter:
            panel = TopbarMenuPanels::buildConverterDropdown(m_converterGroups, onTap);
            break;
        case NavMenu::editSign:
            panel = TopbarMenuPanels::buildEditSignDropdown(m_navItems.at(i), m_editSignItems, onTap);
            break;
        case NavMenu::allPdfTools:
            panel = TopbarMenuPanels::buildAllPdfToolsDropdown(m_converterGroups, m_navItems.value(2), m_editSignItems,
                                                               onTap);
            break;
        case NavMenu::compact:
            break; // not a label of the bar
        }
        if (!panel)
            continue;
        m_tapGroup->addMember(panel);
        // The overlay owns the panel and deletes it; the bar owns the overlay. The panel has no
        // parent until `show()` makes it a child of the window, so it can extend below the bar's
        // fixed height.
        m_overlays[slot(*menu)] = new AnchoredOverlay(button, panel, belowCentre, this);
    }
    row->addWidget(m_menus, 0, Qt::AlignVCenter);
    row->addStretch(1);

    m_searchbox = new TopbarSearchbox(m_row);
    row->addWidget(m_searchbox, 0, Qt::AlignVCenter);

    auto *compactButton = new CompactMenuButton(m_row);
    m_compactButton = compactButton;
    row->addWidget(compactButton, 0, Qt::AlignVCenter);
    m_menuButtons[slot(NavMenu::compact)] = compactButton;
    m_tapGroup->addMember(compactButton);
    connect(compactButton, &QAbstractButton::clicked, this, [this, compactButton] {
        if (compactButton->hasFocus() && m_openMenu != NavMenu::compact)
            openFromKeyboard(NavMenu::compact);
        else
            toggleMenu(NavMenu::compact);
    });
    // Each action closes the menu before it navigates, so no panel stays open over the new
    // location.
    TopbarCompactMenu::Actions actions;
    actions.onTool = onTap;
    actions.onHome = [this] {
        closeMenus();
        appRouter().goNamed(QStringLiteral("home"));
    };
    actions.onSearchItem = [this](const SearchItem &item) {
        closeMenus();
        appRouter().goNamed(item.routeName);
    };
    // `value()` gives an empty label when the list is too short, where `at()` would assert.
    m_compactMenu =
        new TopbarCompactMenu(m_navItems.value(0), m_converterGroups, m_navItems.value(2), m_editSignItems, actions);
    m_tapGroup->addMember(m_compactMenu);
    m_overlays[slot(NavMenu::compact)] = new AnchoredOverlay(compactButton, m_compactMenu, belowRightAligned, this);

    // Both calls use the buttons, search box and compact panel without null checks, so they come
    // after everything is built.
    refreshButtons();
    updateWidthDependentParts();
}

Topbar::~Topbar()
{
    // The children are deleted only in the base destructor, when this class's members are already
    // gone. Both application filters stop here, so no event can reach `closeMenus` or
    // `eventFilter` in between.
    m_tapGroup->setActive(false);
    if (m_watchingKeys)
        qApp->removeEventFilter(this);
}

// The order matters: the first label goes home and the next three open the menus that
// `menuForIndex` assigns to their positions.
QStringList Topbar::defaultNavItems()
{
    return {QStringLiteral("Home"), QStringLiteral("Converter"), QStringLiteral("Edit & Organize"),
            QStringLiteral("All PDF Tools")};
}

// The state is stored first because both helpers read it, and the signal comes last so that
// listeners find the panels already updated. It does not compare with the old value: callers only
// pass a change.
void Topbar::setOpenMenu(std::optional<NavMenu> menu)
{
    m_openMenu = menu;
    refreshButtons();
    syncControllers();
    emit openMenuChanged();
}

// With the converter menu open, toggling `editSign` switches straight to it, and toggling
// `converter` closes it.
void Topbar::toggleMenu(NavMenu menu)
{
    setOpenMenu(m_openMenu == menu ? std::nullopt : std::optional<NavMenu>(menu));
}

void Topbar::closeMenus()
{
    if (m_openMenu)
        setOpenMenu(std::nullopt);
}

void Topbar::syncControllers()
{
    if (m_openMenu == NavMenu::compact && window()) {
        // The height limit must be set before `show()`, because the overlay sizes the panel with
        // `adjustSize()` as it places it. A window 700 px high gives 700 - 68 - 2 * 12 = 608.
        m_compactMenu->reset();
        m_compactMenu->setAvailableHeight(window()->height() - barHeight - 2 * panelGap);
    }
    for (NavMenu menu : allMenus) {
        if (AnchoredOverlay *o = overlay(menu)) {
            if (m_openMenu == menu)
                o->show();
            else
                o->hide();
        }
    }
    // The cast holds because the constructor stores nothing but a `CompactMenuButton` here. The
    // header uses the base type since the class is local to this file.
    static_cast<CompactMenuButton *>(m_compactButton)->open = m_openMenu == NavMenu::compact;
    m_compactButton->update();
    m_tapGroup->setActive(m_openMenu.has_value());
    // Escape closes an open menu wherever the focus is, so the window's keys
    // are watched while one is open.
    const bool watch = m_openMenu.has_value();
    // Acts only when going between no menu and some menu; switching from one menu to another
    // leaves the filter in place.
    if (watch != m_watchingKeys) {
        m_watchingKeys = watch;
        if (watch)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }
}

void Topbar::openFromKeyboard(NavMenu menu)
{
    setOpenMenu(menu);
    // Looked up after opening, because a panel that is still hidden could not take the focus right
    // away. The Tab reason marks the focus as coming from the keyboard.
    QWidget *panel = menuPanel(menu);
    if (!panel)
        return;
    if (menu == NavMenu::compact) {
        m_compactMenu->searchField()->setFocus(Qt::TabFocusReason);
        return;
    }
    const QList<TopbarMenuEntry *> entries = panel->findChildren<TopbarMenuEntry *>();
    if (!entries.isEmpty())
        entries.first()->setFocus(Qt::TabFocusReason);
}

// Keys while a menu is open: Escape closes it and gives the focus back to its
// button; arrows move between the entries of its panel.
bool Topbar::handleMenuKey(QKeyEvent *event)
{
    if (!m_openMenu)
        return false;
    const NavMenu menu = *m_openMenu;
    QWidget *panel = menuPanel(menu);
    QWidget *focus = QApplication::focusWidget();
    // Worked out before the menu closes: hiding a panel that holds the focus moves the focus
    // elsewhere, and Escape could no longer tell that it has to go back to the button.
    const bool inPanel = panel && focus && panel->isAncestorOf(focus);
    if (event->key() == Qt::Key_Escape) {
        closeMenus();
        if (inPanel || focus == menuButton(menu))
            menuButton(menu)->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // In the compact panel Left and Right stay with the search field's text.
    const bool compact = menu == NavMenu::compact;
    const bool next = event->key() == Qt::Key_Down || (!compact && event->key() == Qt::Key_Right);
    const bool previous = event->key() == Qt::Key_Up || (!compact && event->key() == Qt::Key_Left);
    if ((!next && !previous) || !panel)
        return false;
    QList<QWidget *> entries;
    if (compact) {
        if (!m_compactMenu->homeButton()->isVisibleTo(panel))
            return false; // showing search results: the keys stay with the field
        // The home button leads the list, so Down from the search field lands on it and the tool
        // entries follow.
        entries << m_compactMenu->homeButton();
        if (focus == m_compactMenu->searchField()) {
            if (!next)
                return false;
            entries.first()->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    for (TopbarMenuEntry *entry : panel->findChildren<TopbarMenuEntry *>())
        entries << entry;
    if (entries.isEmpty())
        return false;
    // From the button, only a forward key enters the panel; Up, or Left in a dropdown, is left
    // unhandled.
    if (focus == menuButton(menu)) {
        if (!next)
            return false;
        entries.first()->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (!inPanel)
        return false;
    // Movement stops at the ends instead of wrapping: with 5 entries, next from index 4 gives 5,
    // clamped to 4. If the focus is in the panel but on none of the entries, `indexOf` gives -1
    // and either direction lands on entry 0.
    const qsizetype at = entries.indexOf(focus);
    const qsizetype to = std::clamp<qsizetype>(at + (next ? 1 : -1), 0, entries.size() - 1);
    entries.at(to)->setFocus(Qt::TabFocusReason);
    return true;
}

// Shared by the dropdowns and the compact panel. An id without a route still closes the menu, then
// does nothing.
void Topbar::onMenuItemTap(const QString &id)
{
    closeMenus();
    const std::function<void()> action = toolOnTapForId(this, id);
    if (action)
        action();
}

void Topbar::refreshButtons()
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        const std::optional<NavMenu> menu = menuForIndex(i);
        // The check on `menu` is needed: for the home label both optionals are empty when no menu
        // is open, and two empty optionals compare equal, which would highlight it as open.
        const bool open = menu && m_openMenu == menu;
        m_buttons[i]->setHighlighted(i == m_activeIndex || open);
        if (menu)
            m_buttons[i]->setChevron(open ? TopbarNavButton::Chevron::up : TopbarNavButton::Chevron::down);
    }
}

TopbarNavButton *Topbar::navButton(int index) const
{
    // Gives null for an index out of range.
    return m_buttons.value(index);
}

QAbstractButton *Topbar::menuButton(NavMenu menu) const
{
    return m_menuButtons[slot(menu)];
}

QAbstractButton *Topbar::compactMenuButton() const
{
    return m_compactButton;
}

TopbarCompactMenu *Topbar::compactMenu() const
{
    return m_compactMenu;
}

AnchoredOverlay *Topbar::overlay(NavMenu menu) const
{
    // Null when the bar was built with too few labels for this menu, so callers check it.
    return m_overlays[slot(menu)];
}

QWidget *Topbar::menuPanel(NavMenu menu) const
{
    AnchoredOverlay *o = overlay(menu);
    return o ? o->content() : nullptr;
}

bool Topbar::isPanelShown(NavMenu menu) const
{
    // Asks the panel, not `m_openMenu`: the overlay hides the panel of an open menu while its
    // button is not visible.
    QWidget *panel = menuPanel(menu);
    return panel && panel->isVisible();
}

int Topbar::sideMargin() const
{
    return HomeSectionLayout::sideMargin(width());
}

bool Topbar::showsMenus() const
{
    return width() >= AppBreakpoints::medium;
}

void Topbar::updateWidthDependentParts()
{
    const bool wide = showsMenus();
    m_menus->setVisible(wide);
    m_searchbox->setVisible(wide);
    m_compactButton->setVisible(!wide);
    // Closes a menu whose button has just been hidden by the width change: the compact one in a
    // wide bar, a dropdown in a narrow one.
    if (wide && m_openMenu == NavMenu::compact)
        closeMenus();
    else if (!wide && m_openMenu && m_openMenu != NavMenu::compact)
        closeMenus();
    // The open search field takes the room its slot can have beside the
    // menus (with a gap on each side), never more than its full width.
    const int rowWidth = std::min(AppBreakpoints::maxContentWidth, width() - 2 * sideMargin());
    constexpr int gap = 24;
    // A 1200 px row with a 400 px brand and 480 px of menus leaves 1200 - 400 - 480 - 48 = 272. In
    // a narrow bar the result can be negative, but the search box is hidden then.
    m_searchbox->setExpandedWidth(rowWidth - m_brand->sizeHint().width() - m_menus->sizeHint().width() - 2 * gap);
}

void Topbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateWidthDependentParts();
}

void Topbar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xFFF6F6F6));
}

// Serves two kinds of filter: the one on the brand and menu labels, which is always on, and the
// one on the application while a menu is open. Checks on `watched` keep the brand and label
// handling to their own widgets.
bool Topbar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_brand && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The ring marks focus the keyboard moved here: not the window's first
        // focus, a click, or the focus a new page takes after a mouse navigation.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const bool ring =
            event->type() == QEvent::FocusIn && LastInputTracker::keyboardWasLast()
            && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason);
        m_brand->setProperty("keyboardFocus", ring);
        // A style sheet rule on a dynamic property is not evaluated again when the property
        // changes; unpolish and polish make the border follow it.
        m_brand->style()->unpolish(m_brand);
        m_brand->style()->polish(m_brand);
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The application filter may see a key once per receiver up the
        // parent chain; the handling depends on the focus only, and a handled
        // key goes no further.
        if (m_watchingKeys && watched->isWidgetType() && handleMenuKey(key))
            return true;
        if (watched == m_brand
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)) {
            appRouter().goNamed(QStringLiteral("home"));
            return true;
        }
        const bool opens = key->key() == Qt::Key_Down;
        // Also reached with another menu open: when the focus is on a different label,
        // `handleMenuKey` declines the key and Down switches to that label's menu.
        for (NavMenu menu : allMenus) {
            if (opens && watched == menuButton(menu) && m_openMenu != menu) {
                openFromKeyboard(menu);
                return true;
            }
        }
    }
    if (watched == m_brand && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Acts on release inside the label, so dragging off the brand before letting go cancels
        // the click.
        if (mouse->button() == Qt::LeftButton && m_brand->rect().contains(mouse->position().toPoint())) {
            appRouter().goNamed(QStringLiteral("home"));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
