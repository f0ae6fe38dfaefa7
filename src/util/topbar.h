#pragma once

#include "data/content.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class AnchoredOverlay;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class TapRegionGroup;
class TopbarNavButton;
class TopbarCompactMenu;
class TopbarSearchbox;

// The three dropdown menus, and `compact`: the one panel that holds all of
// them (and the search) below 980 px.
enum class NavMenu { converter, editSign, allPdfTools, compact };

// The site's 68 px top bar: brand icon, the four menu labels with three
// dropdown panels, and the tool search box. Menus and search only show from
// 980 px wide; below that a menu button at the right opens one panel with all
// of them. At most one panel is open; a press outside the buttons and panels
// or Escape closes it, and a press on another menu's button switches directly.
// Keyboard: Tab walks brand, menus and search in visual order; Enter, Space
// or Arrow Down on a menu button opens its panel at its first entry, arrows
// move between entries.
class Topbar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int barHeight = 68;
    static constexpr int panelGap = 12;
    static inline const QString tapGroupId = QStringLiteral("site-navbar-menus");

    Topbar(QStringList navItems, QList<ToolCategory> converterGroups, QList<ToolEntry> editSignItems, int activeIndex,
           QWidget *parent = nullptr);
    ~Topbar() override;

    // The labels every page shows, in order.
    static QStringList defaultNavItems();

    int activeIndex() const { return m_activeIndex; }
    std::optional<NavMenu> openMenu() const { return m_openMenu; }

    void toggleMenu(NavMenu menu);
    void closeMenus();
    void syncControllers();
    void onMenuItemTap(const QString &id);

    // Views, for layout and tests.
    TopbarNavButton *navButton(int index) const;
    QAbstractButton *menuButton(NavMenu menu) const;
    QWidget *menuPanel(NavMenu menu) const;
    bool isPanelShown(NavMenu menu) const;
    TopbarSearchbox *searchbox() const { return m_searchbox; }
    QWidget *brandIcon() const { return m_brand; }
    // The narrow-width menu button and its panel.
    QAbstractButton *compactMenuButton() const;
    TopbarCompactMenu *compactMenu() const;
    // Side margin of the row at the current width.
    int sideMargin() const;
    bool showsMenus() const;

signals:
    // Every change of the open menu, after the panels were synchronised.
    void openMenuChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setOpenMenu(std::optional<NavMenu> menu);
    void refreshButtons();
    void updateWidthDependentParts();
    AnchoredOverlay *overlay(NavMenu menu) const;
    void openFromKeyboard(NavMenu menu);
    bool handleMenuKey(QKeyEvent *event);

    QStringList m_navItems;
    QList<ToolCategory> m_converterGroups;
    QList<ToolEntry> m_editSignItems;
    int m_activeIndex;
    std::optional<NavMenu> m_openMenu;

    QWidget *m_row = nullptr;
    QLabel *m_brand = nullptr;
    QWidget *m_menus = nullptr;
    QList<TopbarNavButton *> m_buttons;
    std::array<QAbstractButton *, 4> m_menuButtons{};
    std::array<AnchoredOverlay *, 4> m_overlays{};
    QAbstractButton *m_compactButton = nullptr;
    TopbarCompactMenu *m_compactMenu = nullptr;
    bool m_watchingKeys = false;
    TapRegionGroup *m_tapGroup = nullptr;
    TopbarSearchbox *m_searchbox = nullptr;
};
