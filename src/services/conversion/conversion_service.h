#pragma once

#include "models/conversion/conversion_file_result.h"
#include "models/conversion/conversion_image_part.h"
#include "models/conversion/conversion_text_result.h"
#include "models/conversion/picked_file.h"
#include "services/conversion/conversion_api_client.h"
#include "services/operations/conversion_tool_type.h"

#include <QList>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

// Sends each conversion as its row in conversionOperations describes it: the
// path, the query, and the first file or all files. One request per call.
//
// `options` are the user's choices for the conversion (a page layout, say),
// sent beside the row's own query; the row's own parameters win a clash.
// Each call throws std::invalid_argument when `files` is empty or when the
// tool's reply is of another kind than the call reads.
class ConversionService
{
public:
    explicit ConversionService(ConversionApiClient client = ConversionApiClient());

    ConversionApiClient &client() { return m_client; }
    const ConversionApiClient &client() const { return m_client; }

    QCoro::Task<ConversionFileResult> requestFile(ConversionToolType tool, QList<PickedFile> files,
                                                  ConversionQuery options = {}) const;
    QCoro::Task<ConversionTextResult> requestText(ConversionToolType tool, QList<PickedFile> files,
                                                  ConversionQuery options = {}) const;
    QCoro::Task<QList<ConversionImagePart>> requestImages(ConversionToolType tool, QList<PickedFile> files,
                                                          ConversionQuery options = {}) const;

private:
    ConversionApiClient m_client;
};

// The app-wide service, created on first use; it sends through the app-wide
// network manager unless one was installed below.
ConversionService &conversionService();

// Lets tests route the app-wide service through a manager of their own;
// nullptr restores the app-wide manager.
void setConversionNetworkManager(QNetworkAccessManager *manager);
