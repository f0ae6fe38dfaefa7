#pragma once

#include "data/content.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPainter;
class QPropertyAnimation;
class QScrollArea;
class QVBoxLayout;
class Topbar;

// The round brand red button that brings the page back to the top.
class ScrollToTopButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(qreal reveal READ reveal WRITE setReveal)
public:
    static constexpr int diameter = 48;
    static constexpr int shadow = 6;

    explicit ScrollToTopButton(QWidget *parent = nullptr);

    // 0 hidden (transparent, shifted down by 40 % of its height), 1 shown.
    qreal reveal() const { return m_reveal; }
    void setReveal(qreal reveal);
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    // Where it rests when fully shown; the shift is applied on top of it.
    void setRestPosition(QPoint topLeft);

    QSize sizeHint() const override { return QSize(diameter + 2 * shadow, diameter + 2 * shadow); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void place();
    void paintFace(QPainter &painter);

    QPixmap m_face;
    QPixmap m_pressedFace;
    qreal m_reveal = 0.0;
    bool m_shown = false;
    QPoint m_rest;
    QPropertyAnimation *m_animation;
};

// The frame of every site page: the pinned 68 px top bar, the page's blocks
// in one vertically scrolling column, and the scroll-to-top button that shows
// once the page has scrolled more than 200 px.
class StickyTopbarScrollView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int scrollThreshold = 200;
    static constexpr int scrollToTopMs = 450;

    StickyTopbarScrollView(QStringList navItems, QList<ToolCategory> converterGroups, QList<ToolEntry> editSignItems,
                           int activeIndex, QList<QWidget *> children, QWidget *parent = nullptr);

    // The frame as every page uses it: the four labels and the catalogue's menus.
    static StickyTopbarScrollView *forPage(int activeIndex, QList<QWidget *> children, QWidget *parent = nullptr);
    // The same, with a new site footer added after the blocks.
    static StickyTopbarScrollView *withFooter(int activeIndex, QList<QWidget *> blocks, QWidget *parent = nullptr);

    Topbar *topbar() const { return m_topbar; }
    QScrollArea *scrollArea() const { return m_scroll; }
    ScrollToTopButton *scrollToTopButton() const { return m_toTop; }
    bool showScrollToTop() const { return m_showScrollToTop; }
    // The column holding the page's blocks.
    QWidget *content() const { return m_content; }

    void onScroll();
    void scrollToTop();
    // Shows `block` (one of the page's blocks) at the top of the view, and
    // keeps it there while the blocks above it settle their heights, until the
    // user scrolls. Its place is only known once the column is laid out.
    void anchorTo(QWidget *block);
    QWidget *anchor() const { return m_anchor; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeOverlays();
    void applyAnchor();
    void releaseAnchor();

    Topbar *m_topbar;
    QScrollArea *m_scroll;
    QWidget *m_content;
    QWidget *m_shadow;
    ScrollToTopButton *m_toTop;
    QPointer<QPropertyAnimation> m_scrollAnimation;
    bool m_showScrollToTop = false;
    QPointer<QWidget> m_anchor;
};
