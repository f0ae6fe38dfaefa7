/*
 * Paints a dark banner whose text is revealed once, above two strips that scroll in opposite
 * directions. A strip's load renders its picture on a worker thread through a table shared by the
 * strips; the result returns to the UI thread, and paintEvent blits copies of it at the offset set
 * by onValue. restart ties size, picture and animation together and must run after a change of
 * size. The section sets the strips' heights and positions in resizeEvent, and starts the reveal
 * from scrolling, resizing or a timer, whichever comes first.
 */
#include "pages/home/smart_pdf_banner_section.h"

#include "assets/asset_images.h"
#include "components/home_section_layout.h"
#include "core/app_colors.h"
#include "pages/global_section/on_screen_watcher.h"
#include "pages/global_section/text_block.h"
#include "util/ui_style.h"

#include <QFutureWatcher>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTimer>
#include <QVariantAnimation>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

const QColor background(0x0D, 0x0D, 0x0D);
constexpr int frameMs = 30;

// A strip picture ready to blit: scaled to the strip's device pixels over the
// banner's background, or the reason it could not be made.
struct StripPicture {
    QImage image;
    QString error;
};

// Runs on a worker thread, so it works on QImage alone and touches no widget. Failure comes back
// as a null image with a reason.
StripPicture renderStrip(const QString &asset, int decodeWidth, QSize devicePixels, qreal dpr)
{
    const int decodeHeight = std::max(1, int(std::lround(decodeWidth / MarqueeMetrics::pictureAspect)));
    const std::optional<QImage> decoded = Assets::image(asset, QSize(decodeWidth, decodeHeight), 1.0);
    if (!decoded)
        return {QImage(), Assets::exists(asset) ? QStringLiteral("cannot decode %1").arg(asset)
                                                : QStringLiteral("no such asset %1").arg(asset)};
    // RGB32 holds no alpha, so transparent parts of the picture take the background here, once,
    // and later frames need no blending.
    QImage out(devicePixels, QImage::Format_RGB32);
    out.fill(background);
    {
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(QPoint(0, 0), devicePixels), *decoded);
    }
    // Set after painting: with the ratio already in place, the painter would scale the target
    // rectangle, which is given in device pixels.
    out.setDevicePixelRatio(dpr);
    return {out, QString()};
}

// Both strips show the same picture at the same size: one render serves both,
// and its failure is reported once.
struct SharedStrip {
    QFuture<StripPicture> future;
    bool reported = false;
};

// Reached from load and its finished handler, both on the UI thread, so the table needs no lock.
// renderStrip must stay out of it.
QHash<QString, SharedStrip> &sharedStrips()
{
    static QHash<QString, SharedStrip> strips;
    return strips;
}

} // namespace

ScrollingMarqueeBanner::ScrollingMarqueeBanner(int height, bool reversed, QWidget *parent, const QString &asset)
    : QWidget(parent), m_asset(asset), m_reversed(reversed)
{
    setObjectName(QStringLiteral("marqueeStrip"));
    // Qt does not clear the area before painting, so paintEvent has to cover every exposed pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, &ScrollingMarqueeBanner::onValue);
    m_watcher = new OnScreenWatcher(this);
    connect(m_watcher, &OnScreenWatcher::onScreenChanged, this, &ScrollingMarqueeBanner::onScreenChanged);
}

void ScrollingMarqueeBanner::setStripHeight(int height)
{
    if (height != this->height())
        setFixedHeight(height);
}

qreal ScrollingMarqueeBanner::pictureWidth() const
{
    return MarqueeMetrics::pictureWidth(height());
}

int ScrollingMarqueeBanner::durationMs() const
{
    return MarqueeMetrics::durationMs(pictureWidth());
}

bool ScrollingMarqueeBanner::isMoving() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

QSize ScrollingMarqueeBanner::sizeHint() const
{
    return QSize(800, height());
}

// The size check keeps a strip that is hidden and shown again at the same size from jumping back
// to its start. A resize while hidden is skipped by resizeEvent and caught up here.
void ScrollingMarqueeBanner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Sizes are known after the first frame.
    QTimer::singleShot(0, this, [this] {
        if (m_laidOut != size())
            restart();
    });
}

void ScrollingMarqueeBanner::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isVisible() && m_laidOut != size())
        restart();
}

