/*
 * Builds the table of operations the service answers and looks them up by path. The rows shared
 * with the client are merged by path on first use, and each is joined to the function that does
 * the work. The remaining functions derive an operation's name and check a reply's content type
 * against its kind.
 */
#include "server/operation_registry.h"

#include "server/operations/operations.h"

#include <algorithm>

namespace {

// A tool without a case gets an empty function, which callers must test for before calling.
OperationFunction handlerFor(ConversionToolType tool)
{
    using T = ConversionToolType;
    switch (tool) {
    case T::docxToPdf:
        return docxToPdf;
    case T::excelToPdf:
        return excelToPdf;
    case T::powerpointToPdf:
        return powerpointToPdf;
    case T::imageToPdf:
        return imageToPdf;
    case T::pdfToWord:
        return pdfToWord;
    case T::pdfToExcel:
        return pdfToExcel;
    case T::pdfToPowerpoint:
        return pdfToPowerpoint;
    case T::pdfToText:
        return pdfToText;
    case T::imageToWord:
        return imageToWord;
    case T::imageToExcel:
        return imageToExcel;
    case T::imageToPowerpoint:
        return imageToPowerpoint;
    case T::imageToText:
        return imageToText;
    case T::documentToPng:
    case T::documentToJpg:
        return documentToImages; // reads "output_format" itself
    case T::ocrPdf:
        return ocrPdf;
    }
    return {};
}

} // namespace

const std::vector<Operation> &operations()
{
    // Built once, on the first call, and not changed afterwards, so pointers returned by
    // findOperation stay valid.
    static const std::vector<Operation> table = [] {
        std::vector<Operation> list;
        for (const ConversionOperation &row : conversionOperations) {
            const auto samePath = [&row](const Operation &operation) { return operation.path == row.path; };
            // The first row with a path wins; later ones add nothing.
            if (std::none_of(list.begin(), list.end(), samePath))
                list.push_back({row.path, row.input, row.reply, handlerFor(row.tool), acceptedKinds(row)});
        }
        return list;
    }();
    return table;
}

const Operation *findOperation(std::string_view path)
{
    for (const Operation &operation : operations()) {
        if (operation.path == path)
            return &operation;
    }
    return nullptr;
}

QString operationName(const Operation &operation)
{
    const std::string_view path = operation.path;
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    const std::string_view name = path.substr(path.rfind('/') + 1);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

bool replyFitsKind(ConversionReplyKind kind, const QByteArray &contentType)
{
    // Parameters and case are ignored: "Application/JSON; charset=utf-8" compares as
    // "application/json".
    const QByteArray mediaType = contentType.split(';').constFirst().trimmed().toLower();
    switch (kind) {
    case ConversionReplyKind::text:
        return mediaType == "application/json";
    case ConversionReplyKind::images:
        return mediaType == "multipart/mixed";
    case ConversionReplyKind::file:
        return mediaType != "application/json" && !mediaType.startsWith("multipart/");
    }
    return false;
}
