#pragma once

#include "core/section_rules.h"
#include "data/marketing_content.h"
#include "pages/global_section/marketing_section.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include <optional>

class ArticleCard;
class CircleArrow;
class CustomButton;
class OnScreenWatcher;
class QPropertyAnimation;
class SectionHeading;

// The sideways strip of expert cards: scrolls only horizontally, stops hard at
// both ends, can be dragged with any pointer, and leaves vertical wheel turns
// to the page.
class CarouselStrip : public QScrollArea
{
    Q_OBJECT
public:
    explicit CarouselStrip(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};

// "Expert Advice & Quick Tips": six cards in a strip that steps by one card's
// worth (three across from 980 px, one below), with arrows and an auto-play
// that steps every 3 s to the end and then back to the start, while the
// section can be seen; then "View All More", which opens the blog.
class ExpertAdviceSection : public MarketingSection
{
    Q_OBJECT
public:
    static constexpr int autoPlayMs = 3000;
    static constexpr int scrollMs = 350;

    explicit ExpertAdviceSection(QWidget *parent = nullptr,
                                 const QList<ArticleCardInfo> &cards = MarketingContent::expertAdviceCards());

    CarouselStrip *strip() const { return m_strip; }
    CircleArrow *backArrow() const { return m_back; }
    CircleArrow *forwardArrow() const { return m_forward; }
    CustomButton *viewAllButton() const { return m_viewAll; }
    QList<ArticleCard *> cards() const { return m_cards; }
    std::optional<qreal> scrollStep() const { return m_step; }
    bool canScrollBack() const { return m_canBack; }
    bool canScrollForward() const { return m_canForward; }
    const QTimer &autoPlayTimer() const { return m_autoPlay; }
    qreal offset() const;
    qreal maxOffset() const;

    void syncScrollStep(qreal step);
    void updateArrowState();
    void startAutoPlay();
    void restartAutoPlay();
    void autoAdvance();
    void scrollBy(qreal delta, bool restartAutoPlay = true);

protected:
    void applyStep(LayoutStep step) override;
    void applyWidth(int width) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCarousel();
    void placeCarousel();
    void animateTo(qreal offset);
    bool isRowOnScreen() const;

    SectionHeading *m_heading;
    QWidget *m_carousel;
    CarouselStrip *m_strip;
    QWidget *m_row;
    QList<ArticleCard *> m_cards;
    CircleArrow *m_back;
    CircleArrow *m_forward;
    CustomButton *m_viewAll = nullptr;
    QPointer<QPropertyAnimation> m_scroll;
    OnScreenWatcher *m_watcher;
    QTimer m_autoPlay;
    std::optional<qreal> m_step;
    ExpertCarouselMetrics m_metrics;
    bool m_canBack = false;
    bool m_canForward = false;
    int m_rowHeight = 0;
};
