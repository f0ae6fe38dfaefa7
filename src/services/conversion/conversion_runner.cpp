/*
 * Carries one conversion from request to a file ready to save. run() takes the reply kind from the
 * tool's operation row, sends the request through the service and hands the reply to fromFile,
 * fromText or fromImages, which build the bytes, the suggested name and, for recognised files, a
 * note. These builders are static and work on their arguments alone. The runner holds a plain
 * pointer to the service, which must outlive it and any run still waiting for an answer.
 */
#include "services/conversion/conversion_runner.h"

#include "core/background_work.h"
#include "services/conversion/conversion_service.h"
#include "services/conversion/download_file_name.h"
#include "services/conversion/image_archive.h"
#include "services/operations/conversion_operations.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// Packing many pages is a whole-archive pass; it runs off the UI thread.
QFuture<ConversionDownloadData> packImages(QList<ConversionImagePart> parts, QString fallbackName, QString archiveName)
{
    // fromImages touches no runner state, so it can run on another thread without locking; the
    // lists and names are moved into the call.
    return runInBackground(&ConversionRunner::fromImages, std::move(parts), std::move(fallbackName),
                           std::move(archiveName));
}

} // namespace

ConversionRunner::ConversionRunner(const ConversionService &service) : m_service(&service)
{}

