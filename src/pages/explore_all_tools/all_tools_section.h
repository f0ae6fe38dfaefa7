#pragma once

#include "data/content_filters.h"
#include "pages/global_section/tappable.h"
#include "pages/global_section/text_block.h"

#include <QList>
#include <QWidget>

class AsyncPicture;
class CarouselStrip;
class QVBoxLayout;
class TextView;

// An editing tool's card: its picture in an 80 × 80 box above its label
// (20 px, at most two lines), on a white card of at most 310 × 210 px. The
// whole card runs the tool's action.
class EditSignCard : public Tappable
{
    Q_OBJECT
public:
    static constexpr int maxWidth = 310;
    static constexpr int maxHeight = 210;

    EditSignCard(const ToolEntry &entry, QWidget *parent = nullptr);

    const ToolEntry &entry() const { return m_entry; }
    // Lines the label takes at the card's present width.
    int labelLineCount() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextBlock label() const;
    int labelWidth() const;

    ToolEntry m_entry;
    AsyncPicture *m_picture;
};

// The editing and page tools: title, blurb and the tools' cards. From 560 px
// the cards take equal widths in as few rows as keep each card at least
// 180 px wide (so "Compress PDF" stays on one line), the rows as even as the
// count allows; narrower, 118 px cards sit in one row that scrolls sideways.
class EditSignSection : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowMinWidth = 560;
    static constexpr int narrowCardWidth = 118;
    static constexpr int gap = 12;
    static constexpr int minCardWidth = 180;
    static constexpr int rowGap = 20;

    EditSignSection(const ToolBlockText &text, const QList<ToolEntry> &entries, QWidget *parent = nullptr);

    QList<EditSignCard *> cards() const { return m_cards; }
    // Whether the cards scroll sideways (narrow sections).
    bool isScrolling() const { return m_scrolling; }
    // Rows of cards at the present width (1 while scrolling).
    int rowCount() const { return m_rows; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int headerHeight(int width) const;
    int cardHeight() const;
    int columnsFor(int width) const;
    int cardsHeight(int width) const;

    TextView *m_title;
    TextView *m_blurb;
    CarouselStrip *m_strip;
    QWidget *m_row;
    QList<EditSignCard *> m_cards;
    bool m_scrolling = false;
    int m_rows = 1;
};

// The tools of the all-tools page on light pink: for the category and query
// given, the to-PDF, from-PDF and other conversion grids and the editing
// tools, each shown only when it keeps some entries. Nothing is shown when
// nothing matches.
class AllToolsSection : public QWidget
{
    Q_OBJECT
public:
    explicit AllToolsSection(QWidget *parent = nullptr);

    ToolsCategoryFilter category() const { return m_category; }
    QString query() const { return m_query; }
    void setFilter(ToolsCategoryFilter category, const QString &query);
    // The blocks shown now, in page order.
    QList<ToolBlock> shownBlocks() const { return m_shown; }
    QList<QWidget *> blockWidgets() const { return m_blockWidgets; }

private:
    void rebuild();

    ToolsCategoryFilter m_category = ToolsCategoryFilter::all;
    QString m_query;
    QList<ToolBlock> m_shown;
    QWidget *m_content;
    QVBoxLayout *m_column;
    QList<QWidget *> m_blockWidgets;
    bool m_built = false;
};
