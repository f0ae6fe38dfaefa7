/*
 * Turns a tool and its files into one request on the API client. Each request method fetches the
 * tool's operation row, checks that its reply kind fits, merges the row's query parameter into the
 * options and returns the client's task as it is. The methods are not coroutines themselves, so
 * their own checks throw from the call, before a task exists.
 */
#include "services/conversion/conversion_service.h"

#include "services/operations/conversion_operations.h"

#include <stdexcept>

namespace {

// Refuses a mismatch before sending, so a text tool given to requestFile throws instead of having
// its reply misread.
const ConversionOperation &operationReplying(ConversionToolType tool, ConversionReplyKind kind)
{
    const ConversionOperation &operation = conversionOperation(tool);
    if (operation.reply != kind)
        throw std::invalid_argument("The conversion replies with another kind of result.");
    return operation;
}

ConversionQuery queryOf(const ConversionOperation &operation, ConversionQuery query)
{
    if (!operation.queryKey.empty()) {
        // insert() replaces an existing value, which is what makes the row's parameter win over an
        // option with the same key.
        query.insert(QString::fromLatin1(operation.queryKey.data(), qsizetype(operation.queryKey.size())),
                     QString::fromLatin1(operation.queryValue.data(), qsizetype(operation.queryValue.size())));
    }
    return query;
}

// The result refers into files, so the list must outlive its use; the client's methods take the
// file by value.
const PickedFile &firstOf(const QList<PickedFile> &files)
{
    if (files.isEmpty())
        throw std::invalid_argument("At least one file is required.");
    return files.constFirst();
}

} // namespace

ConversionService::ConversionService(ConversionApiClient client) : m_client(std::move(client))
{}

QCoro::Task<ConversionFileResult> ConversionService::requestFile(ConversionToolType tool, QList<PickedFile> files,
                                                                 ConversionQuery options) const
{
    const ConversionOperation &operation = operationReplying(tool, ConversionReplyKind::file);
    // Only this branch sends several files; elsewhere the first is sent and the rest are ignored.
    // An empty list is left for postMultipleFiles to refuse.
    if (operation.input == ConversionInput::allFiles)
        return m_client.postMultipleFiles(operation.endpoint(), std::move(files), queryOf(operation, options));
    return m_client.postSingleFile(operation.endpoint(), firstOf(files), queryOf(operation, options));
}

QCoro::Task<ConversionTextResult> ConversionService::requestText(ConversionToolType tool, QList<PickedFile> files,
                                                                 ConversionQuery options) const
{
    const ConversionOperation &operation = operationReplying(tool, ConversionReplyKind::text);
    return m_client.postSingleFileJson(operation.endpoint(), firstOf(files), queryOf(operation, options));
}

QCoro::Task<QList<ConversionImagePart>>
ConversionService::requestImages(ConversionToolType tool, QList<PickedFile> files, ConversionQuery options) const
{
    const ConversionOperation &operation = operationReplying(tool, ConversionReplyKind::images);
    return m_client.postSingleFileImages(operation.endpoint(), firstOf(files), queryOf(operation, options));
}

ConversionService &conversionService()
{
    static ConversionService service;
    return service;
}

void setConversionNetworkManager(QNetworkAccessManager *manager)
{
    // Changes the shared client, so it affects the later requests of everyone using the app-wide
    // service.
    conversionService().client().setNetworkManager(manager);
}
