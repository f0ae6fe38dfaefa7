#pragma once

#include "data/content.h"
#include "data/search_registry.h"
#include "util/card_frame.h"
#include "util/topbar_menu_panels.h"

#include <QPointer>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class TopbarNavButton;

// The top bar's menu below 980 px, where the menus and the search box do not
// fit: a search field, "Home", then every entry of the three menus. Typing
// three characters or more replaces the entries with the ranked results.
class TopbarCompactMenu : public CardFrame
{
    Q_OBJECT
public:
    static constexpr int panelWidth = 320;

    struct Actions {
        TopbarMenuPanels::OnTap onTool;
        std::function<void()> onHome;
        std::function<void(const SearchItem &)> onSearchItem;
    };

    TopbarCompactMenu(const QString &homeLabel, const QList<ToolCategory> &groups, const QString &editTitle,
                      const QList<ToolEntry> &editItems, Actions actions, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_field; }
    TopbarNavButton *homeButton() const { return m_home; }
    // Limits the panel to the room below the bar; longer content scrolls.
    void setAvailableHeight(int height);
    // Clears the search so the panel opens on its entries again.
    void reset();

private:
    void onSearchChanged(const QString &text);

    Actions m_actions;
    QLineEdit *m_field;
    TopbarNavButton *m_home;
    QScrollArea *m_scroll;
    QWidget *m_entries;
    QWidget *m_results;
    QVBoxLayout *m_resultsLayout;
};
