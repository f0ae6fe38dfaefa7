#pragma once

#include <QByteArray>
#include <QString>

// What an upload is, judged by its bytes alone: the client's file name and
// part content type are never trusted.
enum class ContentKind {
    unknown,
    pdf,
    png,
    jpeg,
    gif,
    bmp,
    webp,
    tiff,
    wordDocument, // OOXML word processing (docx)
    spreadsheet,  // OOXML spreadsheet (xlsx)
    presentation, // OOXML presentation (pptx)
    openDocument, // ODF text, spreadsheet or presentation
    legacyOffice, // OLE compound file (doc, xls, ppt)
};

ContentKind sniffContent(const QByteArray &bytes);

bool isImage(ContentKind kind);
bool isOfficeDocument(ContentKind kind);

// A lower-case name for messages, e.g. "PNG image", "PDF document".
QString describeContent(ContentKind kind);
