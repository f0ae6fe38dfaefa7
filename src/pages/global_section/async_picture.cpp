/*
 * Renders asset pictures on worker threads and shows them in widgets. A resize of PictureView
 * works out the size it needs and hands it to its AsyncPicture, which asks request() at once or
 * after a short pause. request() answers from the shared cache or starts a worker, and the answer
 * comes back through a callback that stores the image and emits changed(), which repaints the
 * view. The cache and the pending counter are shared by the pictures of the whole program and have
 * no lock, so request() and cached() must be called from one thread, the UI thread.
 */
#include "pages/global_section/async_picture.h"

#include "assets/asset_images.h"
#include "util/ui_style.h"

#include <QCache>
#include <QFutureWatcher>
#include <QHash>
#include <QPainter>
#include <QResizeEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace AsyncPictures {

namespace {

// Raised when a worker starts and lowered in its finished handler, which runs in the thread that
// called request(). Cache hits never touch it.
int g_pending = 0;

QString keyOf(const QString &asset, QSize size, qreal dpr)
{
    // The ratio is part of the key because the same logical size needs other pixels on another
    // screen: a.png at 200 x 100 and ratio 1.5 gives "a.png|200x100|1.5".
    return QStringLiteral("%1|%2x%3|%4").arg(asset).arg(size.width()).arg(size.height()).arg(dpr);
}

// Rendered pictures by asset, size and pixel ratio; cost in bytes.
QCache<QString, std::optional<QImage>> &cache()
{
    // The limit is 64 MiB, counted in the costs given to insert(); beyond it the least recently
    // used entries are dropped.
    static QCache<QString, std::optional<QImage>> c(64 * 1024 * 1024);
    return c;
}

} // namespace

std::optional<QImage> cached(const QString &asset, QSize logicalSize, qreal dpr)
{
    // The pointer belongs to the cache and may die at a later insert, so the value is copied out.
    // A remembered failure also comes back as nullopt, just like a picture not rendered yet.
    if (const std::optional<QImage> *hit = cache().object(keyOf(asset, logicalSize, dpr)))
        return *hit;
    return std::nullopt;
}

void request(QObject *context, const QString &asset, QSize logicalSize, qreal dpr,
             std::function<void(std::optional<QImage>)> done)
{
    const QString key = keyOf(asset, logicalSize, dpr);
    // A remembered failure counts as a hit too, so a missing asset is not tried again while its
    // entry lasts. On a hit `done` runs before request() returns, so callers must be ready for
    // that.
    if (const std::optional<QImage> *hit = cache().object(key)) {
        done(*hit);
        return;
    }
    ++g_pending;
    auto *watcher = new QFutureWatcher<std::optional<QImage>>();
    QPointer<QObject> guard(context);
    // Connected before setFuture(), so that a quick worker's finish is not missed. The watcher has
    // no parent and frees itself here.
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, guard, key, done = std::move(done)] {
        --g_pending;
        const std::optional<QImage> result = watcher->result();
        // A failure has no bytes and costs 1. An image dearer than the whole cache is discarded by
        // insert(), which is why `done` gets the local `result` and not the cached entry.
        const qsizetype cost = result ? std::max<qsizetype>(1, result->sizeInBytes()) : 1;
        cache().insert(key, new std::optional<QImage>(result), cost);
        watcher->deleteLater();
        // The result is cached and the counter lowered even if the context has been deleted; just
        // the callback is skipped.
        if (guard)
            done(result);
    });
    watcher->setFuture(QtConcurrent::run([asset, logicalSize, dpr] { return Assets::image(asset, logicalSize, dpr); }));
}

int pendingCount()
{
    return g_pending;
}

} // namespace AsyncPictures

// ---------------------------------------------------------------------------

AsyncPicture::AsyncPicture(QString asset, QObject *parent) : QObject(parent), m_asset(std::move(asset))
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(80);
    connect(&m_debounce, &QTimer::timeout, this, &AsyncPicture::start);
}

void AsyncPicture::setAsset(const QString &asset)
{
    if (asset == m_asset)
        return;
    m_asset = asset;
    // Makes isCurrent() false for the new asset, while the old image stays on view until the new
    // one arrives.
    m_imageSize = {};
    start();
}

void AsyncPicture::setSize(QSize logicalSize, qreal dpr)
{
    // One empty side is allowed through; the call is dropped when both are empty.
    if (logicalSize.width() <= 0 && logicalSize.height() <= 0)
        return;
    if (logicalSize == m_size && qFuzzyCompare(dpr, m_dpr))
        return;
    const bool first = m_size.isEmpty() && m_image.isNull();
    m_size = logicalSize;
    m_dpr = dpr;
    // Going back to the size already shown needs no new picture.
    if (isCurrent())
        return;
    // The first picture is wanted at once; later sizes while resizing are coalesced.
    if (first || AsyncPictures::cached(m_asset, m_size, m_dpr))
        start();
    else
        m_debounce.start();
}

