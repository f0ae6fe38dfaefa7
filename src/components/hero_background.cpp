/*
 * Paints the hero picture from a pixmap kept between paints, or a pale pink fill when there is no
 * picture.
 */
#include "components/hero_background.h"

#include "assets/asset_images.h"
#include "core/app_colors.h"

#include <QPainter>

void HeroBackground::paint(QPainter &painter, QSize size, qreal devicePixelRatio)
{
    // A null picture counts as stale, so a failed load is tried again on the next paint.
    if (m_picture.isNull() || m_picture.deviceIndependentSize().toSize() != size
        || m_picture.devicePixelRatio() != devicePixelRatio) {
        const std::optional<QImage> image =
            Assets::image(QStringLiteral("assets/images/convert_hero_section_bg.png"), size, devicePixelRatio);
        m_picture = image ? QPixmap::fromImage(*image) : QPixmap();
        m_picture.setDevicePixelRatio(devicePixelRatio);
    }
    if (m_picture.isNull())
        painter.fillRect(QRect(QPoint(0, 0), size), QColor::fromRgba(AppColors::palePinkLight));
    else
        painter.drawPixmap(0, 0, m_picture);
}
