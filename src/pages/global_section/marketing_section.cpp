/*
 * Resizing drives the section: a new width picks a step, the step sets the shell's vertical
 * padding and calls applyStep(), and applyWidth() follows. The background takes a separate path,
 * in which the picture is requested at cover size, then composed with the colour into one cached
 * image that paintEvent() copies from. That cache is rebuilt when its pixel size no longer matches
 * the widget or when the picture reports a change.
 */
#include "pages/global_section/marketing_section.h"

#include "assets/asset_images.h"
#include "components/home_section_layout.h"
#include "pages/global_section/async_picture.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

MarketingSection::MarketingSection(QWidget *parent, int maxContentWidth) : QWidget(parent)
{
    m_shell = new CenteredContentLayout(this, 0, maxContentWidth);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("sectionBody"));
    m_shell->addWidget(m_body);
}

int MarketingSection::contentWidth() const
{
    return m_shell->contentRect(QRect(0, 0, width(), height())).width();
}

QVBoxLayout *MarketingSection::bodyColumn()
{
    // The column is created on the first call, and later calls return the same one.
    if (auto *column = qobject_cast<QVBoxLayout *>(m_body->layout()))
        return column;
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

void MarketingSection::setBackgroundColor(QColor color)
{
    m_color = color;
    // Opaque sections let the page scroll by moving pixels instead of repainting.
    setAttribute(Qt::WA_OpaquePaintEvent, color.isValid() && color.alpha() == 255);
    update();
}

void MarketingSection::setBackgroundPicture(const QString &asset)
{
    if (!m_picture) {
        m_picture = new AsyncPicture(asset, this);
        connect(m_picture, &AsyncPicture::changed, this, [this] {
            // A new picture can arrive at an unchanged size, which the size test in paintEvent()
            // would not notice, so the cache is emptied here.
            m_background = QImage();
            update();
        });
    } else {
        m_picture->setAsset(asset);
    }
    m_pictureNatural = Assets::naturalSize(asset);
    // Without a size yet, the request is left to the first resizeEvent().
    if (!size().isEmpty())
        m_picture->setSize(coverSize(m_pictureNatural, size()), devicePixelRatioF());
}

void MarketingSection::setVerticalPaddings(int narrow, int medium, int wide)
{
    m_paddings[0] = narrow;
    m_paddings[1] = medium;
    m_paddings[2] = wide;
    m_shell->setVerticalPadding(byStep(step(), narrow, medium, wide));
}

void MarketingSection::paintEvent(QPaintEvent *event)
{
    if (!m_color.isValid() && !m_picture)
        return;
    QPainter p(this);
    const qreal dpr = devicePixelRatioF();
    // The cache is measured in device pixels: 1000 x 400 at a ratio of 1.5 needs 1500 x 600.
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    // The background is composed once per size into an opaque picture, so a
    // repaint, however often it comes (every frame of a scroll), is a copy of the
    // rectangles that changed.
    if (m_picture && !m_picture->image().isNull() && m_background.size() != pixels) {
        m_background = QImage(pixels, QImage::Format_RGB32);
        m_background.setDevicePixelRatio(dpr);
        m_background.fill(m_color.isValid() ? m_color : QColor(Qt::white));
        QPainter compose(&m_background);
        compose.setRenderHint(QPainter::SmoothPixmapTransform);
        drawCoverImage(compose, QRectF(rect()), m_picture->image());
    }
    for (const QRect &r : event->region()) {
        // The target is in widget coordinates but the source is in image pixels, so at ratio 2 a
        // rectangle at (10, 20) reads from (20, 40). Until a picture is composed, the plain colour
        // stands in.
        if (m_background.size() == pixels)
            p.drawImage(r, m_background, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
        else if (m_color.isValid())
            p.fillRect(r, m_color);
    }
}

void MarketingSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // This comes before the early return because a change of height alone also changes the cover
    // size.
    if (m_picture && !size().isEmpty())
        m_picture->setSize(coverSize(m_pictureNatural, size()), devicePixelRatioF());
    // An unset step lets the first pass through even if the width seems unchanged, so applyStep()
    // runs at least once before the width is used.
    if (event->oldSize().width() == width() && m_step)
        return;
    const LayoutStep now = layoutStepFor(width());
    if (!m_step || *m_step != now) {
        m_step = now;
        m_shell->setVerticalPadding(byStep(now, m_paddings[0], m_paddings[1], m_paddings[2]));
        applyStep(now);
    }
    applyWidth(width());
}
