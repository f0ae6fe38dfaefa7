#pragma once

#include <QColor>

// The site's palette and layout breakpoints, shared by every view.
namespace AppColors {
inline constexpr QRgb brandRed = 0xFFED1B24;  // accents, borders, buttons, spinners, warnings
inline constexpr QRgb brightRed = 0xFFFE0302; // headline accents and step numbers
inline constexpr QRgb darkText = 0xFF1B1B1B;
inline constexpr QRgb greyText = 0xFF6E6E6E;
inline constexpr QRgb palePink = 0xFFFFF0F1;
inline constexpr QRgb palePinkLight = 0xFFFFF5F5;
inline constexpr QRgb white = 0xFFFFFFFF;
} // namespace AppColors

namespace AppBreakpoints {
// A band includes its lower bound: width 980 is already "wide".
inline constexpr int compact = 640;
inline constexpr int medium = 980;
inline constexpr int wide = 1400;
inline constexpr int maxContentWidth = 1500;
} // namespace AppBreakpoints
