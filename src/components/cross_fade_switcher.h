#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

// Shows one child at a time, centred, and cross-fades to the next one: the
// old child fades out while the new one fades in, then the old one is
// deleted. The switcher is as tall as the taller of the two while they fade.
class CrossFadeSwitcher : public QWidget
{
    Q_OBJECT
public:
    explicit CrossFadeSwitcher(QWidget *parent = nullptr);

    // Takes ownership of `next`; `durationMs` 0 switches at once.
    void switchTo(QWidget *next, int durationMs);
    QWidget *current() const { return m_current; }
    // The child on its way out, or null once the fade has ended.
    QWidget *outgoing() const { return m_outgoing; }
    bool isFading() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setFade(qreal t);
    void finishFade();
    void place(QWidget *child);

    QPointer<QWidget> m_current;
    QPointer<QWidget> m_outgoing;
    QVariantAnimation *m_fade;
};
