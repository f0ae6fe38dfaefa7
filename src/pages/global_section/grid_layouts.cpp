/*
 * Both layouts here use one arrange() routine to measure and to place, so the height promised to
 * the parent and the geometry applied later come from the same arithmetic. heightForWidth() runs
 * it with apply off on a rectangle of no height, setGeometry() runs it with apply on for the real
 * one, and both take off the contents margins first. The shared base owns the list of items. The
 * grid derives its cells from a width rule, while the flow wraps items at their size hints.
 * Changes to the items or cell settings call invalidate() so that the parent asks again.
 */
#include "pages/global_section/grid_layouts.h"

#include <QWidget>

#include <cmath>

ItemListLayout::~ItemListLayout()
{
    // takeAt() unlinks the item before it is deleted and gives null once the list is empty, which
    // ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void ItemListLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *ItemListLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

int ItemListLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // The rectangle starts at 0 and has the side margins removed, so arrange() returns the height
    // of the items alone and the vertical margins are added back.
    return arrange(QRect(0, 0, width - m.left() - m.right(), 0), false) + m.top() + m.bottom();
}

void ItemListLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

// ---------------------------------------------------------------------------

ColumnGridLayout::ColumnGridLayout(ColumnRule columns, int spacing, qreal cellAspect, QWidget *parent)
    : ItemListLayout(parent), m_columns(std::move(columns)), m_spacing(spacing), m_aspect(cellAspect)
{
    setContentsMargins(0, 0, 0, 0);
}

int ColumnGridLayout::columnsFor(int width) const
{
    // The count is a divisor in cellWidthFor() and rowHeights(), so a rule that answers 0 must
    // still give one column.
    return std::max(1, m_columns(width));
}

qreal ColumnGridLayout::cellWidthFor(int width) const
{
    const int columns = columnsFor(width);
    // Three columns with spacing 24 in 1000 px give (1000 - 48) / 3 = 317.33. The fraction is kept
    // here and rounded only when edges are placed.
    return std::max<qreal>(0, qreal(width - (columns - 1) * m_spacing) / columns);
}

void ColumnGridLayout::setCellAspect(qreal aspect)
{
    m_aspect = aspect;
    invalidate();
}

void ColumnGridLayout::setCellHeight(int height)
{
    m_cellHeight = height;
    invalidate();
}

void ColumnGridLayout::setItemOverhang(int overhang)
{
    m_overhang = overhang;
    invalidate();
}

QList<int> ColumnGridLayout::rowHeights(int width) const
{
    const int columns = columnsFor(width);
    const qreal cell = cellWidthFor(width);
    QList<int> rows;
    for (int i = 0; i < m_items.size(); ++i) {
        int h = 0;
        // A fixed cell height wins over the aspect, and the aspect wins over the items' own
        // heights.
        if (m_cellHeight > 0)
            h = m_cellHeight;
        else if (m_aspect > 0)
            h = int(std::lround(cell / m_aspect));
        else {
            QLayoutItem *item = m_items.at(i);
            // The item is measured at the grown width it will really receive, then the overhang is
            // taken off again. With a cell of 300 and an overhang of 16 it is asked at 332, and an
            // answer of 232 makes the row 200 high.
            const int inner = int(cell) + 2 * m_overhang;
            h = (item->hasHeightForWidth() ? item->heightForWidth(inner) : item->sizeHint().height()) - 2 * m_overhang;
        }
        // The first item of a row appends the entry, so last() is not reached on an empty list.
        if (i % columns == 0)
            rows.append(h);
        else
            rows.last() = std::max(rows.last(), h);
    }
    return rows;
}

