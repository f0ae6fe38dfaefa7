#pragma once

#include "data/marketing_content.h"

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

class AsyncPicture;
class QPainter;
class ColumnGridLayout;
class OnScreenWatcher;
class QVariantAnimation;
class TextBlock;

// Sizes of the feature cards at one width step.
struct FeatureCardMetrics {
    int cardHeight = 268;
    int iconSize = 80;
    int titleSize = 22;
    int descriptionSize = 16;
    bool operator==(const FeatureCardMetrics &) const = default;
};

// One feature: icon, title and description, centred inside a ring painted
// with a turning sweep gradient. Hovering lifts the card by 6 % of its height
// and grows it to 104 % with a stronger shadow, over 250 ms. The widget keeps
// a margin around the card for the lift and the shadow.
class FeatureCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int overhang = 24;
    static constexpr qreal ringWidth = 2.5;
    static constexpr int radius = 18;

    FeatureCard(FeatureInfo feature, qreal phase, QWidget *parent = nullptr);
    ~FeatureCard() override;

    const FeatureInfo &feature() const { return m_feature; }
    qreal phase() const { return m_phase; }
    void setMetrics(const FeatureCardMetrics &metrics);
    // The grid's animation value in [0, 1); the ring turns by (value + phase) × 2π.
    void setRingValue(qreal value);
    qreal ringAngle() const; // degrees, clockwise
    qreal hoverProgress() const { return m_hover; }
    bool isHovered() const { return m_hovered; }
    bool showsFallbackIcon() const;
    QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovered(bool hovered);
    const QPixmap &body();
    const QPixmap &restingLayer();
    void paintRing(QPainter &painter, const QRectF &card);
    QRegion ringRegion() const;

    FeatureInfo m_feature;
    qreal m_phase;
    FeatureCardMetrics m_metrics;
    qreal m_ringValue = 0;
    qreal m_hover = 0;
    bool m_hovered = false;
    QVariantAnimation *m_hoverAnimation;
    AsyncPicture *m_icon;
    std::unique_ptr<TextBlock> m_title;
    std::unique_ptr<TextBlock> m_description;
    QPixmap m_body;  // fill, icon and texts at the card's size
    QPixmap m_layer; // the resting card with its shadow, at the widget's size
    QTimer m_prepare;
    QPainterPath m_ringOutline;
    QRectF m_ringCard;
};

// The grid of feature cards: 3, 2 or 1 columns from 1000 and 640 px. It owns
// the one 20-second turn of every card's ring, each card a further 1/n of a
// turn ahead, and runs it only while the grid can be seen.
class FeatureGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int turnMs = 20000;
    static constexpr int spacing = 24;

    explicit FeatureGrid(const QList<FeatureInfo> &features, QWidget *parent = nullptr);

    QList<FeatureCard *> cards() const { return m_cards; }
    void setMetrics(const FeatureCardMetrics &metrics);
    // The column count follows the width of the section around the grid.
    void setSectionWidth(int width);
    int columns() const;
    bool isAnimating() const;
    // Where the turn is, in [0, 1).
    qreal animationValue() const;

private:
    void onScreenChanged(bool onScreen);
    void tick();

    QList<FeatureCard *> m_cards;
    ColumnGridLayout *m_layout;
    QTimer m_frame;        // one frame of the turn while the grid is seen
    QElapsedTimer m_clock; // since the grid was last shown
    qint64 m_shownMs = 0;  // time shown before that
    OnScreenWatcher *m_watcher;
    int m_sectionWidth = 0;
};