void ScrollingMarqueeBanner::restart()
{
    m_laidOut = size();
    load();
    const int duration = durationMs();
    m_animation->stop();
    m_offset = 0;
    // Without a usable duration there is nothing to animate; the strip is just repainted where it
    // stands.
    if (duration <= 0) {
        update();
        return;
    }
    m_animation->setDuration(duration);
    // Sets the starting position now, since the animation stays stopped while the strip is off
    // screen. onScreenChanged starts it later.
    onValue(0.0);
    if (m_watcher->isOnScreen())
        m_animation->start();
}

void ScrollingMarqueeBanner::load()
{
    const qreal dpr = devicePixelRatioF();
    const qreal w = pictureWidth();
    const int decodeWidth = MarqueeMetrics::decodeWidth(w, dpr);
    // Sizes are rounded to whole device pixels and kept at 1 or more: a height of 155 at a ratio
    // of 1.5 is 232.5 and becomes 233.
    const QSize devicePixels(std::max(1, int(std::lround(w * dpr))), std::max(1, int(std::lround(height() * dpr))));
    const QString key = QStringLiteral("%1|%2|%3x%4")
                            .arg(m_asset)
                            .arg(decodeWidth)
                            .arg(devicePixels.width())
                            .arg(devicePixels.height());
    // The asset is fixed at construction, so a matching size means the same picture. Otherwise the
    // old picture stays on show until the new one arrives.
    if (!m_image.isNull() && m_image.size() == devicePixels)
        return;
    QHash<QString, SharedStrip> &strips = sharedStrips();
    if (!strips.contains(key)) {
        // Only the sizes in use are kept; a strip of another size is dropped once it has finished.
        for (auto it = strips.begin(); it != strips.end();) {
            // The count is read again at each step, so three finished entries shrink to two before
            // the insert. A running render stays for another strip to join. Strips that already
            // took a dropped picture keep it, as QImage shares its data by reference count.
            if (it->future.isFinished() && strips.size() > 2)
                it = strips.erase(it);
            else
                ++it;
        }
        // The job gets copies of its arguments and no pointer to the strip, which may be destroyed
        // while the render runs.
        strips.insert(key, SharedStrip{QtConcurrent::run(renderStrip, m_asset, decodeWidth, devicePixels, dpr)});
    }
    // Marks earlier requests as outdated. If the strip grows from 155 to 200 during its first
    // render, that result carries generation 1, finds 2 and is dropped.
    const quint64 generation = ++m_generation;
    auto *watcher = new QFutureWatcher<StripPicture>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, key, generation] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        const StripPicture picture = watcher->result();
        // A failure also clears the old picture. Its entry stays in the table with the finished
        // future, so the next load with that key gets the same failure without a new decode.
        m_failed = picture.image.isNull();
        m_image = picture.image;
        if (m_failed) {
            auto it = sharedStrips().find(key);
            if (it != sharedStrips().end() && !it->reported) {
                it->reported = true;
                qDebug().noquote() << QStringLiteral("SmartPdfBannerSection: failed to load banner: ") + picture.error;
            }
        }
        update();
    });
    // Connected first, so that finished is also received when the other strip's render has already
    // ended.
    watcher->setFuture(strips.value(key).future);
}

void ScrollingMarqueeBanner::onScreenChanged(bool onScreen)
{
    if (onScreen) {
        // Resuming keeps the position where the strip was paused. A stopped animation is started
        // only if restart has run for this size: QVariantAnimation has a nonzero default duration,
        // so the duration alone would not show that.
        if (m_animation->state() == QAbstractAnimation::Paused)
            m_animation->resume();
        else if (m_animation->state() == QAbstractAnimation::Stopped && m_animation->duration() > 0
                 && m_laidOut == size())
            m_animation->start();
    } else if (m_animation->state() == QAbstractAnimation::Running) {
        m_animation->pause();
    }
}

void ScrollingMarqueeBanner::onValue(const QVariant &value)
{
    m_offset = MarqueeMetrics::offset(pictureWidth(), value.toReal(), m_reversed);
    // Whole device pixels: the picture is blitted, never resampled, and an
    // unchanged position costs no frame.
    const int shown = int(std::lround(m_offset * devicePixelRatioF()));
    if (shown == m_shownOffset && !m_image.isNull())
        return;
    // About 30 frames a second: a step of two pixels reads as smoothly as one
    // and costs half as much.
    if (m_sinceFrame.isValid() && m_sinceFrame.elapsed() < frameMs && std::abs(shown - m_shownOffset) < 3)
        return;
    m_sinceFrame.restart();
    m_shownOffset = shown;
    update();
}

