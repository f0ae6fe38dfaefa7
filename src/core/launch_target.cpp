/*
 * Chooses a target from the path's last suffix alone, without opening the file. PDF is tested
 * first, then the families in table order, and the first list holding the suffix wins.
 */
#include "core/launch_target.h"

#include "services/operations/pickable_file_type.h"

#include <QFileInfo>

#include <array>
#include <utility>

LaunchTarget launchTargetFor(const QString &path)
{
    using Kind = LaunchTarget::Kind;
    // `Report.final.DOCX` gives `docx`; the lower case matters because the family lists are lower
    // case and `contains` is case-sensitive.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension.isEmpty())
        return {};
    if (PickableFileTypeX::extensions(PickableFileType::pdf).contains(extension))
        return {Kind::editor, {}};
    static const std::array<std::pair<PickableFileType, const char *>, 5> pages{{
        {PickableFileType::word, "word-to-pdf"},
        {PickableFileType::excel, "excel-to-pdf"},
        {PickableFileType::pptx, "ppt-to-pdf"},
        {PickableFileType::image, "image-to-pdf"},
        {PickableFileType::text, "text-to-pdf"},
    }};
    for (const auto &[family, route] : pages) {
        if (PickableFileTypeX::extensions(family).contains(extension))
            return {Kind::conversionPage, QString::fromLatin1(route)};
    }
    return {};
}
