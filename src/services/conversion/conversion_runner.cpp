#include "services/conversion/conversion_runner.h"

#include "core/background_work.h"
#include "services/conversion/conversion_service.h"
#include "services/conversion/download_file_name.h"
#include "services/conversion/image_archive.h"
#include "services/operations/conversion_operations.h"

#include <QFileInfo>

#include <stdexcept>

namespace {

// Packing many pages is a whole-archive pass; it runs off the UI thread.
QFuture<ConversionDownloadData> packImages(QList<ConversionImagePart> parts, QString fallbackName, QString archiveName)
{
    return runInBackground(&ConversionRunner::fromImages, std::move(parts), std::move(fallbackName),
                           std::move(archiveName));
}

} // namespace

ConversionRunner::ConversionRunner(const ConversionService &service) : m_service(&service)
{}

QString ConversionRunner::defaultFileName(ConversionToolType tool)
{
    const std::string_view name = conversionOperation(tool).defaultFileName;
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QCoro::Task<ConversionDownloadData> ConversionRunner::run(ConversionToolType tool, QList<PickedFile> files,
                                                          ConversionQuery options) const
{
    if (files.isEmpty())
        throw std::invalid_argument("No file selected.");
    const ConversionService &service = *m_service;
    const ConversionReplyKind reply = conversionOperation(tool).reply;
    const QString defaultName = defaultFileName(tool);

    // Branches by `if`, with closures made in plain functions: GCC 12 releases
    // switch-case locals and closure temporaries of coroutines twice.
    if (reply == ConversionReplyKind::images) {
        const QList<ConversionImagePart> parts = co_await service.requestImages(tool, files, options);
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
    return {result.bytes, plainBaseName(result.fileName.value_or(defaultName), defaultName)};
}

ConversionDownloadData ConversionRunner::fromText(const ConversionTextResult &result, const QString &fileName)
{
    return {result.text.toUtf8(), fileName};
}

QString ConversionRunner::archiveNameFor(const QString &sourceName, const QString &what)
{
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
        return {parts.constFirst().toByteArray(), plainBaseName(parts.constFirst().fileName(), fallbackName)};

    QList<ImageArchiveEntry> entries;
    entries.reserve(parts.size());
    for (const ConversionImagePart &part : parts)
        entries.append({plainBaseName(part.fileName(), fallbackName), part.bytes()});
    return {zipImageEntries(entries), archiveName};
}
