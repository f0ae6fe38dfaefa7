/*
 * Opens, creates and writes PDFs through qpdf, turning its exceptions into PdfStructureError so
 * that callers deal with one error type. Opening parses the bytes and walks the page tree at once,
 * which brings structural failures forward to that call. Writing serialises a document to memory
 * under the given options.
 */
#include "services/pdf/pdf_structure.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

QString fromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

std::shared_ptr<PdfStructureDocument> PdfStructureDocument::open(const QByteArray &bytes, const QString &password)
{
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<PdfStructureDocument> doc(new PdfStructureDocument);
    doc->m_bytes = bytes;
    doc->m_qpdf = QPDF::create();
    // Keeps warnings off stderr; qpdf still collects them for warnings().
    doc->m_qpdf->setSuppressWarnings(true);
    doc->m_qpdf->setAttemptRecovery(true);
    const std::string pw = password.toStdString();
    try {
        // qpdf gets a pointer into m_bytes, so the member has to be set first and left unchanged.
        // An empty password counts as none given, which also decides the kind of error below.
        doc->m_qpdf->processMemoryFile("input", doc->m_bytes.constData(), size_t(doc->m_bytes.size()),
                                       pw.empty() ? nullptr : pw.c_str());
        doc->m_wasEncrypted = doc->m_qpdf->isEncrypted();
        // Reading the page tree walks every page: loops and unreadable trees
        // fail here rather than later in a writer or renderer.
        QPDFPageDocumentHelper(*doc->m_qpdf).getAllPages();
    } catch (const QPDFExc &e) {
        // This handler has to come before the one for std::exception, the base of QPDFExc, or the
        // error code that singles out passwords would be lost.
        if (e.getErrorCode() == qpdf_e_password) {
            throw PdfStructureError(pw.empty() ? PdfStructureError::Kind::passwordRequired
                                               : PdfStructureError::Kind::wrongPassword,
                                    pw.empty() ? QStringLiteral("This PDF is protected by a password.")
                                               : QStringLiteral("The password is not correct."));
        }
        throw PdfStructureError(PdfStructureError::Kind::damaged, fromStd(e.getMessageDetail()));
    } catch (const std::exception &e) {
        throw PdfStructureError(PdfStructureError::Kind::damaged, fromStd(e.what()));
    }
    return doc;
}

std::shared_ptr<PdfStructureDocument> PdfStructureDocument::createEmpty()
{
    std::shared_ptr<PdfStructureDocument> doc(new PdfStructureDocument);
    doc->m_qpdf = QPDF::create();
    doc->m_qpdf->setSuppressWarnings(true);
    // A QPDF has no usable content until it is given some; this supplies a minimal document.
    // m_bytes stays empty.
    doc->m_qpdf->emptyPDF();
    return doc;
}

PdfStructureDocument::~PdfStructureDocument() = default;

int PdfStructureDocument::pageCount() const
{
    return int(QPDFPageDocumentHelper(*m_qpdf).getAllPages().size());
}

// qpdf clears its list when handing it over, so a second call returns only what has come up since.
QStringList PdfStructureDocument::warnings() const
{
    QStringList out;
    for (const QPDFExc &w : m_qpdf->getWarnings()) {
        out << fromStd(w.what());
    }
    return out;
}

QByteArray writePdfStructure(const PdfStructureDocument &document, const PdfWriteOptions &options)
{
    try {
        QPDFWriter writer(document.qpdf());
        writer.setOutputMemory();
        writer.setPreserveEncryption(options.keepEncryption);
        writer.setCompressStreams(true);
        // When false, streams already in Flate are copied as they are, while uncompressed ones are
        // still compressed by the setting above.
        writer.setRecompressFlate(options.recompressFlate);
        // Without objectStreams the input's own object streams are kept, not unpacked.
        writer.setObjectStreamMode(options.objectStreams ? qpdf_o_generate : qpdf_o_preserve);
        if (options.staticId) {
            writer.setStaticID(true);
        }
        writer.write();
        auto buffer = writer.getBufferSharedPointer();
        // Copies the bytes, because the buffer is released when this function returns.
        return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception &e) {
        throw PdfStructureError(PdfStructureError::Kind::writeFailed, fromStd(e.what()));
    }
}

// Makes a full trial opening and discards the document, so it costs as much as open(). Damaged
// bytes give false, as does an encrypted file that opens without a password.
bool pdfNeedsPassword(const QByteArray &bytes)
{
    try {
        PdfStructureDocument::open(bytes);
        return false;
    } catch (const PdfStructureError &e) {
        return e.kind() == PdfStructureError::Kind::passwordRequired;
    }
}
