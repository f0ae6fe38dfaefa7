/*
 * Measures and places a row of blocks with one routine, so the height reported to the parent and
 * the geometry set later come from the same arithmetic. heightForWidth() runs arrange() as a dry
 * run; setGeometry() runs it again with the real rectangle and also tells the dividers. Both
 * passes rely on the design widths stored with the blocks, not on the widgets' current sizes.
 */
#include "components/footer_blocks_layout.h"

#include <QWidget>

FooterBlocksLayout::FooterBlocksLayout(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

FooterBlocksLayout::~FooterBlocksLayout()
{
    for (const Block &block : std::as_const(m_blocks))
        delete block.item;
}

void FooterBlocksLayout::addBlock(QWidget *block, int designWidth, std::function<void(bool)> setDivider)
{
    // A layout has to reparent the widget itself. QWidgetItem only points at it, which is why the
    // destructor's deletes leave the widgets to their parent.
    addChildWidget(block);
    m_blocks.append({new QWidgetItem(block), designWidth, std::move(setDivider)});
    invalidate();
}

void FooterBlocksLayout::addItem(QLayoutItem *item)
{
    m_blocks.append({item, item->sizeHint().width(), {}});
}

QLayoutItem *FooterBlocksLayout::itemAt(int index) const
{
    // QLayout walks its items until it gets null, so an index past the end must not assert.
    return index >= 0 && index < m_blocks.size() ? m_blocks.at(index).item : nullptr;
}

QLayoutItem *FooterBlocksLayout::takeAt(int index)
{
    if (index < 0 || index >= m_blocks.size())
        return nullptr;
    return m_blocks.takeAt(index).item;
}

int FooterBlocksLayout::designTotal() const
{
    int total = 0;
    for (const Block &block : m_blocks)
        total += block.designWidth;
    return total;
}

bool FooterBlocksLayout::fitsOneRow(int width) const
{
    // Three blocks of 300 need 900 + 2 * 18 = 936; the max() keeps an empty layout from counting a
    // negative gap.
    return width >= designTotal() + minimumGap * std::max(0, int(m_blocks.size()) - 1);
}

QSize FooterBlocksLayout::sizeHint() const
{
    const int width = designTotal() + minimumGap * std::max(0, int(m_blocks.size()) - 1);
    return QSize(width, heightForWidth(width));
}

QSize FooterBlocksLayout::minimumSize() const
{
    // Blocks shrink to the row; only their own minimums bound it.
    int width = 0;
    for (const Block &block : m_blocks)
        width = std::max(width, block.item->minimumSize().width());
    return QSize(width, 0);
}

int FooterBlocksLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void FooterBlocksLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

namespace {

int blockHeight(QLayoutItem *item, int width)
{
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

} // namespace

int FooterBlocksLayout::arrange(const QRect &rect, bool apply) const
{
    const int n = int(m_blocks.size());
    if (n == 0)
        return 0;
    if (fitsOneRow(rect.width())) {
        // Equal space between the blocks; the last one ends at the right edge.
        const int spare = rect.width() - designTotal();
        int x = rect.x();
        int height = 0;
        for (int i = 0; i < n; ++i) {
            const Block &block = m_blocks.at(i);
            const int h = blockHeight(block.item, block.designWidth);
            if (apply) {
                block.item->setGeometry(QRect(x, rect.y(), block.designWidth, h));
                if (block.setDivider)
                    block.setDivider(i < n - 1);
            }
            height = std::max(height, h);
            x += block.designWidth;
            // Spare pixels that do not divide evenly go to the first gaps: 100 over three gaps
            // gives 34, 33, 33. A single block never gets here, so n - 1 is not zero.
            if (i < n - 1)
                x += spare / (n - 1) + (i < spare % (n - 1) ? 1 : 0);
        }
        return height;
    }
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (int i = 0; i < n; ++i) {
        const Block &block = m_blocks.at(i);
        const int w = std::min(block.designWidth, rect.width());
        if (x > 0 && x + w > rect.width()) {
            y += rowHeight + wrappedRowGap;
            x = 0;
            rowHeight = 0;
        }
        const int h = blockHeight(block.item, w);
        if (apply) {
            block.item->setGeometry(QRect(rect.x() + x, rect.y() + y, w, h));
            if (block.setDivider) {
                // Repeats the wrap test for the next block before it is placed. With width 700 and
                // blocks of 300, the first sees 632 and keeps its divider, the second sees 964 and
                // ends the row. The n - 1 check comes first so that at(i + 1) stays in range.
                const bool endsRow =
                    i == n - 1
                    || x + w + wrappedColumnGap + std::min(m_blocks.at(i + 1).designWidth, rect.width()) > rect.width();
                block.setDivider(!endsRow);
            }
        }
        rowHeight = std::max(rowHeight, h);
        x += w + wrappedColumnGap;
    }
    return y + rowHeight;
}
