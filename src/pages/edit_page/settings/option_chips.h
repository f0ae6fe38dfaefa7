#pragma once

#include <QAbstractButton>

#include <optional>

// A rounded pill the toolbar's tool rows are made of. It holds no editor data:
// the row tells it whether it is selected and listens to `clicked`. Brand red
// tint at 10 % when selected, 8 % while only hovered, light grey otherwise;
// the label is brand red when selected or hovered, else grey.
class OptionChip : public QAbstractButton
{
    Q_OBJECT
public:
    OptionChip(const QString &label, bool selected, QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHovered() const { return m_hovered; }
    // The colour of the label and of any leading content right now.
    QColor contentColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Width of what a chip draws before its label (0: only the label).
    virtual qreal leadingWidth() const { return 0; }
    virtual void paintLeading(QPainter &, const QRectF &) const {}

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovered(bool hovered);

    bool m_selected = false;
    bool m_hovered = false;
};

// The crop row's scope: "All pages" or "Current page".
class CropScopeChip : public OptionChip
{
    Q_OBJECT
public:
    using OptionChip::OptionChip;
};

// A plain text chip (the text row's "Small", "Medium", "Large").
class FilterOptionChip : public OptionChip
{
    Q_OBJECT
public:
    using OptionChip::OptionChip;
};

// The filter row's scope: a Material symbol in the label's colour, then the label.
class FilterScopeIconChip : public OptionChip
{
    Q_OBJECT
public:
    static constexpr int iconSize = 18;

    FilterScopeIconChip(const QString &icon, const QString &label, bool selected, QWidget *parent = nullptr);
    const QString &icon() const { return m_icon; }

protected:
    qreal leadingWidth() const override;
    void paintLeading(QPainter &painter, const QRectF &box) const override;

private:
    QString m_icon;
};

// One output page size: the sheet's shape (24 px high, 24 × aspectRatio wide;
// 18 px wide without a ratio, for "Original"), then the label.
class SizeOptionChip : public OptionChip
{
    Q_OBJECT
public:
    static constexpr qreal shapeHeight = 24;
    static constexpr qreal shapeWidthWithoutRatio = 18;

    SizeOptionChip(const QString &label, std::optional<double> aspectRatio, bool selected, QWidget *parent = nullptr);
    const std::optional<double> &aspectRatio() const { return m_aspectRatio; }
    QSizeF shapeSize() const;

protected:
    qreal leadingWidth() const override;
    void paintLeading(QPainter &painter, const QRectF &box) const override;

private:
    std::optional<double> m_aspectRatio;
};