bool AsyncPicture::isCurrent() const
{
    return m_imageSize == m_size && qFuzzyCompare(m_imageDpr, m_dpr);
}

void AsyncPicture::start()
{
    m_debounce.stop();
    // Each start makes earlier callbacks stale: if request 5 finishes after request 6 was started,
    // its number no longer matches and its image is dropped.
    const quint64 generation = ++m_generation;
    const QSize size = m_size;
    const qreal dpr = m_dpr;
    AsyncPictures::request(this, m_asset, size, dpr, [this, generation, size, dpr](std::optional<QImage> image) {
        if (generation != m_generation)
            return; // a newer request will deliver
        m_failed = !image.has_value();
        // A failure clears the old image, so failed() and a non-null image never occur together.
        m_image = image.value_or(QImage());
        m_imageSize = size;
        m_imageDpr = dpr;
        emit changed();
    });
}

// ---------------------------------------------------------------------------

PictureView::PictureView(const QString &asset, PictureFit fit, QWidget *parent, const QString &fallbackSymbol)
    : QWidget(parent), m_fit(fit), m_picture(new AsyncPicture(asset, this)), m_symbol(fallbackSymbol)
{
    m_natural = Assets::naturalSize(asset);
    if (!m_natural.isEmpty())
        m_aspect = qreal(m_natural.width()) / m_natural.height();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(fit == PictureFit::fitWidth);
    setSizePolicy(policy);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_picture, &AsyncPicture::changed, this, qOverload<>(&QWidget::update));
}

void PictureView::setAspect(qreal aspect)
{
    // Zero and negative values are refused because heightForWidth() divides by the aspect.
    if (aspect > 0 && !qFuzzyCompare(aspect, m_aspect)) {
        m_aspect = aspect;
        updateGeometry();
        update();
    }
}

int PictureView::heightForWidth(int width) const
{
    return int(std::lround(width / m_aspect));
}

QSize PictureView::sizeHint() const
{
    return m_natural.isEmpty() ? QSize(120, 120) : m_natural;
}

QRectF PictureView::pictureRect() const
{
    const QSizeF box = size();
    if (m_fit == PictureFit::cover)
        return QRectF(QPointF(0, 0), box);
    // A box of unit height with the right aspect is scaled up: aspect 2 in a 300 x 200 widget
    // gives 300 x 150, placed at (0, 25).
    QSizeF s(m_aspect, 1);
    s.scale(box, Qt::KeepAspectRatio);
    return QRectF(QPointF((box.width() - s.width()) / 2, (box.height() - s.height()) / 2), s);
}

void PictureView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (width() <= 0 || height() <= 0)
        return;
    const QSize wanted = m_fit == PictureFit::cover ? coverSize(m_natural, size()) : pictureRect().size().toSize();
    // A very flat widget can round a side to 0, so each side is raised to at least 1.
    m_picture->setSize(wanted.expandedTo(QSize(1, 1)), devicePixelRatioF());
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage &image = m_picture->image();
    if (m_picture->failed()) {
        if (m_symbol.isEmpty())
            return;
        const int side = m_symbolSize > 0 ? m_symbolSize : int(std::min(width(), height()) * 0.5);
        p.drawPixmap(QPointF((width() - side) / 2.0, (height() - side) / 2.0),
                     UiStyle::symbolPixmap(m_symbol, side, QColor(0xED, 0x1B, 0x24), devicePixelRatioF()));
        return;
    }
    if (image.isNull())
        return;
    if (m_fit == PictureFit::cover)
        drawCoverImage(p, rect(), image);
    else
        drawContainedImage(p, pictureRect(), image);
}

QSize coverSize(QSize natural, QSize box)
{
    if (natural.isEmpty())
        return box;
    QSizeF s(natural);
    // 1600 x 900 covering 1000 x 700 becomes 1244.4 x 700. Rounding up to 1245 x 700 keeps the
    // picture from falling short of the box.
    s.scale(QSizeF(box), Qt::KeepAspectRatioByExpanding);
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

void drawCoverImage(QPainter &painter, const QRectF &target, const QImage &image)
{
    if (image.isNull() || target.isEmpty())
        return;
    QSizeF s = image.deviceIndependentSize();
    s.scale(target.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF drawn(target.center() - QPointF(s.width() / 2, s.height() / 2), s);
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    // An image that already has the drawn size is painted without scaling, which keeps it sharp; a
    // picture left from an earlier size is stretched until its successor arrives.
    if (drawn.size().toSize() == image.deviceIndependentSize().toSize())
        painter.drawImage(drawn.topLeft(), image);
    else
        painter.drawImage(drawn, image);
    painter.restore();
}

void drawContainedImage(QPainter &painter, const QRectF &box, const QImage &image)
{
    if (image.isNull() || box.isEmpty())
        return;
    QSizeF fitted = image.deviceIndependentSize();
    fitted.scale(box.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), image);
}
