/*
 * Fixed tables behind the file families: the extensions that belong to each and the words that
 * warnings use for it. launchTargetFor() looks up a lower-cased suffix here by exact match, so
 * entries must stay lower case and without a dot; extensionsDescription() adds the dots for
 * display.
 */
#include "core/pickable_file_type.h"

namespace PickableFileTypeX {

QStringList extensions(PickableFileType type)
{
    // There is no default label, so a compiler that checks enum switches can point out a new
    // family not handled here. A value outside the enum gets the empty list.
    switch (type) {
    case PickableFileType::word:
        return {QStringLiteral("doc"), QStringLiteral("docx")};
    case PickableFileType::pdf:
        return {QStringLiteral("pdf")};
    case PickableFileType::excel:
        return {QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("csv")};
    case PickableFileType::pptx:
        return {QStringLiteral("ppt"), QStringLiteral("pptx")};
    case PickableFileType::image:
        return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("bmp")};
    case PickableFileType::text:
        return {QStringLiteral("txt"), QStringLiteral("rtf"), QStringLiteral("md")};
    }
    return {};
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
    return {};
}

QString extensionsDescription(const QStringList &extensions)
{
    // {"doc", "docx"} becomes ".doc, .docx".
    QStringList dotted;
    dotted.reserve(extensions.size());
    for (const QString &extension : extensions)
        dotted.append(QLatin1Char('.') + extension);
    return dotted.join(QStringLiteral(", "));
}

} // namespace PickableFileTypeX
