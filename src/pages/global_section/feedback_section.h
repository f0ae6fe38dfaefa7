#pragma once

#include "data/marketing_content.h"
#include "pages/global_section/marketing_section.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class AsyncPicture;
class CircleArrow;
class OnScreenWatcher;
class QBoxLayout;
class QVariantAnimation;
class SectionHeading;
class TextBlock;

// One testimonial: avatar and quotation mark, the name in brand red, the
// country line, the message (at most five lines) and five stars. The widget
// keeps a margin around the card for its shadow.
class FeedbackCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int overhang = 16;

    explicit FeedbackCard(Testimonial testimonial, QWidget *parent = nullptr);
    ~FeedbackCard() override;

    const Testimonial &testimonial() const { return m_testimonial; }
    // Height of the card (without the margin) at a card width; the pager makes
    // every card as tall as the tallest, with the stars at the bottom.
    int cardHeightFor(int cardWidth) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Testimonial m_testimonial;
    std::unique_ptr<TextBlock> m_name;
    std::unique_ptr<TextBlock> m_country;
    std::unique_ptr<TextBlock> m_message;
    AsyncPicture *m_quote;
};

// The sliding pages of testimonials. It shows one page of `cardsPerPage`
// cards at a time, slides between pages and can be dragged sideways; it
// reports the page it comes to rest on.
class FeedbackPager : public QWidget
{
    Q_OBJECT
public:
    static constexpr int cardGap = 24;
    static constexpr int slideMs = 350;

    explicit FeedbackPager(const QList<Testimonial> &testimonials, QWidget *parent = nullptr);

    QList<FeedbackCard *> cards() const { return m_cards; }
    int cardsPerPage() const { return m_perPage; }
    int pageCount() const;
    // Position in pages (fractional while sliding or dragged).
    qreal offset() const { return m_offset; }
    bool isSliding() const;
    bool isDragging() const { return m_dragging; }

    // Regroups the cards and shows `page` at once.
    void setPaging(int cardsPerPage, int page);
    void slideTo(int page);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

signals:
    // The pages came to rest on `page` after a slide or a drag.
    void settled(int page);
    void dragStarted();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setOffset(qreal offset);
    void placeCards();
    int cardWidthFor(int width) const;

    QList<FeedbackCard *> m_cards;
    int m_perPage = 2;
    qreal m_offset = 0;
    int m_target = 0;
    QVariantAnimation *m_slide;
    bool m_pressed = false;
    bool m_dragging = false;
    qreal m_pressX = 0;
    qreal m_pressOffset = 0;
};

// Pills under the pages: one per page, the current one brand red and wider.
class PageIndicators : public QWidget
{
    Q_OBJECT
public:
    explicit PageIndicators(QWidget *parent = nullptr);
    void setPages(int count, int current);
    int count() const { return m_count; }
    int current() const { return m_current; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_count = 0;
    int m_current = 0;
};

// "What Our App User Says": the five testimonials in pages of two cards (from
// 980 px) or one, arrows, page indicators, and an auto-play that moves on 3 s
// after every page change while the section can be seen.
class FeedbackSection : public MarketingSection
{
    Q_OBJECT
public:
    static constexpr int autoPlayMs = 3000;

    explicit FeedbackSection(QWidget *parent = nullptr);

    int currentPage() const { return m_current; }
    int pageCount() const { return m_pageCount; }
    int cardsPerPage() const;
    FeedbackPager *pager() const { return m_pager; }
    CircleArrow *backArrow() const { return m_back; }
    CircleArrow *forwardArrow() const { return m_forward; }
    PageIndicators *indicators() const { return m_indicators; }
    const QTimer &autoPlayTimer() const { return m_autoPlay; }

    void goToPage(int target, int pageCount, bool restartAutoPlay = true);
    void startAutoPlay();
    void restartAutoPlay();
    void autoAdvance();

protected:
    void applyStep(LayoutStep step) override;
    void applyWidth(int width) override;

private:
    void onSettled(int page);
    void refreshControls();

    SectionHeading *m_heading;
    FeedbackPager *m_pager;
    CircleArrow *m_back;
    CircleArrow *m_forward;
    PageIndicators *m_indicators;
    QBoxLayout *m_row;
    QBoxLayout *m_controls;
    OnScreenWatcher *m_watcher;
    QTimer m_autoPlay;
    int m_current = 0;
    int m_pageCount = 0;
    bool m_sideArrows = true;
};
