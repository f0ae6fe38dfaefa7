#pragma once

#include <QColor>
#include <QLayout>
#include <QWidget>

#include <optional>

// Lays out one item centred at most `maxWidth` wide, with side margins that
// follow the available width (18 / 64 / 200 px at the 980 and 1400 steps) and
// fixed space above and below. Reports height-for-width so that a section
// grows to fit its wrapped content.
class CenteredContentLayout : public QLayout
{
public:
    explicit CenteredContentLayout(QWidget *parent = nullptr, int verticalPadding = 0, int maxWidth = 1500);
    ~CenteredContentLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return m_item ? 1 : 0; }
    QLayoutItem *itemAt(int index) const override { return index == 0 ? m_item : nullptr; }
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

    int verticalPadding() const { return m_verticalPadding; }
    // Sections whose padding follows their width step change it on the way.
    void setVerticalPadding(int padding)
    {
        m_verticalPadding = padding;
        invalidate();
    }

    // The content rectangle for a given outer rectangle.
    QRect contentRect(const QRect &outer) const;

private:
    QLayoutItem *m_item = nullptr;
    int m_verticalPadding;
    int m_maxWidth;
};

struct HomeSectionLayout {
    // The side margin of site content at a width.
    static int sideMargin(int width);

    // Wraps a section's content: at most 1500 px wide, centred at the top,
    // `verticalPadding` above and below, margins from the section's own width;
    // `color` fills the whole section behind it.
    static QWidget *sectionShell(QWidget *child, int verticalPadding, std::optional<QColor> color = std::nullopt);
};
