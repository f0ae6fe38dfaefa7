/*
 * Derives the app's colours, fonts and Qt palette from one seed colour and a few text sizes.
 * themeData fills the scheme and text styles first; palette and baseFont then read only from that
 * filled data, so a changed seed reaches the widgets through the scheme.
 */
#include "core/app_theme.h"

namespace {

// Tone of a colour in the seed's hue: 0 is black, 100 is white. Lightness in HSL
// is a close enough stand-in for perceptual tone for a red seed.
QColor tone(QColor seed, int toneValue, double chromaScale = 1.0)
{
    float h, s, l, a;
    seed.getHslF(&h, &s, &l, &a);
    // Hue is kept, lightness is replaced and saturation is scaled: a seed saturation of 0.8 with
    // tone 40 and scale 0.35 gives saturation 0.28 and lightness 0.4. A grey seed reports hue -1,
    // which becomes 0. The seed's alpha is dropped, so results are opaque.
    return QColor::fromHslF(h < 0 ? 0 : h, std::clamp(float(s * chromaScale), 0.f, 1.f), toneValue / 100.f);
}

int qtWeight(int cssWeight)
{
    // QFont::Weight uses the same numeric scale as CSS, so clamping is the only conversion needed.
    return std::clamp(cssWeight, 100, 900);
}

} // namespace

QFont AppTextStyle::font() const
{
    QFont f(AppTheme::fontFamily);
    // Despite its name, pointSize is applied in pixels: displayLarge is 52 pixels high, whatever
    // the screen's DPI.
    f.setPixelSize(pointSize);
    f.setWeight(QFont::Weight(qtWeight(weight)));
    return f;
}

AppColorScheme AppColorScheme::fromSeed(QColor seed)
{
    AppColorScheme s;
    s.primary = tone(seed, 40);
    s.onPrimary = Qt::white;
    // A container and its text sit at opposite ends of the tone scale, 90 against 10, which keeps
    // the text readable for any seed hue.
    s.primaryContainer = tone(seed, 90);
    s.onPrimaryContainer = tone(seed, 10);
    s.secondary = tone(seed, 40, 0.35);
    s.onSecondary = Qt::white;
    s.surface = tone(seed, 98, 0.08);
    s.onSurface = tone(seed, 10, 0.08);
    s.surfaceVariant = tone(seed, 90, 0.16);
    s.onSurfaceVariant = tone(seed, 30, 0.16);
    s.outline = tone(seed, 50, 0.12);
    // The error colour is fixed and does not follow the seed.
    s.error = QColor(0xFFBA1A1A);
    s.onError = Qt::white;
    return s;
}

AppThemeData AppTheme::themeData()
{
    AppThemeData t;
    t.fontFamily = fontFamily;
    t.scaffoldBackground = Qt::white;
    t.colorScheme = AppColorScheme::fromSeed(QColor::fromRgba(seedColor));
    t.displayLarge = {52, 700};
    t.displayMedium = {38, 700};
    t.displaySmall = {28, 700};
    t.titleLarge = {20, 600};
    t.bodyLarge = {16, 400};
    t.bodyMedium = {14, 400};
    return t;
}

QFont AppThemeData::baseFont() const
{
    return bodyMedium.font();
}

QPalette AppThemeData::palette() const
{
    QPalette p;
    const auto &c = colorScheme;
    p.setColor(QPalette::Window, scaffoldBackground);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, c.surfaceVariant);
    p.setColor(QPalette::WindowText, c.onSurface);
    p.setColor(QPalette::Text, c.onSurface);
    p.setColor(QPalette::Button, c.surface);
    p.setColor(QPalette::ButtonText, c.onSurface);
    p.setColor(QPalette::Highlight, c.primary);
    p.setColor(QPalette::HighlightedText, c.onPrimary);
    p.setColor(QPalette::PlaceholderText, c.onSurfaceVariant);
    // Tooltips swap the surface pair, giving light text on a dark ground.
    p.setColor(QPalette::ToolTipBase, c.onSurface);
    p.setColor(QPalette::ToolTipText, c.surface);
    p.setColor(QPalette::Link, c.primary);
    return p;
}
