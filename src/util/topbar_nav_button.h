#pragma once

#include <QAbstractButton>

// A top-bar menu label: semi-bold, brand red while highlighted, near-black
// otherwise, optionally followed by a chevron. Hover and press show a pale
// pill behind the label; keyboard focus a brand red ring. Enter or Space
// presses it.
class TopbarNavButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Chevron { none, down, up };

    explicit TopbarNavButton(const QString &label, QWidget *parent = nullptr);

    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    void setChevron(Chevron chevron);
    Chevron chevron() const { return m_chevron; }
    // The colour the label is drawn in right now.
    QColor labelColor() const;
    bool isHovered() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_highlighted = false;
    Chevron m_chevron = Chevron::none;
};
