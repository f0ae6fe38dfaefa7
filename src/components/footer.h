#pragma once

#include <QGraphicsView>
#include <QWidget>

class FooterNewsletterSection;
class QGraphicsProxyWidget;
class QGraphicsScene;

// The footer's six blocks in one row, laid out at a design width and scaled
// uniformly to the width inside the margins, so a narrow window shrinks the
// row instead of wrapping it. The row stays fully interactive.
class FooterScaledRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int sideMargin = 50;
    static constexpr int verticalPadding = 24;
    static constexpr int minimumDesignWidth = 1500;

    explicit FooterScaledRow(QWidget *row, QWidget *parent = nullptr);

    // For a footer `width` wide: the row's design width and its scale.
    static int designWidthFor(int width);
    static qreal scaleFor(int width);

    qreal scale() const { return m_scale; }
    int designWidth() const { return m_designWidth; }
    QWidget *row() const { return m_row; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int rowHeight() const;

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

private:
    FooterScaledRow *m_scaledRow;
    FooterNewsletterSection *m_newsletter;
};
