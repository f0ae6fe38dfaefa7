#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

// The families of files an upload area accepts. The order is part of the contract.
enum class PickableFileType { word, pdf, excel, pptx, image, text };

// The one list of the file kinds (lower-case extensions, without dots) each
// family stands for. The pages' upload areas and the service's operations
// (services/operations/conversion_operations.h) both read it, so what a page
// offers and what the service takes cannot drift apart.
namespace pickable_file_kinds {

inline constexpr std::string_view word[] = {"doc", "docx", "odt"};
inline constexpr std::string_view pdf[] = {"pdf"};
inline constexpr std::string_view excel[] = {"xls", "xlsx", "csv", "ods"};
inline constexpr std::string_view pptx[] = {"ppt", "pptx", "odp"};
inline constexpr std::string_view image[] = {"jpg", "jpeg", "png", "gif", "webp", "bmp", "tif", "tiff"};
inline constexpr std::string_view text[] = {"txt", "rtf"};

constexpr std::span<const std::string_view> of(PickableFileType type)
{
    switch (type) {
    case PickableFileType::word:
        return word;
    case PickableFileType::pdf:
        return pdf;
    case PickableFileType::excel:
        return excel;
    case PickableFileType::pptx:
        return pptx;
    case PickableFileType::image:
        return image;
    case PickableFileType::text:
        return text;
    }
    return {};
}

} // namespace pickable_file_kinds

namespace PickableFileTypeX {

// The family's extensions, lower case, without dots, in their fixed order.
QStringList extensions(PickableFileType type);

// The word naming the family in user-facing warnings ("PDF", "image", ...).
QString typeWord(PickableFileType type);

// ".a, .b, .c" in list order; empty for an empty list.
QString extensionsDescription(const QStringList &extensions);

} // namespace PickableFileTypeX
