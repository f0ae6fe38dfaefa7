#include "assets/bundled_fonts.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QSet>

QStringList registerBundledFonts()
{
    static QStringList families;
    static bool done = false;
    if (done)
        return families;
    done = true;
    QSet<QString> seen;
    QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const int id = QFontDatabase::addApplicationFont(it.next());
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            if (!seen.contains(family)) {
                seen.insert(family);
                families.append(family);
            }
        }
    }
    return families;
}
