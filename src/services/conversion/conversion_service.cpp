#include "services/conversion/conversion_service.h"

namespace {

const ConversionQuery autoLanguage{{QStringLiteral("lang"), QStringLiteral("auto")}};

} // namespace

ConversionService::ConversionService(ConversionApiClient client) : m_client(std::move(client))
{}

QCoro::Task<ConversionFileResult> ConversionService::docxToPdf(PickedFile file) const
{
    return m_client.postSingleFile(QStringLiteral("/convert/docx-to-pdf"), std::move(file));
}

QCoro::Task<ConversionFileResult> ConversionService::excelToPdf(PickedFile file) const
{
    return m_client.postSingleFile(QStringLiteral("/convert/excel-to-pdf"), std::move(file));
}

QCoro::Task<ConversionFileResult> ConversionService::powerpointToPdf(PickedFile file) const
{
    return m_client.postSingleFile(QStringLiteral("/convert/powerpoint-to-pdf"), std::move(file));
}

QCoro::Task<ConversionFileResult> ConversionService::imageToPdf(QList<PickedFile> files) const
{
    return m_client.postMultipleFiles(QStringLiteral("/convert/image-to-pdf"), std::move(files));
}

QCoro::Task<ConversionFileResult> ConversionService::pdfToWord(PickedFile file) const
{
    return m_client.postSingleFile(QStringLiteral("/convert/pdf-to-word"), std::move(file));
}

QCoro::Task<ConversionFileResult> ConversionService::pdfToExcel(PickedFile file) const
{
    return m_client.postSingleFile(QStringLiteral("/convert/pdf-to-excel"), std::move(file));
}

QCoro::Task<ConversionFileResult> ConversionService::pdfToPowerpoint(PickedFile file) const
{
    return m_client.postSingleFile(QStringLiteral("/convert/pdf-to-powerpoint"), std::move(file));
}

QCoro::Task<ConversionTextResult> ConversionService::pdfToText(PickedFile file) const
{
    return m_client.postSingleFileJson(QStringLiteral("/convert/pdf-to-text"), std::move(file), autoLanguage);
}

QCoro::Task<ConversionFileResult> ConversionService::imageToWord(QList<PickedFile> files) const
{
    return m_client.postMultipleFiles(QStringLiteral("/convert/image-to-word"), std::move(files));
}

QCoro::Task<ConversionFileResult> ConversionService::imageToExcel(QList<PickedFile> files) const
{
    return m_client.postMultipleFiles(QStringLiteral("/convert/image-to-excel"), std::move(files));
}

QCoro::Task<ConversionFileResult> ConversionService::imageToPowerpoint(QList<PickedFile> files) const
{
    return m_client.postMultipleFiles(QStringLiteral("/convert/image-to-powerpoint"), std::move(files));
}

QCoro::Task<ConversionTextResult> ConversionService::imageToText(PickedFile file) const
{
    return m_client.postSingleFileJson(QStringLiteral("/convert/image-to-text"), std::move(file), autoLanguage);
}

QCoro::Task<QList<ConversionImagePart>> ConversionService::documentToImages(PickedFile file,
                                                                            ImageOutputFormat format) const
{
    return m_client.postDocumentToImages(std::move(file), format);
}

ConversionService &conversionService()
{
    static ConversionService service;
    return service;
}

void setConversionNetworkManager(QNetworkAccessManager *manager)
{
    conversionService().client().setNetworkManager(manager);
}
