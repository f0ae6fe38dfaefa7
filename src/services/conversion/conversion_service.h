#pragma once

#include "models/conversion/conversion_file_result.h"
#include "models/conversion/conversion_image_part.h"
#include "models/conversion/conversion_text_result.h"
#include "models/conversion/image_output_format.h"
#include "models/conversion/picked_file.h"
#include "services/conversion/conversion_api_client.h"

#include <QList>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

// One operation per server conversion, each a single request of the client.
// Operations that take a list send all files; the others take one file.
class ConversionService
{
public:
    explicit ConversionService(ConversionApiClient client = ConversionApiClient());

    ConversionApiClient &client() { return m_client; }
    const ConversionApiClient &client() const { return m_client; }

    QCoro::Task<ConversionFileResult> docxToPdf(PickedFile file) const;
    QCoro::Task<ConversionFileResult> excelToPdf(PickedFile file) const;
    QCoro::Task<ConversionFileResult> powerpointToPdf(PickedFile file) const;
    QCoro::Task<ConversionFileResult> imageToPdf(QList<PickedFile> files) const;
    QCoro::Task<ConversionFileResult> pdfToWord(PickedFile file) const;
    QCoro::Task<ConversionFileResult> pdfToExcel(PickedFile file) const;
    QCoro::Task<ConversionFileResult> pdfToPowerpoint(PickedFile file) const;
    QCoro::Task<ConversionTextResult> pdfToText(PickedFile file) const;
    QCoro::Task<ConversionFileResult> imageToWord(QList<PickedFile> files) const;
    QCoro::Task<ConversionFileResult> imageToExcel(QList<PickedFile> files) const;
    QCoro::Task<ConversionFileResult> imageToPowerpoint(QList<PickedFile> files) const;
    QCoro::Task<ConversionTextResult> imageToText(PickedFile file) const;
    QCoro::Task<QList<ConversionImagePart>> documentToImages(PickedFile file, ImageOutputFormat format) const;

private:
    ConversionApiClient m_client;
};

// The app-wide service, created on first use; it sends through the app-wide
// network manager unless one was installed below.
ConversionService &conversionService();

// Lets tests route the app-wide service through a manager of their own;
// nullptr restores the app-wide manager.
void setConversionNetworkManager(QNetworkAccessManager *manager);
