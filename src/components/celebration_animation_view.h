#pragma once

#include "assets/lottie_animation.h"

#include <QByteArray>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <optional>

// Plays a looping vector animation (by default the bundled celebration),
// scaled to fit and centred. When the animation cannot be loaded the view stays
// empty, isLoaded() is false and loadFailed() is emitted once the event loop
// runs, so that its host can show its own fallback instead.
class CelebrationAnimationView : public QWidget
{
    Q_OBJECT

public:
    explicit CelebrationAnimationView(QWidget *parent = nullptr);
    // Plays `json` instead of the bundled animation.
    explicit CelebrationAnimationView(const QByteArray &json, QWidget *parent = nullptr);

    bool isLoaded() const { return m_animation.has_value(); }
    // The frame shown now, counted from 0; it advances only while the view is visible.
    int currentFrame() const { return m_frame; }

    QSize sizeHint() const override;

signals:
    void loadFailed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void start(std::optional<LottieAnimation> animation);
    void advance();

    std::optional<LottieAnimation> m_animation;
    QTimer m_timer;
    int m_frame = 0;
    QImage m_rendered; // m_frame at the current pixel size
    int m_renderedFrame = -1;
};