QString ConversionRunner::defaultFileName(ConversionToolType tool)
{
    const std::string_view name = conversionOperation(tool).defaultFileName;
    // The size is passed explicitly because a string_view need not end in a null character.
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QCoro::Task<ConversionDownloadData> ConversionRunner::run(ConversionToolType tool, QList<PickedFile> files,
                                                          ConversionQuery options) const
{
    // Checked before anything is sent, and the images branch relies on it when it takes the first
    // file's name. As this is a coroutine, the exception surfaces when the task is awaited.
    if (files.isEmpty())
        throw std::invalid_argument("No file selected.");
    const ConversionService &service = *m_service;
    const ConversionReplyKind reply = conversionOperation(tool).reply;
    const QString defaultName = defaultFileName(tool);

    // Branches by `if`, with closures made in plain functions: GCC 12 releases
    // switch-case locals and closure temporaries of coroutines twice.
    if (reply == ConversionReplyKind::images) {
        // files is copied into the request rather than moved, because its first name is still
        // needed for the archive below.
        const QList<ConversionImagePart> parts = co_await service.requestImages(tool, files, options);
        // The archive is named after the first file and the name is passed even when a single
        // image comes back; fromImages then leaves it unused.
        const QFuture<ConversionDownloadData> packing =
            packImages(parts, defaultName, archiveNameFor(files.constFirst().name, QStringLiteral("pages")));
        const ConversionDownloadData packed = co_await packing;
        co_return packed;
    }
    if (reply == ConversionReplyKind::text) {
        const ConversionTextResult text = co_await service.requestText(tool, files, options);
        co_return fromText(text, defaultName);
    }
    const ConversionFileResult file = co_await service.requestFile(tool, files, options);
    co_return fromFile(file, defaultName);
}

ConversionDownloadData ConversionRunner::fromFile(const ConversionFileResult &result, const QString &defaultName)
{
    // defaultName serves twice: for a reply without a name, and as the fallback when a given name
    // such as ".." is cut down to nothing.
    return {result.bytes, plainBaseName(result.fileName.value_or(defaultName), defaultName),
            result.ocr ? ocrNote(*result.ocr) : QString()};
}

namespace {

// Names of the packs the service reads with; a pack it does not name here
// is shown as the service calls it.
QString languageName(const QString &pack)
{
    // Lookup is case-sensitive. Both Chinese packs share one label, which ocrNote relies on its
    // duplicate check to show once.
    static const QHash<QString, QString> names{
        {QStringLiteral("eng"), QStringLiteral("English")},
        {QStringLiteral("deu"), QStringLiteral("German")},
        {QStringLiteral("fra"), QStringLiteral("French")},
        {QStringLiteral("spa"), QStringLiteral("Spanish")},
        {QStringLiteral("ita"), QStringLiteral("Italian")},
        {QStringLiteral("por"), QStringLiteral("Portuguese")},
        {QStringLiteral("nld"), QStringLiteral("Dutch")},
        {QStringLiteral("chi_sim"), QStringLiteral("Chinese")},
        {QStringLiteral("chi_tra"), QStringLiteral("Chinese")},
        {QStringLiteral("jpn"), QStringLiteral("Japanese")},
        {QStringLiteral("kor"), QStringLiteral("Korean")},
        {QStringLiteral("rus"), QStringLiteral("Russian")},
        {QStringLiteral("Latin"), QStringLiteral("Latin-script languages")},
    };
    return names.value(pack, pack);
}

// Joins items as prose: three give "A, B and C", two give "A and B". An empty list gives an empty
// string, since value(0) tolerates a missing index.
QString spokenList(const QStringList &items)
{
    if (items.size() <= 1)
        return items.value(0);
    return QStringList(items.mid(0, items.size() - 1)).join(QLatin1String(", ")) + QLatin1String(" and ")
           + items.back();
}

} // namespace

QString ConversionRunner::ocrNote(const OcrReport &report)
{
    QStringList languages;
    // Plus signs, commas and white space all separate packs, alone or in runs, so "eng+deu, fra"
    // gives three.
    for (const QString &pack :
         report.languages.split(QRegularExpression(QStringLiteral("[+,\\s]+")), Qt::SkipEmptyParts)) {
        const QString name = languageName(pack);
        // Compares the shown names, not the pack codes, so "chi_sim+chi_tra" reads as "Chinese"
        // once; first-seen order is kept.
        if (!languages.contains(name))
            languages.append(name);
    }
    // With no page gaining text, the report's languages tell the two cases apart: none named means
    // there was nothing to read, some named means reading found nothing.
    if (report.pagesWithText == 0) {
        return report.languages.isEmpty() ? QStringLiteral("Every page already had text; nothing was added.")
                                          : QStringLiteral("No text was found on the pages.");
    }
    // The single page is tested first, or it would read "all 1 pages". With 4 pages, 4 with text
    // give "all 4 pages" and 3 give "3 of 4 pages".
    const QString pages = report.pages == 1 ? QStringLiteral("the page")
                          : report.pagesWithText == report.pages
                              ? QStringLiteral("all %1 pages").arg(report.pages)
                              : QStringLiteral("%1 of %2 pages").arg(report.pagesWithText).arg(report.pages);
    const QString read = languages.isEmpty() ? QString() : QStringLiteral(", read in %1").arg(spokenList(languages));
    // The two-argument arg() fills both places in one pass, so a "%1" inside a pack name from the
    // service is not taken for a placeholder.
    return QStringLiteral("Text was added to %1%2.").arg(pages, read);
}

ConversionDownloadData ConversionRunner::fromText(const ConversionTextResult &result, const QString &fileName)
{
    // fileName is used as given, without plainBaseName; run() passes the tool's own default here,
    // not a name from the reply.
    return {result.text.toUtf8(), fileName, QString()};
}

QString ConversionRunner::archiveNameFor(const QString &sourceName, const QString &what)
{
    // Only the last extension goes: "scan.v2.pdf" gives "scan.v2-pages.zip". The empty fallback
    // lets the check below catch names with nothing left, and ".pdf" ends up there too.
    QString base = QFileInfo(plainBaseName(sourceName, QString())).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("converted");
    return base + u'-' + what + QStringLiteral(".zip");
}

ConversionDownloadData ConversionRunner::fromImages(const QList<ConversionImagePart> &parts,
                                                    const QString &fallbackName, const QString &archiveName)
{
    if (parts.isEmpty())
        throw std::runtime_error("Conversion produced no images.");
    if (parts.size() == 1)
        return {parts.constFirst().toByteArray(), plainBaseName(parts.constFirst().fileName(), fallbackName),
                QString()};

    // The entries only view the image bytes, so parts must stay alive until zipImageEntries
    // returns. Several parts may get the same fallback name; the archive step numbers them apart.
    QList<ImageArchiveEntry> entries;
    entries.reserve(parts.size());
    for (const ConversionImagePart &part : parts)
        entries.append({plainBaseName(part.fileName(), fallbackName), part.bytes()});
    return {zipImageEntries(entries), archiveName, QString()};
}
