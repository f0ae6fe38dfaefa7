#include "server/download_name.h"

#include <QUrl>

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

bool plainPunctuation(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.');
}

// Letters and digits of any script, the marks on them, and plain punctuation.
QString safeUnicode(const QString &text)
{
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_C)) {
        const bool safe = c.isLetterOrNumber() || c.isMark() || c.isSurrogate() || plainPunctuation(c);
        out += safe ? c : QLatin1Char('_');
    }
    return out;
}

// The same with accents folded to plain letters and anything else that is
// not ASCII made '_'.
QString plainAscii(const QString &text)
{
    QString out;
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed.at(i);
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.isHighSurrogate() && i + 1 < decomposed.size())
            ++i; // one '_' for the whole character
        const bool safe = (c.unicode() < 128 && c.isLetterOrNumber()) || plainPunctuation(c);
        out += safe ? c : QLatin1Char('_');
    }
    return out;
}

// `base` without leading dots, cut to length; "converted" when nothing but
// '_' is left.
QString tidied(QString base)
{
    base = base.simplified();
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    base = base.left(maxBaseLength).trimmed();
    if (base.isEmpty() || base.count(QLatin1Char('_')) == base.size())
        base = QStringLiteral("converted");
    return base;
}

} // namespace

QString downloadName(const QString &uploadName, const QString &extension)
{
    QString base = tidied(safeUnicode(baseName(uploadName)));
    // A cut through a surrogate pair would leave half a character.
    if (!base.isEmpty() && base.back().isHighSurrogate())
        base.chop(1);
    return base + QLatin1Char('.') + extension;
}

QByteArray contentDisposition(const QString &name)
{
    const QString ascii = tidied(plainAscii(baseName(name))) + name.mid(baseName(name).size());
    QByteArray header = "attachment; filename=\"" + ascii.toLatin1() + '"';
    if (ascii != name)
        header += "; filename*=UTF-8''" + QUrl::toPercentEncoding(name, "!#$&+^`|~");
    return header;
}
