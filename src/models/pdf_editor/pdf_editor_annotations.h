#pragma once

#include "models/pdf_editor/pdf_editor_options.h"

#include <QByteArray>
#include <QColor>
#include <QHashFunctions>
#include <QString>

#include <optional>

// A fresh annotation id: the current time in microseconds since the epoch, in decimal.
QString newPdfEditorAnnotationId();

// A text placed on a page. (x, y) is the text's centre as fractions of the page
// box, from its left and top edges.
class PdfEditorTextAnnotation
{
public:
    static constexpr quint32 defaultColorValue = 0xFF1B1B1B;

    PdfEditorTextAnnotation() = default;
    PdfEditorTextAnnotation(QString id, QString text, double x, double y, PdfEditorTextFontSize fontSize,
                            quint32 colorValue = defaultColorValue)
        : m_id(std::move(id)), m_text(std::move(text)), m_x(x), m_y(y), m_fontSize(fontSize), m_colorValue(colorValue)
    {}

    const QString &id() const { return m_id; }
    const QString &text() const { return m_text; }
    double x() const { return m_x; }
    double y() const { return m_y; }
    PdfEditorTextFontSize fontSize() const { return m_fontSize; }
    quint32 colorValue() const { return m_colorValue; }
    // 0xAARRGGBB as an sRGB colour.
    QColor color() const { return QColor::fromRgba(m_colorValue); }

    // Each given value replaces its field; id and colour always stay.
    PdfEditorTextAnnotation copyWith(std::optional<QString> text = std::nullopt, std::optional<double> x = std::nullopt,
                                     std::optional<double> y = std::nullopt,
                                     std::optional<PdfEditorTextFontSize> fontSize = std::nullopt) const;

    friend bool operator==(const PdfEditorTextAnnotation &, const PdfEditorTextAnnotation &) = default;

private:
    QString m_id;
    QString m_text;
    double m_x = 0.5;
    double m_y = 0.5;
    PdfEditorTextFontSize m_fontSize = PdfEditorTextFontSize::medium;
    quint32 m_colorValue = defaultColorValue;
};

size_t qHash(const PdfEditorTextAnnotation &text, size_t seed = 0) noexcept;

// A signature picture placed on a page. (x, y) is the picture's centre as
// fractions of the page box; it is always widthFraction of the box wide.
// The image bytes are never changed, so copies share them.
class PdfEditorSignatureAnnotation
{
public:
    static constexpr double defaultWidthFraction = 0.28;

    PdfEditorSignatureAnnotation() = default;
    PdfEditorSignatureAnnotation(QString id, QByteArray imageBytes, double x, double y, double aspectRatio)
        : m_id(std::move(id)), m_imageBytes(std::move(imageBytes)), m_x(x), m_y(y), m_aspectRatio(aspectRatio)
    {}

    const QString &id() const { return m_id; }
    const QByteArray &imageBytes() const { return m_imageBytes; }
    double x() const { return m_x; }
    double y() const { return m_y; }
    // Image height ÷ image width.
    double aspectRatio() const { return m_aspectRatio; }
    double widthFraction() const { return defaultWidthFraction; }

    // Each given value replaces its field; id and aspect ratio always stay.
    PdfEditorSignatureAnnotation copyWith(std::optional<QByteArray> imageBytes = std::nullopt,
                                          std::optional<double> x = std::nullopt,
                                          std::optional<double> y = std::nullopt) const;

    // Image bytes compare byte for byte.
    friend bool operator==(const PdfEditorSignatureAnnotation &, const PdfEditorSignatureAnnotation &) = default;

private:
    QString m_id;
    QByteArray m_imageBytes;
    double m_x = 0.5;
    double m_y = 0.5;
    double m_aspectRatio = 1.0;
};

// Hashes the byte length, not the bytes: signatures are compared rarely but
// hashed on every layout.
size_t qHash(const PdfEditorSignatureAnnotation &signature, size_t seed = 0) noexcept;
