#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

// Keeps a floating widget above the page, placed relative to an anchor widget.
// The floating widget becomes a raised child of the anchor's top-level window
// and is placed again whenever the anchor or any of its ancestors moves or
// resizes (scrolling moves the scrolled content, so that is covered too).
// While the anchor is not visible the floating widget is hidden.
class AnchoredOverlay : public QObject
{
    Q_OBJECT
public:
    // Gets the anchor's rectangle in window coordinates and the content's
    // size; returns the content's top-left corner in window coordinates. The
    // corner is then moved sideways as far as needed to keep the content
    // inside the window.
    using Placement = std::function<QPoint(const QRect &anchorInWindow, const QSize &contentSize)>;

    // Takes ownership of `content`.
    AnchoredOverlay(QWidget *anchor, QWidget *content, Placement placement, QObject *parent = nullptr);
    ~AnchoredOverlay() override;

    void show();
    void hide();
    bool isShown() const { return m_wanted; }
    QWidget *content() const { return m_content; }
    void reposition();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchAncestors();

    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_content;
    Placement m_placement;
    QList<QPointer<QWidget>> m_watched;
    bool m_wanted = false;
};
