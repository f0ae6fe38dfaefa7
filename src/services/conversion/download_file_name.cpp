/*
 * Keeps what follows the last slash of either kind, filters it character by character, and only
 * then trims and tests whether a usable name is left.
 */
#include "services/conversion/download_file_name.h"

QString plainBaseName(const QString &name, const QString &fallback)
{
    // Without a separator both searches give -1, so the loop starts at 0.
    const qsizetype lastSeparator = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    QString base;
    base.reserve(name.size() - lastSeparator - 1);
    for (qsizetype i = lastSeparator + 1; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            continue;
        base.append(c);
    }
    base = base.trimmed();
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return fallback;
    return base;
}
