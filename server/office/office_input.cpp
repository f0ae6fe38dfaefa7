/*
 * Decides from an upload's bytes how the office should open it, then stores it and has it
 * converted to PDF. officeDocumentToPdf() starts with officeInputFor(), which sniffs the content,
 * refuses password-protected documents and settles on an extension; bytes the sniffer does not
 * know get a second look as RTF and then as plain text. That extension names the stored file,
 * while filter and options stay empty except for plain text. These refusals are thrown as
 * HttpError before the upload is written to the job's directory.
 */
#include "server/office/office_input.h"

#include "server/content_sniffer.h"
#include "server/office/office_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>

namespace {

// A Windows path is cut to its last part first: "C:\docs\Report.XLS" gives "xls". A name without a
// dot gives an empty string.
QString clientExtension(const UploadedFile &file)
{
    return QFileInfo(file.fileName.section(QLatin1Char('\\'), -1)).suffix().toLower();
}

QString openDocumentExtension(const QByteArray &bytes)
{
    // An OpenDocument package starts with its uncompressed mimetype entry, so the type shows in
    // the first bytes. Matching a part of it covers templates too:
    // "opendocument.spreadsheet-template" gives ods.
    const QByteArray head = bytes.left(256);
    if (head.contains("opendocument.spreadsheet"))
        return QStringLiteral("ods");
    if (head.contains("opendocument.presentation"))
        return QStringLiteral("odp");
    if (head.contains("opendocument.graphics"))
        return QStringLiteral("odg");
    return QStringLiteral("odt");
}

// Plain text has no NUL bytes and hardly any other control characters;
// anything else unrecognised is refused rather than guessed at by the
// office's own detection.
bool looksLikeText(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(1024 * 1024);
    qsizetype control = 0;
    for (const char c : head) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0)
            return false;
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f') || u == 0x7f)
            ++control;
    }
    // At most one percent: 200 bytes may hold 2 control characters, not 3. Empty input passes.
    return control * 100 <= head.size();
}

char csvSeparator(const QByteArray &bytes)
{
    const QByteArray firstLine = bytes.left(bytes.indexOf('\n') < 0 ? 4096 : bytes.indexOf('\n'));
    const std::pair<char, qsizetype> counts[] = {
        {',', firstLine.count(',')}, {';', firstLine.count(';')}, {'\t', firstLine.count('\t')}};
    // max_element returns the first of equal counts, so the table's order breaks ties and a line
    // without separators gives a comma; "a;b;c,d" gives a semicolon (2 against 1).
    return std::max_element(std::begin(counts), std::end(counts),
                            [](const auto &a, const auto &b) { return a.second < b.second; })
        ->first;
}

QString expected(OfficeFamily family)
{
    switch (family) {
    case OfficeFamily::text:
        return QStringLiteral("a Word document (DOC, DOCX, ODT, RTF or TXT)");
    case OfficeFamily::spreadsheet:
        return QStringLiteral("a spreadsheet (XLS, XLSX, ODS or CSV)");
    case OfficeFamily::presentation:
        return QStringLiteral("a presentation (PPT, PPTX or ODP)");
    }
    return {};
}

// A buffer that is no ZIP, a missing entry, one over `maxSize` and a failed read all give the same
// empty array.
QByteArray zipEntry(const QByteArray &bytes, const char *name, qint64 maxSize)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads from `bytes` in place, so it must
    // outlive the archive.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source)
        return {};
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    // A successful open hands the source to the archive, which frees it in zip_discard(); after a
    // failed one it is still ours to free.
    if (!archive) {
        zip_source_free(source);
        return {};
    }
    QByteArray out;
    zip_stat_t stat;
    if (zip_stat(archive, name, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && qint64(stat.size) <= maxSize) {
        if (zip_file_t *file = zip_fopen(archive, name, 0)) {
            out.resize(qsizetype(stat.size));
            if (zip_fread(file, out.data(), stat.size) != zip_int64_t(stat.size))
                out.clear();
            zip_fclose(file);
        }
    }
    zip_discard(archive);
    return out;
}

