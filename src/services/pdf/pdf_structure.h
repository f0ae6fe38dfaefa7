#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

class QPDF;

// Raised for bytes whose structure cannot be read or written. The kind lets
// callers ask for a password instead of reporting a broken file.
class PdfStructureError : public std::runtime_error
{
public:
    enum class Kind { damaged, passwordRequired, wrongPassword, writeFailed };

    PdfStructureError(Kind kind, const QString &message)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message)
    {}
    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    bool needsPassword() const { return m_kind == Kind::passwordRequired || m_kind == Kind::wrongPassword; }

private:
    Kind m_kind;
    QString m_message;
};

// A PDF's object structure, opened from bytes. qpdf reads the bytes in place,
// so the document keeps its (shared, never changed) copy for its lifetime;
// pages copied from it into another document need it alive until that
// document is written. Not thread-safe: use one document from one thread at
// a time (any thread; nothing here needs an event loop).
class PdfStructureDocument
{
public:
    // Throws PdfStructureError: passwordRequired when the file is locked and
    // no password was given, wrongPassword when the given one does not open
    // it, damaged when it is not a PDF or cannot be repaired.
    static std::shared_ptr<PdfStructureDocument> open(const QByteArray &bytes, const QString &password = {});

    // A new document without pages, for assembling output.
    static std::shared_ptr<PdfStructureDocument> createEmpty();

    ~PdfStructureDocument();
    PdfStructureDocument(const PdfStructureDocument &) = delete;
    PdfStructureDocument &operator=(const PdfStructureDocument &) = delete;

    QPDF &qpdf() const { return *m_qpdf; }
    const QByteArray &bytes() const { return m_bytes; }
    bool wasEncrypted() const { return m_wasEncrypted; }
    int pageCount() const;
    // What qpdf repaired or ignored while reading (damaged xref, bad objects).
    QStringList warnings() const;

private:
    PdfStructureDocument() = default;

    QByteArray m_bytes;
    std::shared_ptr<QPDF> m_qpdf;
    bool m_wasEncrypted = false;
};

using PdfStructureDocumentPtr = std::shared_ptr<PdfStructureDocument>;

struct PdfWriteOptions {
    bool objectStreams = true;    // pack small objects into compressed streams
    bool recompressFlate = false; // decode and compress Flate streams again
    bool keepEncryption = false;  // false: the output is never encrypted
    bool staticId = false;        // tests only: the same bytes for the same input
};

// Writes the document to memory. Throws PdfStructureError(writeFailed).
QByteArray writePdfStructure(const PdfStructureDocument &document, const PdfWriteOptions &options = {});

// True when the bytes are a PDF that needs a password to open.
bool pdfNeedsPassword(const QByteArray &bytes);
