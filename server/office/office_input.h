#pragma once

#include "server/conversion_job.h"

// Which documents an operation takes; plain text counts as a text document
// for words and as CSV for spreadsheets.
enum class OfficeFamily { text, spreadsheet, presentation };

// How an upload is handed to the office: the extension it is saved under
// (judged from its bytes, the client's name only picks between look-alikes)
// and, for plain text, the import filter and its options.
struct OfficeInput {
    QString extension;
    QString filter;
    QString filterOptions;
};

// Throws HttpError 415 when the bytes are no document of `family`, 422 when
// the document is password-protected.
OfficeInput officeInputFor(const UploadedFile &file, OfficeFamily family);

// Saves the upload in the job's directory and converts it with the office.
QByteArray officeDocumentToPdf(const UploadedFile &file, OfficeFamily family, ConversionJob &job);
