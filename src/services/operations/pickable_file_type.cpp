/*
 * Turns the compile-time extension tables into Qt string lists, and supplies the words and dotted
 * lists that describe file families to the user.
 */
#include "services/operations/pickable_file_type.h"

namespace PickableFileTypeX {

QStringList extensions(PickableFileType type)
{
    QStringList list;
    // A string_view need not end in a null character, so its length is passed along.
    for (const std::string_view kind : pickable_file_kinds::of(type))
        list.append(QString::fromLatin1(kind.data(), qsizetype(kind.size())));
    return list;
}

QString typeWord(PickableFileType type)
{
    switch (type) {
    case PickableFileType::word:
        return QStringLiteral("Word document");
    case PickableFileType::pdf:
        return QStringLiteral("PDF");
    case PickableFileType::excel:
        return QStringLiteral("Excel spreadsheet");
    case PickableFileType::pptx:
        return QStringLiteral("PowerPoint presentation");
    case PickableFileType::image:
        return QStringLiteral("image");
    case PickableFileType::text:
        return QStringLiteral("text");
    }
    // Reached only by a value outside the enumeration, which gets a null string.
    return {};
}

QString extensionsDescription(const QStringList &extensions)
{
    QStringList dotted;
    dotted.reserve(extensions.size());
    // {"doc", "odt"} becomes ".doc, .odt"; the separator stands only between entries.
    for (const QString &extension : extensions)
        dotted.append(QLatin1Char('.') + extension);
    return dotted.join(QStringLiteral(", "));
}

} // namespace PickableFileTypeX
