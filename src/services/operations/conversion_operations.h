#pragma once

#include "services/operations/conversion_tool_type.h"
#include "services/operations/pickable_file_type.h"

#include <QString>

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

// Which of the picked files a conversion uploads, each as one "file" part.
enum class ConversionInput {
    firstFile,
    allFiles,
};

// What a successful reply of a conversion holds.
enum class ConversionReplyKind {
    file,   // the converted file itself, perhaps named by content-disposition
    text,   // a JSON object whose "text" member is the extracted text
    images, // multipart/mixed, one page image per part
};

// One conversion of the service. The app's client and the bundled server both
// read these rows, so a path, an input rule or a reply kind cannot differ
// between the two; the server adds only a handler per path.
struct ConversionOperation {
    ConversionToolType tool;
    std::string_view path;
    ConversionInput input;
    ConversionReplyKind reply;
    // Sent with every request of the conversion; no parameter when the key is empty.
    std::string_view queryKey;
    std::string_view queryValue;
    // The suggested name of the result when the reply names none. Image
    // replies name each part; this is the name of a part whose name is unusable.
    std::string_view defaultFileName;
    // The families of upload it takes, one bit per PickableFileType; their
    // kinds are the page's upload filter and the service's accepted kinds.
    unsigned acceptedFamilies = 0;

    constexpr bool accepts(PickableFileType family) const { return acceptedFamilies & (1u << unsigned(family)); }
    QString endpoint() const { return QString::fromLatin1(path.data(), qsizetype(path.size())); }
};

// Adding a conversion: a ConversionToolType value, its row here (in the enum's
// order), and its handler in server/operation_registry.cpp.
namespace conversion_table {

using enum ConversionToolType;
using enum ConversionInput;
using enum ConversionReplyKind;

constexpr unsigned family(PickableFileType type)
{
    return 1u << unsigned(type);
}
inline constexpr unsigned documents = family(PickableFileType::word) | family(PickableFileType::text);
inline constexpr unsigned sheets = family(PickableFileType::excel);
inline constexpr unsigned slides = family(PickableFileType::pptx);
inline constexpr unsigned pictures = family(PickableFileType::image);
inline constexpr unsigned pdfs = family(PickableFileType::pdf);

inline constexpr auto rows = std::to_array<ConversionOperation>({
    // clang-format off
    // tool             path                            input      reply   query                    result name      accepts
    {docxToPdf,         "/convert/docx-to-pdf",         firstFile, file,   {},              {},     "converted.pdf", documents},
    {excelToPdf,        "/convert/excel-to-pdf",        firstFile, file,   {},              {},     "converted.pdf", sheets},
    {powerpointToPdf,   "/convert/powerpoint-to-pdf",   firstFile, file,   {},              {},     "converted.pdf", slides},
    {imageToPdf,        "/convert/image-to-pdf",        allFiles,  file,   {},              {},     "converted.pdf", pictures},
    {pdfToWord,         "/convert/pdf-to-word",         firstFile, file,   {},              {},     "converted.docx", pdfs},
    {pdfToExcel,        "/convert/pdf-to-excel",        firstFile, file,   {},              {},     "converted.xlsx", pdfs},
    {pdfToPowerpoint,   "/convert/pdf-to-powerpoint",   firstFile, file,   {},              {},     "converted.pptx", pdfs},
    {pdfToText,         "/convert/pdf-to-text",         firstFile, text,   "lang",          "auto", "converted.txt", pdfs},
    {imageToWord,       "/convert/image-to-word",       allFiles,  file,   {},              {},     "converted.docx", pictures},
    {imageToExcel,      "/convert/image-to-excel",      allFiles,  file,   {},              {},     "converted.xlsx", pictures},
    {imageToPowerpoint, "/convert/image-to-powerpoint", allFiles,  file,   {},              {},     "converted.pptx", pictures},
    {imageToText,       "/convert/image-to-text",       firstFile, text,   "lang",          "auto", "converted.txt", pictures},
    {documentToPng,     "/convert/document-to-images",  firstFile, images, "output_format", "png",  "page.png", pdfs | documents},
    {documentToJpg,     "/convert/document-to-images",  firstFile, images, "output_format", "jpg",  "page.png", pdfs | documents},
    {ocrPdf,            "/convert/ocr-pdf",             allFiles,  file,   "lang",          "auto", "searchable.pdf", pdfs | pictures},
    // clang-format on
});

} // namespace conversion_table

inline constexpr const auto &conversionOperations = conversion_table::rows;

// The kinds of the operation's accepted families, lower case, sorted.
inline QStringList acceptedKinds(const ConversionOperation &operation)
{
    QStringList kinds;
    for (const PickableFileType type : {PickableFileType::word, PickableFileType::pdf, PickableFileType::excel,
                                        PickableFileType::pptx, PickableFileType::image, PickableFileType::text}) {
        if (operation.accepts(type))
            kinds += PickableFileTypeX::extensions(type);
    }
    kinds.sort();
    return kinds;
}

// Throws std::invalid_argument for a value outside the enumeration.
constexpr const ConversionOperation &conversionOperation(ConversionToolType tool)
{
    const auto index = std::size_t(tool);
    if (index >= conversionOperations.size())
        throw std::invalid_argument("Unknown conversion.");
    return conversionOperations[index];
}

namespace conversion_operations_detail {

constexpr bool rowsFollowTheEnum()
{
    for (std::size_t i = 0; i < conversionOperations.size(); ++i) {
        if (std::size_t(conversionOperations[i].tool) != i)
            return false;
    }
    return true;
}

// Rows that share a path are one server operation, so they must agree on
// everything the server reads from them.
constexpr bool sharedPathsAgree()
{
    for (const ConversionOperation &a : conversionOperations) {
        for (const ConversionOperation &b : conversionOperations) {
            if (a.path == b.path
                && (a.input != b.input || a.reply != b.reply || a.acceptedFamilies != b.acceptedFamilies))
                return false;
        }
    }
    return true;
}

// The client sends text and image requests with one file only.
constexpr bool onlyFileRepliesTakeAllFiles()
{
    for (const ConversionOperation &row : conversionOperations) {
        if (row.input == ConversionInput::allFiles && row.reply != ConversionReplyKind::file)
            return false;
    }
    return true;
}

} // namespace conversion_operations_detail

static_assert(conversion_operations_detail::rowsFollowTheEnum(), "one row per ConversionToolType, in its order");
static_assert(conversion_operations_detail::sharedPathsAgree(),
              "rows sharing a path differ in input, reply or accepted kinds");
static_assert(conversion_operations_detail::onlyFileRepliesTakeAllFiles(), "text and image replies take one file");
