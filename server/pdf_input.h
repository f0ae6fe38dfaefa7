#pragma once

#include "server/conversion_job.h"
#include "services/pdf_render/pdf_rasterizer.h"

class QPdfDocument;

// Opens an uploaded PDF. Throws 415 when the bytes are not a PDF, 422 when it
// cannot be read (damaged, password-protected).
PdfRasterDocumentPtr openRasterPdf(const UploadedFile &file);

// The same checks, for reading the text layer on the calling thread. The
// document keeps its own copy of the bytes.
std::unique_ptr<QPdfDocument> openTextPdf(const UploadedFile &file);
