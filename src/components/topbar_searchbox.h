#pragma once

#include "data/search_registry.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class AnchoredOverlay;
#include <QLineEdit>
class QVariantAnimation;
class QGraphicsOpacityEffect;
class QScrollArea;
class TapRegionGroup;

// One row of the results panel: leading icon, title and a forward chevron.
class SearchResultTile : public QAbstractButton
{
    Q_OBJECT
public:
    SearchResultTile(SearchItem item, bool highlighted, QWidget *parent = nullptr);

    const SearchItem &item() const { return m_item; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap buildLeadingIcon(QColor symbolColor) const;

    SearchItem m_item;
    bool m_highlighted;
};

// The top bar's search: a 100 × 42 slot holding a "Search" button that opens
// a search field in its place and a panel of grouped, ranked results below
// it. While open the slot widens to the field's width (320 px, or what the
// bar can spare beside its menus), so the field never covers a menu. Arrow keys move a highlight through the ranked
// results, Enter opens the highlighted one, Escape closes.
class TopbarSearchbox : public QWidget
{
    Q_OBJECT
public:
    static constexpr int slotWidth = 100;
    static constexpr int slotHeight = 42;
    static constexpr int fieldWidth = 320;
    static constexpr int panelMaxHeight = 380;
    static constexpr int focusDelayMs = 150;
    static constexpr int blurCollapseDelayMs = 200;
    static constexpr int fadeMs = 250;

    explicit TopbarSearchbox(QWidget *parent = nullptr);
    ~TopbarSearchbox() override;

    bool isExpanded() const { return m_isExpanded; }
    // The width of the open field and its slot, between 100 and 320 px; the
    // top bar sets it from the room its menus leave.
    void setExpandedWidth(int width);
    int expandedWidth() const { return m_expandedWidth; }
    const QVector<SearchItem> &results() const { return m_results; }
    int highlightedIndex() const { return m_highlightedIndex; }
    bool showNoResults() const { return m_showNoResults; }

    void expand();
    void collapse();
    void onChanged(const QString &text);
    // True when the key was handled and must not reach the field.
    bool handleKeyEvent(QKeyEvent *event);
    void onItemSelected(const SearchItem &item);

    // Views, for placement and tests.
    QAbstractButton *collapsedButton() const { return m_button; }
    QLineEdit *field() const { return m_field; }
    QWidget *fieldOverlay() const;
    QWidget *resultsPanel() const;
    // The tiles of the results panel in the order they are shown.
    QList<SearchResultTile *> tiles() const;

signals:
    void expandedChanged(bool expanded);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showFieldOverlay();
    QWidget *buildFieldOverlay();
    void showDropdownOverlay();
    void hideDropdownOverlay();
    QWidget *buildDropdownOverlay();
    QWidget *buildResultsList();
    void removeOverlays();
    void onFocusChange(bool focused);
    void onFadeFinished();
    void refreshHighlight();
    void applyOpacity(qreal t);

    int m_expandedWidth = fieldWidth;
    bool m_isExpanded = false;
    bool m_collapsing = false;
    QVector<SearchItem> m_results;
    int m_highlightedIndex = -1;
    bool m_showNoResults = false;

    QAbstractButton *m_button = nullptr;
    QPointer<QLineEdit> m_field;
    QPointer<QGraphicsOpacityEffect> m_fieldOpacity;
    QPointer<QScrollArea> m_resultsScroll;
    AnchoredOverlay *m_fieldOverlay = nullptr;
    AnchoredOverlay *m_dropdownOverlay = nullptr;
    QVariantAnimation *m_animController = nullptr;
    TapRegionGroup *m_panelTapGroup = nullptr;
};
