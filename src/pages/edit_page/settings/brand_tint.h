#pragma once

#include "core/app_colors.h"

#include <QColor>

// The brand red at an opacity, for the tints of selected and hovered controls.
inline QColor brandRedTint(qreal opacity)
{
    QColor color = QColor::fromRgba(AppColors::brandRed);
    color.setAlphaF(float(opacity));
    return color;
}
