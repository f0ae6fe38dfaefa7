/*
 * Decides whether a picked file belongs to an accepted set and words the refusal. The check and
 * the warning both take the extension from extensionFromFile() and the accepted list from
 * extensions(), so the text names the very piece that was compared.
 */
#include "core/pickable_file_rules.h"

PickableFileRules::PickableFileRules(PickableFileType fileType, std::optional<QStringList> allowedExtensions)
    : m_fileType(fileType), m_allowedExtensions(std::move(allowedExtensions))
{}

QStringList PickableFileRules::extensions() const
{
    return m_allowedExtensions ? *m_allowedExtensions : PickableFileTypeX::extensions(m_fileType);
}

QString PickableFileRules::extensionsDescription() const
{
    return PickableFileTypeX::extensionsDescription(extensions());
}

std::optional<QString> PickableFileRules::extensionFromName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1)
        return std::nullopt;
    return name.mid(dot + 1).toLower();
}

std::optional<QString> PickableFileRules::extensionFromFile(const PickedFile &file)
{
    // Without a dot the index is -1 and mid(0) is the whole name, so a file called "pdf" counts as
    // a PDF. So does ".pdf", for which extensionFromName() gives none.
    const qsizetype dot = file.name.lastIndexOf(QLatin1Char('.'));
    const QString lastPiece = file.name.mid(dot + 1).toLower(); // whole name when there is no dot
    if (!lastPiece.isEmpty())
        return lastPiece;
    return extensionFromName(file.name);
}

bool PickableFileRules::matches(const PickedFile &file) const
{
    const std::optional<QString> extension = extensionFromFile(file);
    if (!extension || extension->isEmpty())
        return false;
    const QStringList accepted = extensions();
    // The file's extension is already lower case. A narrowing list may hold "PDF", but an entry
    // written ".pdf" would not match, as the dot is never part of the extension.
    for (const QString &candidate : accepted) {
        if (candidate.toLower() == *extension)
            return true;
    }
    return false;
}

QString PickableFileRules::invalidTypeMessage(const PickedFile &file) const
{
    const std::optional<QString> extension = extensionFromFile(file);
    const QString found = extension ? QLatin1Char('.') + *extension : QStringLiteral("this file");
    return QStringLiteral("Invalid file type (") + found + QStringLiteral("). Please select a ")
           + PickableFileTypeX::typeWord(m_fileType) + QStringLiteral(" file (") + extensionsDescription()
           + QStringLiteral(").");
}
