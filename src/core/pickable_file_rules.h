#pragma once

#include "models/conversion/picked_file.h"
#include "services/operations/pickable_file_type.h"

#include <QString>
#include <QStringList>

#include <optional>

// A family of accepted files, optionally narrowed to its own list of extensions
// (which need not be a subset of the family's). Immutable value.
class PickableFileRules
{
public:
    explicit PickableFileRules(PickableFileType fileType, std::optional<QStringList> allowedExtensions = std::nullopt);

    PickableFileType fileType() const { return m_fileType; }
    const std::optional<QStringList> &allowedExtensions() const { return m_allowedExtensions; }

    // The narrowing list when there is one, else the family's list.
    QStringList extensions() const;
    QString extensionsDescription() const;

    // Text after the last dot, lower case; none when there is no dot, or the
    // dot is the first or the last character.
    static std::optional<QString> extensionFromName(const QString &name);
    // Last dot-separated piece of the name, lower case; a name without dots is
    // its own extension, a name ending in a dot has none.
    static std::optional<QString> extensionFromFile(const PickedFile &file);

    bool matches(const PickedFile &file) const;
    // The warning shown when a file does not match. Uses the family's word even
    // when the list is narrowed.
    QString invalidTypeMessage(const PickedFile &file) const;
    // The warning shown when an accepted file cannot be read.
    static QString unreadableFileMessage() { return QStringLiteral("Could not read this file."); }

    bool operator==(const PickableFileRules &) const = default;

private:
    PickableFileType m_fileType;
    std::optional<QStringList> m_allowedExtensions;
};