int ColumnGridLayout::arrange(const QRect &rect, bool apply) const
{
    const int columns = columnsFor(rect.width());
    const qreal cell = cellWidthFor(rect.width());
    const QList<int> rows = rowHeights(rect.width());
    int y = rect.top();
    for (int r = 0; r < rows.size(); ++r) {
        if (apply) {
            for (int c = 0; c < columns; ++c) {
                const int i = r * columns + c;
                if (i >= m_items.size())
                    break;
                // Both edges are rounded from exact positions instead of adding up a rounded
                // width, so errors don't accumulate. In the 1000 px example the cells span 0-317,
                // 341-659 and 683-1000, ending exactly at the right edge.
                const int left = rect.left() + int(std::lround(c * (cell + m_spacing)));
                const int right = rect.left() + int(std::lround(c * (cell + m_spacing) + cell));
                m_items.at(i)->setGeometry(QRect(left, y, right - left, rows.at(r))
                                               .adjusted(-m_overhang, -m_overhang, m_overhang, m_overhang));
            }
        }
        y += rows.at(r) + (r + 1 < rows.size() ? m_spacing : 0);
    }
    return y - rect.top();
}

QSize ColumnGridLayout::sizeHint() const
{
    return QSize(600, heightForWidth(600));
}

QSize ColumnGridLayout::minimumSize() const
{
    return QSize(0, 0);
}

// ---------------------------------------------------------------------------

CenteredFlowLayout::CenteredFlowLayout(int hSpacing, int vSpacing, QWidget *parent, Qt::Alignment align)
    : ItemListLayout(parent), m_hSpacing(hSpacing), m_vSpacing(vSpacing), m_align(align)
{
    setContentsMargins(0, 0, 0, 0);
}

int CenteredFlowLayout::arrange(const QRect &rect, bool apply) const
{
    // Collect rows first so that each can be centred as a whole.
    struct Row {
        QList<QLayoutItem *> items;
        int width = 0;
        int height = 0;
    };
    QList<Row> rows;
    Row row;
    for (QLayoutItem *item : m_items) {
        // Skipped items, such as hidden widgets, take neither room nor a gap.
        if (item->isEmpty())
            continue;
        const QSize s = item->sizeHint();
        const int needed = row.items.isEmpty() ? s.width() : row.width + m_hSpacing + s.width();
        // A row wraps only if it already holds something, so an item wider than the rectangle gets
        // a row to itself and no blank row precedes it. At width 300 with spacing 10, items of 120
        // reach 120, then 250, and the third would need 380 and wraps.
        if (!row.items.isEmpty() && needed > rect.width()) {
            rows.append(row);
            row = Row();
        }
        // The width is worked out again because the row may just have been reset, which makes the
        // earlier sum stale.
        row.width = row.items.isEmpty() ? s.width() : row.width + m_hSpacing + s.width();
        row.height = std::max(row.height, s.height());
        row.items.append(item);
    }
    if (!row.items.isEmpty())
        rows.append(row);
    int y = rect.top();
    for (int r = 0; r < rows.size(); ++r) {
        const Row &current = rows.at(r);
        if (apply) {
            int x = rect.left();
            // The clamp to 0 keeps an overwide row starting at the left edge.
            if (m_align & Qt::AlignHCenter)
                x += std::max(0, (rect.width() - current.width) / 2);
            else if (m_align & Qt::AlignRight)
                x += std::max(0, rect.width() - current.width);
            for (QLayoutItem *item : current.items) {
                const QSize s = item->sizeHint();
                item->setGeometry(QRect(QPoint(x, y + (current.height - s.height()) / 2), s));
                x += s.width() + m_hSpacing;
            }
        }
        y += current.height + (r + 1 < rows.size() ? m_vSpacing : 0);
    }
    return y - rect.top();
}

QSize CenteredFlowLayout::sizeHint() const
{
    int w = 0, h = 0;
    for (QLayoutItem *item : m_items) {
        const QSize s = item->sizeHint();
        w += s.width() + (w > 0 ? m_hSpacing : 0);
        h = std::max(h, s.height());
    }
    return QSize(w, h);
}

QSize CenteredFlowLayout::minimumSize() const
{
    QSize s;
    for (QLayoutItem *item : m_items)
        s = s.expandedTo(item->minimumSize());
    // Each item can end up alone on a row, so the largest single minimum is enough.
    return s;
}
