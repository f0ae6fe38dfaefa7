#pragma once

#include <QString>
#include <QStringList>

// The families of files an upload area accepts. The order is part of the contract.
enum class PickableFileType { word, pdf, excel, pptx, image, text };

namespace PickableFileTypeX {

// The family's extensions, lower case, without dots, in their fixed order.
QStringList extensions(PickableFileType type);

// The word naming the family in user-facing warnings ("PDF", "image", ...).
QString typeWord(PickableFileType type);

// ".a, .b, .c" in list order; empty for an empty list.
QString extensionsDescription(const QStringList &extensions);

} // namespace PickableFileTypeX
