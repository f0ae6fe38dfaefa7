#pragma once

#include "server/conversion_job.h"
#include "server/layout/text_layout.h"
#include "services/pdf_render/pdf_rasterizer.h"

#include <vector>

// The text of every page of an uploaded PDF with its layout, in points. A
// page without a text layer (a scan) is rendered at 300 dpi and its text
// recognised in the languages a request's `lang` asks for (`requested`,
// checked only once a page needs them, so a PDF with text converts where
// recognition is not installed); such a page keeps its picture. Throws like
// the PDF readers (415, 422), 413 for a page too large to render, and 400 or
// 503 for languages that cannot be read. `artwork` asks for what else pages
// with a text layer show: the page without its text as a background, or its
// separate pictures.
enum class PageArtwork { none, background, pictures };
std::vector<LayoutPage> pdfTextLayout(const UploadedFile &file, const QString &requested, ConversionJob &job,
                                      PageArtwork artwork = PageArtwork::none);

// The words of a PDF's text layer with their positions, from the bytes of a
// readable PDF; pages in order, an empty page for a page without text.
std::vector<LayoutPage> readPdfTextLayer(const QByteArray &pdf, ConversionJob &job);

// Renders page `index` at 300 dpi and recognises its text; boxes in points,
// the picture kept. Throws 413 for a page too large to render, 422 for one
// that cannot be rendered.
LayoutPage recognizePdfPage(const PdfRasterDocument &document, int index, const QString &ocrLanguages,
                            ConversionJob &job);
