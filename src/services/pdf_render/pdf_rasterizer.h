#pragma once

#include <QByteArray>
#include <QColor>
#include <QFuture>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <chrono>
#include <memory>
#include <stdexcept>

// Raised (through the returned futures) for data the rasteriser cannot read:
// not a PDF, a damaged file, a password-protected file, or a closed document.
class PdfRasterizerError : public std::runtime_error
{
public:
    // What the caller can do about it: ask for a password, or nothing.
    enum class Reason { unreadable, passwordRequired, wrongPassword };

    explicit PdfRasterizerError(const QString &message, Reason reason = Reason::unreadable)
        : std::runtime_error(message.toStdString()), m_message(message), m_reason(reason)
    {}
    QString message() const { return m_message; }
    Reason reason() const { return m_reason; }

private:
    QString m_message;
    Reason m_reason;
};

// One opened PDF. Page count and page sizes are read when the document is
// opened, so they are available at once. The handle closes the document when
// the last reference goes; close() does it earlier and can be awaited.
// Every call may come from any thread; the rasteriser serialises the work.
class PdfRasterDocument
{
public:
    virtual ~PdfRasterDocument() = default;

    virtual int pageCount() const = 0;
    // Size of a page (zero-based) in points; PdfRasterizerError for a page
    // that does not exist.
    virtual QSizeF pageSize(int pageIndex) const = 0;

    // Renders a page into an opaque image of exactly `pixelSize`, painted over
    // `background`. A null image when the page cannot be rendered; the future
    // fails with PdfRasterizerError for a page that does not exist or a closed
    // document.
    virtual QFuture<QImage> renderPage(int pageIndex, QSize pixelSize, QColor background = Qt::white) const = 0;

    // Releases the document; later renders fail. Closing twice is harmless.
    virtual QFuture<void> close() = 0;
    virtual bool isClosed() const = 0;
};

using PdfRasterDocumentPtr = std::shared_ptr<PdfRasterDocument>;

// Opens PDFs from bytes. Implementations do their work off the calling
// thread and need no widgets (a QCoreApplication is enough).
class PdfRasterizer
{
public:
    virtual ~PdfRasterizer() = default;

    // The future fails with PdfRasterizerError for data that cannot be read.
    // The bytes are kept (shared, never changed) while the document is open.
    virtual QFuture<PdfRasterDocumentPtr> open(const QByteArray &bytes) = 0;

    // The same for a locked PDF with its password (empty: none). A locked file
    // fails with reason passwordRequired without a password and wrongPassword
    // with one that does not open it. Rasterisers that know no passwords open
    // the bytes as they are.
    virtual QFuture<PdfRasterDocumentPtr> openWithPassword(const QByteArray &bytes, const QString &password)
    {
        Q_UNUSED(password);
        return open(bytes);
    }
};

// The process-wide rasteriser, created on first use.
std::shared_ptr<PdfRasterizer> defaultPdfRasterizer();

// Pixel size for rendering a page of `points` at `pixelsPerPoint`: rounded
// (page sizes can be fractional) and at least one pixel each way.
QSize pdfRenderPixelSize(QSizeF points, double pixelsPerPoint = 1.0);

// The render as given, or a null image (a page that cannot be drawn) when it
// has not finished within `deadline`. Its exception, if it fails in time,
// passes through. A render that is given up on still runs to its end.
QFuture<QImage> withRenderDeadline(QFuture<QImage> render, std::chrono::milliseconds deadline);

// How long one page may take to render before it counts as not drawable.
constexpr std::chrono::milliseconds kPdfRenderDeadline{30000};
