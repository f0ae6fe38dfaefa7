#pragma once

#include "data/content.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class AnchoredOverlay;
class QHBoxLayout;
class QLabel;
class TapRegionGroup;
class TopbarNavButton;
class TopbarSearchbox;

enum class NavMenu { converter, editSign, allPdfTools };

// The site's 68 px top bar: brand icon, the four menu labels with three
// dropdown panels, and the tool search box. Menus and search only show from
// 980 px wide. At most one panel is open; a press outside the buttons and
// panels closes it, and a press on another menu's button switches directly.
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
    TopbarNavButton *menuButton(NavMenu menu) const;
    QWidget *menuPanel(NavMenu menu) const;
    bool isPanelShown(NavMenu menu) const;
    TopbarSearchbox *searchbox() const { return m_searchbox; }
    QWidget *brandIcon() const { return m_brand; }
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

    QStringList m_navItems;
    QList<ToolCategory> m_converterGroups;
    QList<ToolEntry> m_editSignItems;
    int m_activeIndex;
    std::optional<NavMenu> m_openMenu;

    QWidget *m_row = nullptr;
    QLabel *m_brand = nullptr;
    QWidget *m_menus = nullptr;
    QList<TopbarNavButton *> m_buttons;
    std::array<TopbarNavButton *, 3> m_menuButtons{};
    std::array<AnchoredOverlay *, 3> m_overlays{};
    TapRegionGroup *m_tapGroup = nullptr;
    TopbarSearchbox *m_searchbox = nullptr;
};
