#pragma once

#include "data/marketing_content.h"
#include "data/tool_entry.h"
#include "pages/global_section/marketing_section.h"
#include "pages/global_section/tappable.h"

#include <QList>
#include <QWidget>

#include <functional>

class AsyncPicture;
class ColumnGridLayout;
class CustomButton;
class TextView;

// A picture card of one tool: the catalogue's card picture fitted inside (it
// carries the tool's name), or a PDF symbol when the picture is missing. A tap
// runs the tool's action.
class ToolCard : public Tappable
{
    Q_OBJECT
public:
    static constexpr int radius = 14;

    ToolCard(ToolEntry entry, std::function<void()> action, QWidget *parent = nullptr);

    const ToolEntry &entry() const { return m_entry; }
    bool showsFallback() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRectF pictureRect() const;

    ToolEntry m_entry;
    QSize m_natural;
    AsyncPicture *m_picture;
};

// How a block of tool cards sets its title and blurb.
struct ToolsGridBlockStyle {
    bool sectionTypography = true; // title and blurb sizes from AppSectionTypography
    int titleSize = 50;            // otherwise these
    int titleWeight = 600;
    int blurbSize = 14;
    int blurbMaxWidth = 620;
};

// A titled grid of tool cards: 4 columns when the block is at least 1000 px
// wide, 3 from 640 px, else 2; 20 px between cards; cards of aspect 200 : 147.
class ToolsGridBlock : public QWidget
{
    Q_OBJECT
public:
    static constexpr int spacing = 20;
    static constexpr qreal cardAspect = 200.0 / 147.0;

    ToolsGridBlock(const ToolBlockText &text, const QList<ToolEntry> &entries, ToolsGridBlockStyle style = {},
                   QWidget *parent = nullptr);

    QList<ToolCard *> cards() const { return m_cards; }
    int columns() const;
    QWidget *grid() const { return m_grid; }
    // With section typography, the width of the section the sizes follow.
    void setTypographyWidth(int width);

private:
    ToolsGridBlockStyle m_style;
    TextView *m_title;
    TextView *m_blurb;
    QWidget *m_grid;
    ColumnGridLayout *m_gridLayout;
    QList<ToolCard *> m_cards;
    int m_typographyWidth = -1;
};

// The home page's tools: the to-PDF and from-PDF grids on light pink, then the
// outlined "Explore All Tools" button. Also shown on every conversion page.
class ToolsSection : public MarketingSection
{
    Q_OBJECT
public:
    explicit ToolsSection(QWidget *parent = nullptr);

    QList<ToolsGridBlock *> blocks() const { return m_blocks; }
    CustomButton *exploreButton() const { return m_explore; }

private:
protected:
    void applyWidth(int width) override;

private:
    QList<ToolsGridBlock *> m_blocks;
    CustomButton *m_explore;
};