void ScrollingMarqueeBanner::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const qreal dpr = devicePixelRatioF();
    const qreal w = pictureWidth();
    const qreal pitch = w + MarqueeMetrics::gap;
    // Back to logical units from the rounded offset, not from m_offset, so that the first copy
    // starts on a whole device pixel.
    const qreal start = m_shownOffset / dpr;
    // The opaque picture covers the strip but for the gaps between its copies,
    // so only those are filled: every frame repaints the whole strip.
    QRegion uncovered(event->rect());
    if (!m_image.isNull()) {
        for (qreal x = start; x < width(); x += pitch)
            uncovered -= QRect(QPointF(x, 0).toPoint(), m_image.deviceIndependentSize().toSize());
    }
    for (const QRect &r : uncovered)
        p.fillRect(r, background);
    for (qreal x = start; x < width(); x += pitch) {
        if (x + w <= 0)
            continue;
        // While the first render is running neither branch applies, and the strip shows plain
        // background.
        if (!m_image.isNull()) {
            p.drawImage(QPointF(x, 0), m_image);
        } else if (m_failed) {
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath shape;
            shape.addRoundedRect(QRectF(x, 0, w, height()), 12, 12);
            p.fillPath(shape, QColor(0x1E, 0x1E, 0x1E));
            // Broken-image marks along the placeholder, so that it is seen to move.
            const int symbol = std::max(24, height() / 3);
            const QPixmap mark =
                UiStyle::symbolPixmap(QStringLiteral("broken_image"), symbol, QColor(0x77, 0x77, 0x77), dpr);
            // Marks start 160 px in, repeat every 420 px and must fit inside the copy: with a
            // width of 1000 and a symbol of 51 they stand at 160 and 580, as 1000 + 51 is too far.
            for (qreal sx = x + 160; sx + symbol < x + w; sx += 420) {
                if (sx + symbol > 0 && sx < width())
                    p.drawPixmap(QPointF(sx, (height() - symbol) / 2.0), mark);
            }
        }
    }
}

// ---------------------------------------------------------------------------

SmartPdfBannerSection::SmartPdfBannerSection(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("smartPdfBannerSection"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_title = std::make_unique<TextBlock>(QStringLiteral("Highly Experienced & Smart Paperlane"), TextStyle{},
                                          QList<TextHighlight>{{QStringLiteral("Smart"), QColor(0xFF, 0x4D, 0x55)}});
    m_subtitle = std::make_unique<TextBlock>(
        QStringLiteral("Manage your PDF workflow with a powerful Paperlane designed for speed, simplicity, and "
                       "productivity."),
        TextStyle{});
    m_first = new ScrollingMarqueeBanner(155, false, this);
    m_second = new ScrollingMarqueeBanner(155, true, this);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(revealMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_reveal = v.toReal();
        // Just the text area above the first strip is repainted; the strips draw themselves.
        update(0, 0, width(), m_first->y());
    });
    m_watcher = new OnScreenWatcher(this);
    connect(m_watcher, &OnScreenWatcher::moved, this, &SmartPdfBannerSection::tryReveal);
    // m_styledStep is still empty, so this call does set the styles and the text can be measured
    // before the first resize.
    applyStyles(LayoutStep::narrow);
}

// Defined here because the header only declares TextBlock, and unique_ptr needs the full type to
// delete it.
SmartPdfBannerSection::~SmartPdfBannerSection() = default;

SmartPdfBannerSection::Metrics SmartPdfBannerSection::metricsFor(int width) const
{
    const LayoutStep step = layoutStepFor(width);
    const int margin = HomeSectionLayout::sideMargin(width);
    // The text takes the width between the side margins, at most 900 and not below 0 in a very
    // narrow window.
    return Metrics{byStep(step, 48, 60, 72), std::min(900, std::max(0, width - 2 * margin)), 14,
                   byStep(step, 155, 200, 240), 16};
}

