#pragma once

#include <QGraphicsView>
#include <QWidget>

class FooterNewsletterSection;
class QHBoxLayout;
class QGraphicsProxyWidget;
class QGraphicsScene;

// The footer's six blocks in one row, laid out at a design width and scaled
// uniformly to the width inside the margins, so a narrowing window first
// shrinks the row. Below the scale at which its text is still readable the
// blocks keep their size and wrap into rows instead. The row stays fully
// interactive.
class FooterScaledRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int sideMargin = 50;
    static constexpr int verticalPadding = 24;
    static constexpr int minimumDesignWidth = 1500;
    // 14 px text stays above 11 px down to this scale.
    static constexpr qreal minimumScale = 0.8;
    // Below this window width the margins shrink like the page sections'.
    static constexpr int narrowWidth = 980;
    static constexpr int narrowSideMargin = 18;

    explicit FooterScaledRow(QWidget *row, QWidget *parent = nullptr);

    // For a footer `width` wide: the row's design width and its scale.
    static int designWidthFor(int width);
    static qreal scaleFor(int width);
    static int sideMarginFor(int width);

    qreal scale() const { return m_scale; }
    int designWidth() const { return m_designWidth; }
    QWidget *row() const { return m_row; }
    // Whether the blocks are wrapped into rows (unscaled) rather than scaled.
    bool isWrapped() const;
    // The part of a widget of the row that shows on screen, in this widget's
    // coordinates: scaled, and clipped as the view and its scene clip it.
    QRect visibleRect(const QWidget *rowDescendant) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    static int availableFor(int width);
    int rowHeight() const;
    int rowHeightAt(int designWidth) const;
    void placeRow();

    QWidget *m_row;
    QGraphicsScene *m_scene;
    QGraphicsView *m_view;
    QGraphicsProxyWidget *m_proxy;
    qreal m_scale = 1.0;
    int m_designWidth = minimumDesignWidth;
};

// The site footer: brand, three link columns, follow-us and newsletter
// blocks, then the dark bottom bar with the legal notice.
class Footer : public QWidget
{
    Q_OBJECT
public:
    explicit Footer(QWidget *parent = nullptr);

    static void onCompanyLinkTap(const QString &label);
    static void onServiceLinkTap(const QString &label);
    static void onLegalLinkTap(const QString &label);
    static QString legalNotice();

    FooterScaledRow *scaledRow() const { return m_scaledRow; }
    FooterNewsletterSection *newsletter() const { return m_newsletter; }
    // The six blocks in reading order.
    const QList<QWidget *> &blocks() const { return m_blocks; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QWidget *> m_blocks;
    QHBoxLayout *m_bottomBar = nullptr;
    FooterScaledRow *m_scaledRow;
    FooterNewsletterSection *m_newsletter;
};