// Encrypted documents are told apart by their containers: an OpenDocument
// lists encrypted parts in its manifest, an encrypted OOXML file is a
// compound file with an encryption stream instead of a ZIP.
bool isPasswordProtected(const QByteArray &bytes, ContentKind kind)
{
    if (kind == ContentKind::openDocument)
        return zipEntry(bytes, "META-INF/manifest.xml", 4 * 1024 * 1024).contains("encryption-data");
    if (kind == ContentKind::legacyOffice) {
        // Stream names in a compound file are UTF-16LE, hence the zero after each letter; the
        // explicit lengths (14 and 16 letters, two bytes each) keep QByteArray from stopping at
        // the first zero.
        static const QByteArray info = QByteArray("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28);
        static const QByteArray package = QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
        return bytes.contains(info) || bytes.contains(package);
    }
    return false;
}

} // namespace

OfficeInput officeInputFor(const UploadedFile &file, OfficeFamily family)
{
    const ContentKind kind = sniffContent(file.bytes);
    // Comes before the switch because an encrypted OOXML file looks like a legacy compound file
    // and would be saved as one.
    if (isPasswordProtected(file.bytes, kind))
        throw HttpError(
            422,
            QStringLiteral("%1 is password-protected. Remove the password and try again.").arg(describeUpload(file)));
    switch (kind) {
    case ContentKind::wordDocument:
        return {QStringLiteral("docx"), {}, {}};
    case ContentKind::spreadsheet:
        return {QStringLiteral("xlsx"), {}, {}};
    case ContentKind::presentation:
        return {QStringLiteral("pptx"), {}, {}};
    case ContentKind::openDocument:
        return {openDocumentExtension(file.bytes), {}, {}};
    case ContentKind::legacyOffice: {
        static const QStringList legacy{QStringLiteral("doc"), QStringLiteral("xls"), QStringLiteral("ppt"),
                                        QStringLiteral("dot"), QStringLiteral("xlt"), QStringLiteral("pot")};
        const QString extension = clientExtension(file);
        if (legacy.contains(extension))
            return {extension, {}, {}};
        // Indexed by OfficeFamily, so the order must match the enum: for a spreadsheet upload
        // named "data.bin" the index is 1, which gives xls.
        const char *fallback[] = {"doc", "xls", "ppt"};
        return {QString::fromLatin1(fallback[int(family)]), {}, {}};
    }
    case ContentKind::unknown:
        break;
    default:
        throw HttpError(415, QStringLiteral("%1 is not %2.").arg(describeUpload(file), expected(family)));
    }
    if (file.bytes.startsWith("{\\rtf"))
        return {QStringLiteral("rtf"), {}, {}};
    // The CSV options carry the separator as its character code: a file split by semicolons gets
    // "59,34,76,1".
    if (family != OfficeFamily::presentation && looksLikeText(file.bytes)) {
        if (family == OfficeFamily::text)
            return {QStringLiteral("txt"), QStringLiteral("Text (encoded)"), QStringLiteral("UTF8")};
        // Separator, text delimiter '"', UTF-8, data from line 1.
        return {QStringLiteral("csv"), QStringLiteral("Text - txt - csv (StarCalc)"),
                QStringLiteral("%1,34,76,1").arg(int(csvSeparator(file.bytes)))};
    }
    throw HttpError(415, QStringLiteral("%1 is not %2.").arg(describeUpload(file), expected(family)));
}

QByteArray officeDocumentToPdf(const UploadedFile &file, OfficeFamily family, ConversionJob &job)
{
    const OfficeInput input = officeInputFor(file, family);
    OfficeService &office = job.office();
    // A fixed name: the client's name never becomes a path.
    const QString path = QDir(job.workDir()).filePath(QStringLiteral("document.") + input.extension);
    QFile saved(path);
    if (!saved.open(QIODevice::WriteOnly) || saved.write(file.bytes) != file.bytes.size())
        throw HttpError(500, QStringLiteral("The server could not store the upload."));
    // Hands buffered data to the system, so that the office, a separate process, sees the whole
    // file.
    saved.close();
    job.checkCancelled();
    return office.convertToPdf(file, path, input.filter, input.filterOptions, job);
}
