#pragma once

#include "models/conversion/conversion_download_data.h"
#include "models/conversion/conversion_file_result.h"
#include "models/conversion/conversion_image_part.h"
#include "models/conversion/conversion_text_result.h"
#include "models/conversion/picked_file.h"
#include "services/conversion/conversion_api_client.h"
#include "services/operations/conversion_tool_type.h"

#include <QList>

#include <qcoro/qcorotask.h>

class ConversionService;

// Runs one conversion and turns its reply into one file to save. Names the
// service suggests are reduced to plain base names.
class ConversionRunner
{
public:
    explicit ConversionRunner(const ConversionService &service);

    // Throws std::invalid_argument("No file selected.") for an empty list, and
    // passes on the service's failures unchanged. `options` go with the request.
    QCoro::Task<ConversionDownloadData> run(ConversionToolType tool, QList<PickedFile> files,
                                            ConversionQuery options = {}) const;

    // The reply's own file name when it has one, else `defaultName`; a
    // recognition report becomes the note.
    static ConversionDownloadData fromFile(const ConversionFileResult &result, const QString &defaultName);
    // The text as UTF-8 without a byte-order mark, as `fileName`.
    static ConversionDownloadData fromText(const ConversionTextResult &result, const QString &fileName);
    // One image as itself; several as `archiveName` with one entry per image
    // in reply order; `fallbackName` replaces a part name that reduces to
    // nothing. Throws std::runtime_error("Conversion produced no images.") when
    // there are none.
    static ConversionDownloadData fromImages(const QList<ConversionImagePart> &parts, const QString &fallbackName,
                                             const QString &archiveName);

    // The archive of a source's images: "report.pdf" and "pages" give
    // "report-pages.zip"; a name with nothing left gives "converted-pages.zip".
    static QString archiveNameFor(const QString &sourceName, const QString &what);

    // The tool's suggested result name when the reply names none
    // ("converted.txt" for text, which replies never name).
    static QString defaultFileName(ConversionToolType tool);

    // "Text was added to 3 of 4 pages, read in English." and the like.
    static QString ocrNote(const OcrReport &report);

private:
    const ConversionService *m_service;
};
