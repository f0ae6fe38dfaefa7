#pragma once

#include <QByteArray>
#include <QWidget>

#include <optional>

class CelebrationAnimationView;
class QVariantAnimation;

// The success celebration of a conversion: a box 120 px tall (96 compact)
// playing the bundled animation in a loop, scaled to fit. When the animation
// cannot be loaded it shows the fallback instead: a pale red circle with a red
// check mark that pulses between 0.92 and 1.08 of its size, 900 ms each way.
// The pulse runs from creation until the view is removed.
class CelebrationAnimation : public QWidget
{
    Q_OBJECT
public:
    static constexpr int boxHeight = 120;
    static constexpr int compactBoxHeight = 96;
    static constexpr int fallbackDiameter = 72;
    static constexpr int pulseHalfPeriodMs = 900;
    static constexpr qreal pulseMin = 0.92;
    static constexpr qreal pulseMax = 1.08;

    // `animationJson` replaces the bundled animation (tests, previews).
    explicit CelebrationAnimation(bool compact, std::optional<QByteArray> animationJson = std::nullopt,
                                  QWidget *parent = nullptr);

    bool compact() const { return m_compact; }
    // Set once the animation failed to load; from then on only the fallback shows.
    bool useFallback() const { return m_useFallback; }
    // The fallback circle's current scale.
    qreal pulseScale() const { return m_pulseScale; }
    bool isPulsing() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFallback();
    void setPulsePhase(qreal phase);

    const bool m_compact;
    bool m_useFallback = false;
    CelebrationAnimationView *m_view = nullptr;
    QVariantAnimation *m_pulse = nullptr;
    qreal m_pulseScale = pulseMin;
};
