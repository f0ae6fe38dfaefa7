#pragma once

#include "services/pdf_render/pdf_rasterizer.h"

#include <memory>

// The rasteriser on top of QtPdf. All documents of one instance live on one
// worker thread that runs the calls in order: QtPdf serialises rendering
// internally, so a second thread would not be faster.
// Needs only a QCoreApplication; no widgets, no GUI platform.
class PdfRasterizerQtPdf : public PdfRasterizer
{
public:
    PdfRasterizerQtPdf();
    ~PdfRasterizerQtPdf() override;

    QFuture<PdfRasterDocumentPtr> open(const QByteArray &bytes) override;
    QFuture<PdfRasterDocumentPtr> openWithPassword(const QByteArray &bytes, const QString &password) override;

    // Ends the worker thread now (calls still queued fail with an error);
    // its documents are freed with the last handle as usual.
    void stop();

    struct Worker;

private:
    std::shared_ptr<Worker> m_worker;
};
