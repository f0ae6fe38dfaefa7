/*
 * Makes the fonts in the executable usable in two ways. registerBundledFonts() loads them into
 * Qt's font database once and remembers the families, while fontFilePath() finds or extracts a
 * real file for libraries that cannot read Qt resources. The two paths are independent, and each
 * guards its own static state with its own mutex.
 */
#include "assets/bundled_fonts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>

#include <optional>

#ifndef PAPERLANE_FONT_SOURCE_DIR
#define PAPERLANE_FONT_SOURCE_DIR ""
#endif

namespace {

QStringList registerAll()
{
    QStringList families;
    QSet<QString> seen;
    QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const int id = QFontDatabase::addApplicationFont(it.next());
        // A font that fails to load has id -1 and yields no families, so it is skipped. Regular
        // and bold files often share a family, hence the set; the list keeps the order of
        // discovery.
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            if (!seen.contains(family)) {
                seen.insert(family);
                families.append(family);
            }
        }
    }
    return families;
}

} // namespace

QStringList registerBundledFonts()
{
    // The font database exists only with a GUI application; without one there
    // is nothing to register into yet, so try again on the next call.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    static QMutex mutex;
    static std::optional<QStringList> families;
    QMutexLocker lock(&mutex);
    // The optional records that the scan has run, so even an empty result is not scanned again.
    if (!families)
        families = registerAll();
    return *families;
}

namespace BundledFonts {

QString sourceDirectory()
{
    return QStringLiteral(PAPERLANE_FONT_SOURCE_DIR);
}

QString fontFilePath(const QString &fileName)
{
    // Separators are refused so that the name cannot point outside the font folder or the
    // temporary one.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return {};
    const QString resource = QStringLiteral(":/fonts/") + fileName;
    if (!QFile::exists(resource))
        return {};
    const QString onDisk = QDir(sourceDirectory()).filePath(fileName);
    // A missing file reports size 0 and so falls through to extraction. The folder must be set, or
    // the joined path would be relative to the working directory.
    if (!sourceDirectory().isEmpty() && QFileInfo(onDisk).size() == QFileInfo(resource).size())
        return onDisk;

    static QMutex extractMutex;
    QMutexLocker lock(&extractMutex);
    static QTemporaryDir extracted; // removed when the process ends
    if (!extracted.isValid())
        return {};
    const QString target = extracted.filePath(fileName);
    // QFile::copy() does not overwrite, so a file extracted earlier is reused; the lock keeps two
    // threads from copying the same font together.
    if (!QFile::exists(target) && !QFile::copy(resource, target))
        return {};
    return target;
}

} // namespace BundledFonts
