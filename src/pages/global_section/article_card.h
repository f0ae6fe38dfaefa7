#pragma once

#include "data/marketing_content.h"

#include <QWidget>

#include <memory>

class TextBlock;

// Sizes of an article card.
struct ArticleCardMetrics {
    int tileHeight = 160;
    int symbolSize = 76;
    int titleSize = 18;
    int descriptionSize = 14;
    bool operator==(const ArticleCardMetrics &) const = default;
};

// The tag of an article: brand red 12 px text in a white box with a brand red
// outline (corner radius 6). Blog posts show their tag, expert cards "How To".
class TagBadge
{
public:
    static constexpr int height = 24;
    static int widthFor(const QString &tag);
    static void paint(QPainter &painter, QPointF topLeft, const QString &tag);
};

// A blog post or expert advice card: a tile in the article's colour with its
// symbol, the tag badge, the title and the description, on a white card with
// a soft shadow. A click, Enter or Space on the card opens its article's
// route (see open()). The card fills the widget but for a margin kept for
// the shadow, so cards of one row can share their height.
class ArticleCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int overhang = 16;
    static constexpr int radius = 14;

    ArticleCard(ArticleCardInfo info, ArticleCardMetrics metrics, QWidget *parent = nullptr);
    ~ArticleCard() override;

    const ArticleCardInfo &info() const { return m_info; }
    void setMetrics(const ArticleCardMetrics &metrics);
    // Height of the card (without the margin) at a card width.
    int cardHeightFor(int cardWidth) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // The route the card opens: its own when the app has it, else all tools.
    QString targetRoute() const;
    void open() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ArticleCardInfo m_info;
    ArticleCardMetrics m_metrics;
    std::unique_ptr<TextBlock> m_title;
    std::unique_ptr<TextBlock> m_description;
    bool m_pressed = false;
    QPoint m_pressPosition;
};
