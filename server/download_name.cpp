/*
 * Builds an ASCII base name from the client's file name and adds the new extension. Path and old
 * extension go first, then characters are folded, then leading dots, length and empty results are
 * handled. The header value relies on this, as it escapes nothing.
 */
#include "server/download_name.h"

namespace {

constexpr qsizetype maxBaseLength = 120;

QString baseName(const QString &uploadName)
{
    // Either separator: the name may come from any operating system.
    QString name = uploadName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 starts no extension: ".profile" stays whole here and loses its dot later.
    if (dot > 0)
        name.truncate(dot);
    return name;
}

QString plainAscii(const QString &text)
{
    QString out;
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    for (const QChar c : decomposed) {
        // KD splits "é" into "e" and a combining mark; only the "e" is kept.
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const bool safe = (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char(' ') || c == QLatin1Char('-')
                          || c == QLatin1Char('_') || c == QLatin1Char('.');
        out += safe ? c : QLatin1Char('_');
    }
    return out;
}

} // namespace

QString downloadName(const QString &uploadName, const QString &extension)
{
    QString base = plainAscii(baseName(uploadName)).simplified();
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    // The cut can leave a trailing space, hence the second trim.
    base = base.left(maxBaseLength).trimmed();
    if (base.isEmpty() || base.count(QLatin1Char('_')) == base.size())
        base = QStringLiteral("converted");
    return base + QLatin1Char('.') + extension;
}

QByteArray contentDisposition(const QString &name)
{
    return "attachment; filename=\"" + name.toLatin1() + '"';
}
