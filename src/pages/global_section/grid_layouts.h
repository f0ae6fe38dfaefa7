#pragma once

#include <QLayout>
#include <QList>

#include <functional>

// Equal columns whose count follows the width, filled row by row. Cells have a
// fixed aspect (width : height), or, with aspect 0, rows as tall as their
// tallest item's height for the cell width.
class ColumnGridLayout : public QLayout
{
public:
    using ColumnRule = std::function<int(int width)>;

    ColumnGridLayout(ColumnRule columns, int spacing, qreal cellAspect, QWidget *parent = nullptr);
    ~ColumnGridLayout() override;

    int columnsFor(int width) const;
    // Cell width for a layout width.
    qreal cellWidthFor(int width) const;
    void setCellAspect(qreal aspect);
    // Fixes the height of every cell (0: from aspect or items).
    void setCellHeight(int height);
    // Space reserved around each item for shadows: items are given their cell
    // grown by this much on every side.
    void setItemOverhang(int overhang);

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool apply) const;
    QList<int> rowHeights(int width) const;

    QList<QLayoutItem *> m_items;
    ColumnRule m_columns;
    int m_spacing;
    qreal m_aspect;
    int m_cellHeight = 0;
    int m_overhang = 0;
};

// Items at their preferred size in rows that wrap and are centred, like words
// of a centred paragraph.
class CenteredFlowLayout : public QLayout
{
public:
    CenteredFlowLayout(int hSpacing, int vSpacing, QWidget *parent = nullptr, Qt::Alignment align = Qt::AlignHCenter);
    ~CenteredFlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_hSpacing;
    int m_vSpacing;
    Qt::Alignment m_align;
};
