#pragma once

#include "core/section_rules.h"

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <memory>

class OnScreenWatcher;
class QVariantAnimation;
class TextBlock;

// An endless strip of the banner picture: two copies, each followed by 20 px,
// moving left (or right when reversed) at about 55 px/s so that the join never
// shows. The picture is decoded off the UI thread at a width clamped to
// 600 … 4096 pixels; a picture that cannot be loaded is logged once and a
// placeholder of the same size moves instead. The strip moves only while it
// can be seen.
class ScrollingMarqueeBanner : public QWidget
{
    Q_OBJECT
public:
    static inline const QString defaultAsset = QStringLiteral("assets/images/smart_pdf_banner.png");

    ScrollingMarqueeBanner(int height, bool reversed, QWidget *parent = nullptr, const QString &asset = defaultAsset);

    bool isReversed() const { return m_reversed; }
    void setStripHeight(int height);
    // Drawn width of one copy of the picture.
    qreal pictureWidth() const;
    int durationMs() const;
    bool isMoving() const;
    bool showsPlaceholder() const { return m_failed; }
    bool hasPicture() const { return !m_image.isNull(); }
    QVariantAnimation *animation() const { return m_animation; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void restart();
    void load();
    void onScreenChanged(bool onScreen);
    void onValue(const QVariant &value);

    QString m_asset;
    bool m_reversed;
    QImage m_image;
    bool m_failed = false;
    QVariantAnimation *m_animation;
    OnScreenWatcher *m_watcher;
    int m_shownOffset = 0; // device pixels, so a frame is drawn only when the strip moved
    QElapsedTimer m_sinceFrame;
    qreal m_offset = 0;
    quint64 m_generation = 0;
    QSize m_laidOut;
};

// The dark banner: its title and subtitle slide in from the left and fade in,
// once, when the section first comes into view (or 400 ms after it was first
// shown), above two marquee strips moving in opposite directions.
class SmartPdfBannerSection : public QWidget
{
    Q_OBJECT
public:
    static constexpr int revealMs = 850;
    static constexpr int fallbackMs = 400;

    explicit SmartPdfBannerSection(QWidget *parent = nullptr);
    ~SmartPdfBannerSection() override;

    LayoutStep step() const { return layoutStepFor(width()); }
    bool isRevealed() const { return m_revealed; }
    qreal revealProgress() const { return m_reveal; }
    ScrollingMarqueeBanner *strip(int index) const { return index == 0 ? m_first : m_second; }
    // Whether the section crosses the middle band of the window (8 % … 92 % of its height).
    bool isInViewport() const;
    void tryReveal();
    void playReveal();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Metrics {
        int padding;
        int textWidth;
        int textGap;
        int stripHeight;
        int stripGap;
    };
    Metrics metricsFor(int width) const;
    void applyStyles(LayoutStep step);
    QRect textRect() const;

    std::unique_ptr<TextBlock> m_title;
    std::unique_ptr<TextBlock> m_subtitle;
    ScrollingMarqueeBanner *m_first;
    ScrollingMarqueeBanner *m_second;
    OnScreenWatcher *m_watcher;
    QVariantAnimation *m_animation;
    bool m_revealed = false;
    bool m_firstFrameSeen = false;
    qreal m_reveal = 0;
    std::optional<LayoutStep> m_styledStep;
};
