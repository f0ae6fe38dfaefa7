/*
 * Builds the narrow top bar's menu as a fixed-width card: a search field above one scroll area
 * whose body holds two stacked widgets, the tool entries and the search results. Each change of
 * the field's text runs onSearchChanged(), which rebuilds the result rows and shows one of the two
 * widgets while hiding the other. Taps and Enter end in the callbacks handed over at construction.
 * reset() works through the same text signal, and setAvailableHeight() fits the card to its
 * content within the room given.
 */
#include "util/topbar_compact_menu.h"

#include "components/topbar_searchbox.h"
#include "util/topbar_nav_button.h"
#include "util/ui_style.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int shadow = TopbarMenuPanels::shadowMargin;
constexpr int padding = 14;

} // namespace

TopbarCompactMenu::TopbarCompactMenu(const QString &homeLabel, const QList<ToolCategory> &groups,
                                     const QString &editTitle, const QList<ToolEntry> &editItems, Actions actions,
                                     QWidget *parent)
    : CardFrame({Qt::white, Qt::transparent, 16, shadow}, parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("compactMenuPanel"));
    // The shadow border comes on top of the 320 px panel: 320 + 2 * 14 = 348. The layout margins
    // of 14 + 14 per side then leave 292 px for the field and the rows.
    setFixedWidth(panelWidth + 2 * shadow);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(shadow + padding, shadow + padding, shadow + padding, shadow + padding);
    outer->setSpacing(10);

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("compactSearchField"));
    m_field->setPlaceholderText(QStringLiteral("Search tools, pages..."));
    m_field->setAccessibleName(QStringLiteral("Search tools and pages"));
    m_field->setClearButtonEnabled(true);
    m_field->setFont(UiStyle::font(14));
    m_field->setFixedHeight(40);
    // Focus thickens the border by 1 px and takes 1 px off the side padding (1 + 10 = 2 + 9), so
    // the text does not shift sideways.
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { background: #FFF5F5; border: 1px solid #ED1B24; border-radius: 10px;"
                       " padding: 0 10px; color: #1B1B1B; }"
                       "QLineEdit:focus { border: 2px solid #ED1B24; padding: 0 9px; }"));
    // textChanged also fires when code changes the text, which reset() relies on; textEdited would
    // miss that.
    connect(m_field, &QLineEdit::textChanged, this, &TopbarCompactMenu::onSearchChanged);
    // Enter opens the best result, as the first row reads.
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        const QVector<SearchItem> results = SearchRegistry::search(m_field->text());
        if (m_field->text().size() >= SearchRegistry::minimumQueryLength && !results.isEmpty()
            && m_actions.onSearchItem)
            m_actions.onSearchItem(results.first());
    });
    outer->addWidget(m_field);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("compactMenuBody"));
    body->setStyleSheet(QStringLiteral("#compactMenuBody { background: white; }"));
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);

    m_entries = new QWidget(body);
    auto *entries = new QVBoxLayout(m_entries);
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setSpacing(10);
    m_home = new TopbarNavButton(homeLabel, m_entries);
    m_home->setObjectName(QStringLiteral("compactHomeButton"));
    connect(m_home, &QAbstractButton::clicked, this, [this] {
        if (m_actions.onHome)
            m_actions.onHome();
    });
    entries->addWidget(m_home, 0, Qt::AlignLeft);
    for (const ToolCategory &group : groups)
        entries->addWidget(TopbarMenuPanels::buildEditSignColumn(group.label, group.entries, 25, m_actions.onTool));
    entries->addWidget(TopbarMenuPanels::buildEditSignColumn(editTitle, editItems, 25, m_actions.onTool));
    bodyLayout->addWidget(m_entries);

    m_results = new QWidget(body);
    m_resultsLayout = new QVBoxLayout(m_results);
    m_resultsLayout->setContentsMargins(0, 0, 0, 0);
    m_resultsLayout->setSpacing(0);
    m_results->hide();
    bodyLayout->addWidget(m_results);
    bodyLayout->addStretch();
    m_scroll->setWidget(body);
    outer->addWidget(m_scroll, 1);
    setAvailableHeight(600);
}

void TopbarCompactMenu::setAvailableHeight(int height)
{
    // The panel is as tall as its content, up to the room it is given.
    const int chrome = 2 * (shadow + padding) + m_field->height() + 10;
    const int content = m_scroll->widget()->sizeHint().height();
    // With a 40 px field, chrome is 2 * 28 + 40 + 10 = 106. Content of 300 in a room of 600 gives
    // 406, content of 900 gives 600, and a room of 100 still gives 226, so 120 px stay for
    // scrolling.
    setFixedHeight(std::max(chrome + 120, std::min(height, chrome + content)));
}

void TopbarCompactMenu::reset()
{
    m_field->clear();
    m_scroll->verticalScrollBar()->setValue(0);
}

void TopbarCompactMenu::onSearchChanged(const QString &text)
{
    // takeAt() only detaches an item, so the row widget and its layout item are both deleted here.
    // Index 0 is right each time because the remaining items move up.
    while (QLayoutItem *item = m_resultsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool searching = text.size() >= SearchRegistry::minimumQueryLength;
    m_entries->setVisible(!searching);
    m_results->setVisible(searching);
    if (!searching)
        return;
    const QVector<SearchItem> results = SearchRegistry::search(text);
    if (results.isEmpty()) {
        auto *none = new QLabel(QStringLiteral("No results found"), m_results);
        none->setFont(UiStyle::font(13, 600));
        none->setStyleSheet(QStringLiteral("color: #8A8A8A; padding: 10px 4px;"));
        m_resultsLayout->addWidget(none);
        return;
    }
    for (const SearchItem &item : results) {
        auto *tile = new SearchResultTile(item, false, m_results);
        // The item is captured by value because the results vector ends with this call while the
        // tile stays.
        connect(tile, &QAbstractButton::clicked, this, [this, item] {
            if (m_actions.onSearchItem)
                m_actions.onSearchItem(item);
        });
        m_resultsLayout->addWidget(tile);
    }
}
