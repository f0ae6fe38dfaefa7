#pragma once

#include <QLayout>
#include <QList>

#include <functional>

// A layout that keeps its items in a list and owns them; subclasses place them.
class ItemListLayout : public QLayout
{
public:
    using QLayout::QLayout;
    ~ItemListLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

protected:
    // Places the items in `rect` (when `apply`) and returns the height used.
    virtual int arrange(const QRect &rect, bool apply) const = 0;

    QList<QLayoutItem *> m_items;
};

// Equal columns whose count follows the width, filled row by row. Cells have a
// fixed aspect (width : height), or, with aspect 0, rows as tall as their
// tallest item's height for the cell width.
class ColumnGridLayout : public ItemListLayout
{
public:
    using ColumnRule = std::function<int(int width)>;

    ColumnGridLayout(ColumnRule columns, int spacing, qreal cellAspect, QWidget *parent = nullptr);

    int columnsFor(int width) const;
    // Cell width for a layout width.
    qreal cellWidthFor(int width) const;
    void setCellAspect(qreal aspect);
    // Fixes the height of every cell (0: from aspect or items).
    void setCellHeight(int height);
    // Space reserved around each item for shadows: items are given their cell
    // grown by this much on every side.
    void setItemOverhang(int overhang);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

protected:
    int arrange(const QRect &rect, bool apply) const override;

private:
    QList<int> rowHeights(int width) const;

    ColumnRule m_columns;
    int m_spacing;
    qreal m_aspect;
    int m_cellHeight = 0;
    int m_overhang = 0;
};

// Items at their preferred size in rows that wrap and are centred, like words
// of a centred paragraph.
class CenteredFlowLayout : public ItemListLayout
{
public:
    CenteredFlowLayout(int hSpacing, int vSpacing, QWidget *parent = nullptr, Qt::Alignment align = Qt::AlignHCenter);

    QSize sizeHint() const override;
    QSize minimumSize() const override;

protected:
    int arrange(const QRect &rect, bool apply) const override;

private:
    int m_hSpacing;
    int m_vSpacing;
    Qt::Alignment m_align;
};
