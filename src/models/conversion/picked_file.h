#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A file the user chose in the open-file dialog or dropped on an upload area.
// Every PickedFile handed to a page has its bytes loaded.
struct PickedFile {
    QString name;                    // file name with extension, no directory
    qint64 size = 0;                 // bytes, as reported when chosen
    std::optional<QString> path;     // where it was picked from, when known
    std::optional<QByteArray> bytes; // the content (implicitly shared, never copied)

    bool operator==(const PickedFile &) const = default;
};
