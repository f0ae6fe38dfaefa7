#include "util/topbar.h"

#include "components/home_section_layout.h"
#include "components/topbar_searchbox.h"
#include "core/app_colors.h"
#include "router/app_router.h"
#include "util/anchored_overlay.h"
#include "util/tap_region_group.h"
#include "util/tool_navigation.h"
#include "util/topbar_menu_panels.h"
#include "util/topbar_nav_button.h"
#include "util/ui_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr std::array<NavMenu, 3> allMenus{NavMenu::converter, NavMenu::editSign, NavMenu::allPdfTools};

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

size_t slot(NavMenu menu)
{
    return static_cast<size_t>(menu);
}

// The panel's top centre sits `panelGap` below the button's bottom centre; the
// card's shadow margin is outside that geometry.
QPoint belowCentre(const QRect &anchor, const QSize &size)
{
    const int m = TopbarMenuPanels::shadowMargin;
    return QPoint(anchor.center().x() + 1 - size.width() / 2, anchor.bottom() + 1 + Topbar::panelGap - m);
}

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

    m_brand = new QLabel(m_row);
    m_brand->setObjectName(QStringLiteral("brandIcon"));
    m_brand->setPixmap(UiStyle::brandPixmap(QSize(400, 40), devicePixelRatioF()));
    m_brand->setCursor(Qt::PointingHandCursor);
    m_brand->setToolTip(QStringLiteral("Home"));
    m_brand->installEventFilter(this);
    row->addWidget(m_brand, 0, Qt::AlignVCenter);
    row->addStretch(1);

    m_menus = new QWidget(m_row);
    auto *menus = new QHBoxLayout(m_menus);
    menus->setContentsMargins(0, 0, 0, 0);
    menus->setSpacing(8);
    m_tapGroup = new TapRegionGroup(tapGroupId, this);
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
        m_tapGroup->addMember(button);
        connect(button, &QAbstractButton::clicked, this, [this, m = *menu] { toggleMenu(m); });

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
        }
        m_tapGroup->addMember(panel);
        m_overlays[slot(*menu)] = new AnchoredOverlay(button, panel, belowCentre, this);
    }
    row->addWidget(m_menus, 0, Qt::AlignVCenter);
    row->addStretch(1);

    m_searchbox = new TopbarSearchbox(m_row);
    row->addWidget(m_searchbox, 0, Qt::AlignVCenter);

    refreshButtons();
    updateWidthDependentParts();
}

Topbar::~Topbar()
{
    m_tapGroup->setActive(false);
}

QStringList Topbar::defaultNavItems()
{
    return {QStringLiteral("Home"), QStringLiteral("Converter"), QStringLiteral("Edit & Sign"),
            QStringLiteral("All PDF Tools")};
}

void Topbar::setOpenMenu(std::optional<NavMenu> menu)
{
    m_openMenu = menu;
    refreshButtons();
    syncControllers();
    emit openMenuChanged();
}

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
    for (NavMenu menu : allMenus) {
        if (AnchoredOverlay *o = overlay(menu)) {
            if (m_openMenu == menu)
                o->show();
            else
                o->hide();
        }
    }
    m_tapGroup->setActive(m_openMenu.has_value());
}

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
        const bool open = menu && m_openMenu == menu;
        m_buttons[i]->setHighlighted(i == m_activeIndex || open);
        if (menu)
            m_buttons[i]->setChevron(open ? TopbarNavButton::Chevron::up : TopbarNavButton::Chevron::down);
    }
}

TopbarNavButton *Topbar::navButton(int index) const
{
    return m_buttons.value(index);
}

TopbarNavButton *Topbar::menuButton(NavMenu menu) const
{
    return m_menuButtons[slot(menu)];
}

AnchoredOverlay *Topbar::overlay(NavMenu menu) const
{
    return m_overlays[slot(menu)];
}

QWidget *Topbar::menuPanel(NavMenu menu) const
{
    AnchoredOverlay *o = overlay(menu);
    return o ? o->content() : nullptr;
}

bool Topbar::isPanelShown(NavMenu menu) const
{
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

bool Topbar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_brand && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_brand->rect().contains(mouse->position().toPoint())) {
            appRouter().goNamed(QStringLiteral("home"));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
