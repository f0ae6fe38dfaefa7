/*
 * Writes a PDF back out either encrypted under an open password or, for a file that came in
 * encrypted, through the plain structure writer. Both paths open the input first and refuse
 * unsuitable requests before any writing starts.
 */
#include "services/pdf/pdf_tools.h"
#include "services/pdf/pdf_tools_assembly.h"

#include <QRandomGenerator>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

using namespace pdftools;

namespace {

QByteArray writeBuffer(QPDFWriter &writer)
{
    // The writer must already be set to memory output, and the buffer exists only after write().
    // The bytes are copied because the buffer is released on return.
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

// An owner password nobody knows: the permissions then hold for everyone who
// opens the file with the open password.
std::string unknownPassword()
{
    QByteArray random(32, Qt::Uninitialized);
    // fillRange counts 32-bit words, not bytes: 32 bytes are 8 words, which become 64 hex
    // characters.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    return random.toHex().toStdString();
}

} // namespace

QByteArray protectPdf(const PdfToolInput &input, const QString &openPassword, const PdfPermissions &permissions,
                      const QString &ownerPassword)
{
    if (openPassword.isEmpty()) {
        throw PdfToolError(QStringLiteral("Type a password to protect the PDF with."));
    }
    const PdfStructureDocumentPtr doc = openInput(input);
    const bool restricted = !permissions.allowPrinting || !permissions.allowCopying || !permissions.allowChanging;
    const std::string user = openPassword.toStdString();
    // A PDF's owner password lifts its restrictions. Reusing the open password is therefore kept
    // for files without restrictions; otherwise an owner password left empty is replaced by a
    // random one.
    const std::string owner =
        !ownerPassword.isEmpty() ? ownerPassword.toStdString() : (restricted ? unknownPassword() : user);
    return guarded([&] {
        QPDFWriter writer(doc->qpdf());
        writer.setOutputMemory();
        writer.setObjectStreamMode(qpdf_o_generate);
        // The single allowChanging choice sets four PDF permissions: assembling pages, annotating,
        // filling forms and other changes. Reading by accessibility tools stays allowed, and
        // metadata is encrypted too.
        writer.setR6EncryptionParameters(user.c_str(), owner.c_str(), true, permissions.allowCopying,
                                         permissions.allowChanging, permissions.allowChanging,
                                         permissions.allowChanging, permissions.allowChanging,
                                         permissions.allowPrinting ? qpdf_r3p_full : qpdf_r3p_none, true);
        return writeBuffer(writer);
    });
}

QByteArray unlockPdf(const PdfToolInput &input)
{
    const PdfStructureDocumentPtr doc = openInput(input);
    if (!doc->wasEncrypted()) {
        throw PdfToolError(QStringLiteral("This PDF is not locked: it opens without a password."));
    }
    return guarded([&] { return writePdfStructure(*doc); });
}
