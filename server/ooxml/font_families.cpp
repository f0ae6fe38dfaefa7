#include "server/ooxml/font_families.h"

#include "server/layout/text_layout.h"

#include <QFontDatabase>
#include <QHash>
#include <QRegularExpression>

#include <mutex>

namespace {

// Makes spellings comparable: "Liberation Sans" and "liberation-sans" both become
// "liberationsans".
QString squeezed(const QString &name)
{
    QString out = name.toLower();
    out.remove(QRegularExpression(QStringLiteral("[\\s_-]")));
    return out;
}

// Installed families by their squeezed names, read once.
const QHash<QString, QString> &installed()
{
    static QHash<QString, QString> families;
    static std::once_flag once;
    // Safe against several first callers at once. Of two families with the same squeezed name, the
    // later one stays.
    std::call_once(once, [] {
        for (const QString &family : QFontDatabase::families())
            families.insert(squeezed(family), family);
    });
    return families;
}

QString firstInstalled(std::initializer_list<const char *> candidates)
{
    for (const char *candidate : candidates) {
        const auto found = installed().constFind(squeezed(QString::fromLatin1(candidate)));
        if (found != installed().cend())
            return *found;
    }
    // With none installed the first candidate is named anyway, so the list must not be empty.
    return QString::fromLatin1(*candidates.begin());
}

} // namespace

QString documentFontFamily(const QString &pdfFamily)
{
    if (pdfFamily.isEmpty())
        return {};
    const auto found = installed().constFind(squeezed(pdfFamily));
    if (found != installed().cend())
        return *found;
    // Has to come before the sans-serif test, which would also match a name like "DejaVu Sans
    // Mono".
    if (isMonospaceFamily(pdfFamily))
        return firstInstalled({"Liberation Mono", "DejaVu Sans Mono", "Noto Sans Mono"});
    static const QRegularExpression serif(
        QStringLiteral("times|serif|roman|georgia|garamond|cambria|minion|palatino|book|century|baskerville"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sans(
        QStringLiteral("helvetica|arial|sans|calibri|verdana|tahoma|gothic|futura|frutiger|segoe|roboto|grotesk"),
        QRegularExpression::CaseInsensitiveOption);
    // "Sans" in a name is a sans-serif whatever else it says ("DejaVu Sans").
    if (sans.match(pdfFamily).hasMatch())
        return firstInstalled({"Liberation Sans", "DejaVu Sans", "Noto Sans"});
    // Names that match both patterns never get here: "Century Gothic" was taken as sans-serif
    // above.
    if (serif.match(pdfFamily).hasMatch())
        return firstInstalled({"Liberation Serif", "DejaVu Serif", "Noto Serif"});
    return pdfFamily;
}
