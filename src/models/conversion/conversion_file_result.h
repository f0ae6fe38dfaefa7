#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What text recognition reports with a file it made searchable.
struct OcrReport {
    QString languages; // the packs read, "eng" or "deu+eng", pages read differently joined with ", "
    int pagesWithText = 0;
    int pages = 0;

    bool operator==(const OcrReport &) const = default;
};

// A conversion reply that is one whole file.
struct ConversionFileResult {
    QByteArray bytes;                // the whole reply body
    QString contentType;             // the reply's content type, "application/octet-stream" when absent
    std::optional<QString> fileName; // named by the reply's content-disposition, if at all
    std::optional<OcrReport> ocr;    // from the reply's X-Ocr-* headers, when it has them

    bool operator==(const ConversionFileResult &) const = default;
};
