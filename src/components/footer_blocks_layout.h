#pragma once

#include <QLayout>
#include <QList>

// The footer's blocks: one row spread edge to edge with equal gaps when the
// blocks fit at their design widths, otherwise wrapped left to right into as
// many rows as needed, each block at most as wide as the row. Blocks are
// aligned at their tops; a block that ends a row loses its divider.
class FooterBlocksLayout : public QLayout
{
public:
    static constexpr int minimumGap = 18;
    static constexpr int wrappedColumnGap = 32;
    static constexpr int wrappedRowGap = 28;

    explicit FooterBlocksLayout(QWidget *parent = nullptr);
    ~FooterBlocksLayout() override;

    // `setDivider` is told whether the block shows its divider where it stands.
    void addBlock(QWidget *block, int designWidth, std::function<void(bool)> setDivider = {});

    // Whether the blocks fit in one row at this width.
    bool fitsOneRow(int width) const;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_blocks.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Block {
        QLayoutItem *item;
        int designWidth;
        std::function<void(bool)> setDivider;
    };
    // Places the blocks inside `rect` (only when `apply`); returns the height used.
    int arrange(const QRect &rect, bool apply) const;
    int designTotal() const;

    QList<Block> m_blocks;
};