void SmartPdfBannerSection::applyStyles(LayoutStep step)
{
    if (m_styledStep == step)
        return;
    m_styledStep = step;
    m_title->setStyle(TextStyle{byStep(step, 30, 40, 46), 700, Qt::white, 1.2, Qt::AlignHCenter});
    m_subtitle->setStyle(TextStyle{byStep(step, 15, 16, 18), 400, QColor(0xC4, 0xC4, 0xC4), 1.5, Qt::AlignHCenter});
}

// Text height depends on the font size, so the styles for the asked width are set before
// measuring, hence the const_cast. The sum must match the layout in resizeEvent: with the first
// value of each byStep, the parts other than text come to 48 + 14 + 36 + 310 + 16 + 48 = 472.
int SmartPdfBannerSection::heightForWidth(int width) const
{
    const Metrics m = metricsFor(width);
    const_cast<SmartPdfBannerSection *>(this)->applyStyles(layoutStepFor(width));
    return m.padding + m_title->heightForWidth(m.textWidth) + m.textGap + m_subtitle->heightForWidth(m.textWidth)
           + byStep(layoutStepFor(width), 36, 44, 52) + 2 * m.stripHeight + m.stripGap + m.padding;
}

QSize SmartPdfBannerSection::sizeHint() const
{
    return QSize(1200, heightForWidth(1200));
}

QRect SmartPdfBannerSection::textRect() const
{
    const Metrics m = metricsFor(width());
    return QRect((width() - m.textWidth) / 2, m.padding, m.textWidth,
                 m_title->heightForWidth(m.textWidth) + m.textGap + m_subtitle->heightForWidth(m.textWidth));
}

void SmartPdfBannerSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyStyles(step());
    const Metrics m = metricsFor(width());
    const QRect text = textRect();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: text from 48 with a
    // height of 100 ends at 147, and a gap of 36 puts the strip at 184.
    const int top = text.bottom() + 1 + byStep(step(), 36, 44, 52);
    // The fixed heights change before the geometry is set, as setGeometry would otherwise be held
    // to the old height.
    m_first->setStripHeight(m.stripHeight);
    m_second->setStripHeight(m.stripHeight);
    m_first->setGeometry(0, top, width(), m.stripHeight);
    m_second->setGeometry(0, top + m.stripHeight + m.stripGap, width(), m.stripHeight);
    tryReveal();
}

void SmartPdfBannerSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_firstFrameSeen)
        return;
    m_firstFrameSeen = true;
    // Waits for the event loop, so that the section's position is checked after pending layout
    // work.
    QTimer::singleShot(0, this, &SmartPdfBannerSection::tryReveal);
    // Whatever the scroll position, the text does not stay hidden for long.
    QTimer::singleShot(fallbackMs, this, [this] {
        if (!m_revealed && isVisible())
            playReveal();
    });
}

bool SmartPdfBannerSection::isInViewport() const
{
    const QRect r = m_watcher->rectInWindow();
    const int windowHeight = window()->height();
    // In a window 1000 px high the section counts once its top is above 920 and its lower edge
    // below 80.
    return r.top() + r.height() > 0.08 * windowHeight && r.top() < 0.92 * windowHeight;
}

void SmartPdfBannerSection::tryReveal()
{
    if (!m_revealed && isVisible() && isInViewport())
        playReveal();
}

void SmartPdfBannerSection::playReveal()
{
    if (m_revealed)
        return;
    // Set before the start, so later calls from scrolling or the timer cannot replay the
    // animation.
    m_revealed = true;
    m_animation->start();
}

void SmartPdfBannerSection::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), background);
    if (m_reveal <= 0)
        return;
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(m_reveal);
    // The text starts left of its place by 8.75 % of the window width: for 1200 px that is 105 px
    // at progress 0, 52.5 at one half and 0 at the end.
    const qreal shift = -0.35 * 0.25 * window()->width() * (1.0 - m_reveal);
    const QRect text = textRect();
    const int titleHeight = m_title->heightForWidth(text.width());
    m_title->paint(p, QRectF(text.left() + shift, text.top(), text.width(), titleHeight));
    m_subtitle->paint(p, QRectF(text.left() + shift, text.top() + titleHeight + metricsFor(width()).textGap,
                                text.width(), m_subtitle->heightForWidth(text.width())));
}
