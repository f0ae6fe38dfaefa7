#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A conversion reply that is one whole file.
struct ConversionFileResult {
    QByteArray bytes;                // the whole reply body
    QString contentType;             // the reply's content type, "application/octet-stream" when absent
    std::optional<QString> fileName; // named by the reply's content-disposition, if at all

    bool operator==(const ConversionFileResult &) const = default;
};
