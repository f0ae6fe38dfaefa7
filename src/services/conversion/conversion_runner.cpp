#include "services/conversion/conversion_runner.h"

#include "core/background_work.h"
#include "services/conversion/conversion_service.h"
#include "services/conversion/download_file_name.h"
#include "services/conversion/image_archive.h"

#include <stdexcept>

namespace {

const QString kConvertedText = QStringLiteral("converted.txt");
const QString kDefaultImageName = QStringLiteral("page.png");

// Packing many pages is a whole-archive pass; it runs off the UI thread.
QFuture<ConversionDownloadData> packImages(QList<ConversionImagePart> parts)
{
    return runInBackground(&ConversionRunner::fromImages, std::move(parts));
}

QCoro::Task<ConversionTextResult> requestText(const ConversionService &service, ConversionToolType tool,
                                              const PickedFile &file)
{
    return tool == ConversionToolType::pdfToText ? service.pdfToText(file) : service.imageToText(file);
}

// The file-reply conversions: the first file or all files, as each one takes.
QCoro::Task<ConversionFileResult> requestFile(const ConversionService &service, ConversionToolType tool,
                                              const QList<PickedFile> &files)
{
    const PickedFile &first = files.constFirst();
    switch (tool) {
    case ConversionToolType::docxToPdf:
        return service.docxToPdf(first);
    case ConversionToolType::excelToPdf:
        return service.excelToPdf(first);
    case ConversionToolType::powerpointToPdf:
        return service.powerpointToPdf(first);
    case ConversionToolType::imageToPdf:
        return service.imageToPdf(files);
    case ConversionToolType::pdfToWord:
        return service.pdfToWord(first);
    case ConversionToolType::pdfToExcel:
        return service.pdfToExcel(first);
    case ConversionToolType::pdfToPowerpoint:
        return service.pdfToPowerpoint(first);
    case ConversionToolType::imageToWord:
        return service.imageToWord(files);
    case ConversionToolType::imageToExcel:
        return service.imageToExcel(files);
    case ConversionToolType::imageToPowerpoint:
        return service.imageToPowerpoint(files);
    case ConversionToolType::pdfToText:
    case ConversionToolType::imageToText:
    case ConversionToolType::documentToPng:
    case ConversionToolType::documentToJpg:
        break;
    }
    throw std::invalid_argument("Not a file conversion.");
}

} // namespace

ConversionRunner::ConversionRunner(const ConversionService &service) : m_service(&service)
{}

QString ConversionRunner::defaultFileName(ConversionToolType tool)
{
    switch (tool) {
    case ConversionToolType::docxToPdf:
    case ConversionToolType::excelToPdf:
    case ConversionToolType::powerpointToPdf:
    case ConversionToolType::imageToPdf:
        return QStringLiteral("converted.pdf");
    case ConversionToolType::pdfToWord:
    case ConversionToolType::imageToWord:
        return QStringLiteral("converted.docx");
    case ConversionToolType::pdfToExcel:
    case ConversionToolType::imageToExcel:
        return QStringLiteral("converted.xlsx");
    case ConversionToolType::pdfToPowerpoint:
    case ConversionToolType::imageToPowerpoint:
        return QStringLiteral("converted.pptx");
    case ConversionToolType::pdfToText:
    case ConversionToolType::imageToText:
        return kConvertedText;
    case ConversionToolType::documentToPng:
    case ConversionToolType::documentToJpg:
        return kDefaultImageName;
    }
    return QStringLiteral("converted");
}

QCoro::Task<ConversionDownloadData> ConversionRunner::run(ConversionToolType tool, QList<PickedFile> files) const
{
    if (files.isEmpty())
        throw std::invalid_argument("No file selected.");
    const ConversionService &service = *m_service;

    // Branches by `if`, with requests and closures made in plain functions:
    // GCC 12 releases switch-case locals and closure temporaries of coroutines twice.
    if (tool == ConversionToolType::documentToPng || tool == ConversionToolType::documentToJpg) {
        const ImageOutputFormat format =
            tool == ConversionToolType::documentToPng ? ImageOutputFormat::png : ImageOutputFormat::jpg;
        const QList<ConversionImagePart> parts = co_await service.documentToImages(files.constFirst(), format);
        const QFuture<ConversionDownloadData> packing = packImages(parts);
        const ConversionDownloadData packed = co_await packing;
        co_return packed;
    }
    if (tool == ConversionToolType::pdfToText || tool == ConversionToolType::imageToText) {
        const ConversionTextResult text = co_await requestText(service, tool, files.constFirst());
        co_return fromText(text);
    }
    const ConversionFileResult file = co_await requestFile(service, tool, files);
    co_return fromFile(file, defaultFileName(tool));
}

ConversionDownloadData ConversionRunner::fromFile(const ConversionFileResult &result, const QString &defaultName)
{
    return {result.bytes, plainBaseName(result.fileName.value_or(defaultName), defaultName)};
}

ConversionDownloadData ConversionRunner::fromText(const ConversionTextResult &result)
{
    return {result.text.toUtf8(), kConvertedText};
}

ConversionDownloadData ConversionRunner::fromImages(const QList<ConversionImagePart> &parts)
{
    if (parts.isEmpty())
        throw std::runtime_error("Conversion produced no images.");
    if (parts.size() == 1)
        return {parts.constFirst().bytes, plainBaseName(parts.constFirst().fileName, kDefaultImageName)};

    QList<ImageArchiveEntry> entries;
    entries.reserve(parts.size());
    for (const ConversionImagePart &part : parts)
        entries.append({plainBaseName(part.fileName, kDefaultImageName), part.bytes});
    return {zipImageEntries(entries), QStringLiteral("converted_pages.zip")};
}
