#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Looks inside produced PDFs with the command-line tools of poppler-utils, an
// implementation independent of the one that wrote them.
namespace PdfInspect {

struct Word {
    int page = 0; // 1-based
    QString text;
    QRectF box; // points, origin top-left
};

struct ImageEntry {
    int page = 0;
    QString type; // "image", "smask", ...
    int width = 0;
    int height = 0;
    QString encoding; // "jpeg", "image", ...
};

// False (with the missing program named in `why`) when the tools are not installed.
bool available(QString *why = nullptr);

int pageCount(const QByteArray &pdf);
QList<QSizeF> pageSizes(const QByteArray &pdf);
// The sizes as a viewer shows the pages: exchanged for pages turned a quarter.
QList<QSizeF> shownPageSizes(const QByteArray &pdf);
// Text and words are those inside the crop box, as a viewer shows the page
// (positions from its top-left corner).
// The text as pdftotext extracts it, without the bidi embedding marks it puts
// around right-to-left runs.
QString text(const QByteArray &pdf);
QList<Word> words(const QByteArray &pdf);
QList<ImageEntry> images(const QByteArray &pdf);
// The JPEG streams of the document, byte for byte, in document order.
QList<QByteArray> jpegStreams(const QByteArray &pdf);
// Every image XObject decoded losslessly (soft masks as separate entries).
QList<QImage> decodedImages(const QByteArray &pdf);
// Lines of `pdffonts`, without the two header lines.
QStringList fonts(const QByteArray &pdf);
QImage renderPage(const QByteArray &pdf, int page, int dpi);

} // namespace PdfInspect
