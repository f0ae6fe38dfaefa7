#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

struct AppTextStyle {
    int pointSize = 14; // logical pixels
    int weight = 400;   // CSS-style weight, 100..900

    QFont font() const;
    bool operator==(const AppTextStyle &) const = default;
};

// A tonal colour scheme derived from one seed colour (light brightness).
struct AppColorScheme {
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, surface, onSurface, surfaceVariant, onSurfaceVariant;
    QColor outline, error, onError;

    static AppColorScheme fromSeed(QColor seed);
};

struct AppThemeData {
    QString fontFamily;        // Roboto
    QColor scaffoldBackground; // pure white page background
    AppColorScheme colorScheme;
    AppTextStyle displayLarge, displayMedium, displaySmall, titleLarge, bodyLarge, bodyMedium;
    int themeAnimationMs = 200;

    QPalette palette() const;
    QFont baseFont() const;
};

struct AppTheme {
    static constexpr QRgb seedColor = 0xFFED1B24;
    static inline const QString fontFamily = QStringLiteral("Roboto");
    // Computed on every read, as the app reads it once when it starts.
    static AppThemeData themeData();
};
