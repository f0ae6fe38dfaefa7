#pragma once

#include "services/pdf/pdf_tools.h"

#include <QImage>

#include <qcoro/qcorotask.h>

#include <memory>

// What a tool page learns about a file before it works on it.
struct PdfToolFileInfo {
    int pageCount = 0;
    QImage thumbnail;       // the first page, null when it could not be drawn
    bool encrypted = false; // the file needs a password to open
};

// The local tools as the pages call them: every call does its work off the UI
// thread and fails with the tool's own exceptions (PdfStructureError,
// PdfToolError, PdfToolCancelled). Pages take a runner so that tests can
// script what the tools answer.
class PdfToolRunner
{
public:
    virtual ~PdfToolRunner() = default;

    // Page count and first-page thumbnail (at most `thumbnailSize`); throws
    // PdfStructureError for a locked file without the right password or a
    // broken one.
    virtual QCoro::Task<PdfToolFileInfo> inspect(PdfToolInput input, QSize thumbnailSize) = 0;
    virtual QCoro::Task<QByteArray> merge(QList<PdfToolInput> inputs, PdfToolProgress progress) = 0;
    virtual QCoro::Task<QList<PdfSplitPart>> split(PdfToolInput input, PdfSplitRequest request,
                                                   PdfToolProgress progress) = 0;
    virtual QCoro::Task<PdfCompressResult> compress(PdfToolInput input, PdfCompressLevel level,
                                                    PdfToolProgress progress) = 0;
    virtual QCoro::Task<QByteArray> protect(PdfToolInput input, QString openPassword, PdfPermissions permissions) = 0;
    virtual QCoro::Task<QByteArray> unlock(PdfToolInput input) = 0;
    // A ZIP of the parts, named as they are.
    virtual QCoro::Task<QByteArray> zip(QList<PdfSplitPart> parts) = 0;

    // Synchronous and cheap: checks typed page ranges as the user types them.
    virtual QList<PdfPageRange> parseRanges(const QString &text, int pageCount, QString *error) const = 0;
};

// The runner of the app: the pdf_tools functions on Qt's thread pool.
std::shared_ptr<PdfToolRunner> defaultPdfToolRunner();
