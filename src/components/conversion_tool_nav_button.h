#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QPointF>

#include <functional>

class QVariantAnimation;

// One cell of the converter sidebar: a pale rounded tile with the tool's icon
// and label, outlined in brand red when it is the page's own tool. The whole
// tile is one tap target; a tap runs `onTap` (the page's own tool navigates
// too, to the same page).
class ConversionToolNavButton : public QAbstractButton
{
    Q_OBJECT
public:
    ConversionToolNavButton(QString label, QString asset, bool selected, std::function<void()> onTap, double iconSize,
                            double fontSize, double horizontalPadding, double verticalPadding, double gap = 6,
                            double radius = 8, QWidget *parent = nullptr);
    ~ConversionToolNavButton() override;

    const QString &label() const { return m_label; }
    const QString &asset() const { return m_asset; }
    bool isSelected() const { return m_selected; }
    double iconSize() const { return m_iconSize; }
    double fontSize() const { return m_fontSize; }
    // True when the icon asset could not be loaded and the PDF symbol stands in.
    bool showsFallbackIcon();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QFont labelFont() const;
    void ensureIcon(qreal devicePixelRatio);
    void startRipple(QPointF center);
    void fadeRipple();

    const QString m_label;
    const QString m_asset;
    const bool m_selected;
    const std::function<void()> m_onTap;
    const double m_iconSize;
    const double m_fontSize;
    const double m_horizontalPadding;
    const double m_verticalPadding;
    const double m_gap;
    const double m_radius;

    QImage m_icon;
    qreal m_iconRatio = 0; // device pixel ratio the icon was rendered for; 0 = not yet
    bool m_iconIsFallback = false;

    QPointF m_rippleCenter;
    double m_rippleRadius = 0;
    double m_rippleOpacity = 0;
    QVariantAnimation *m_rippleGrowth = nullptr;
    QVariantAnimation *m_rippleFade = nullptr;
    bool m_pressByMouse = false;
    bool m_keyboardFocus = false;
};
