#pragma once

#include <QJsonObject>
#include <QString>

// The JSON reply of a text extraction.
struct ConversionTextResult {
    QString text; // empty when the reply carries none

    // Reads the reply object. Every known member must be absent, null or of its
    // expected kind; anything else throws std::runtime_error, because a reply of
    // an unexpected shape must fail the conversion rather than yield a wrong file.
    static ConversionTextResult fromJson(const QJsonObject &json);

    bool operator==(const ConversionTextResult &) const = default;
};
