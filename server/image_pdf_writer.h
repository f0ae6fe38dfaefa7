#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>

// A PDF of pictures, one to a page, each filling its page. JPEG and plain
// PNG data go into the PDF as they are (a JPEG as its DCT stream, a PNG's
// compressed rows with its predictors), so that the memory a picture costs
// follows its file, not its pixels; other pictures are given decoded.
class ImagePdfWriter
{
public:
    // Adds a page of `pagePoints` showing the encoded picture as it is
    // stored; false (and nothing added) when the data cannot go in as it is:
    // not JPEG or PNG, an interlaced or transparent PNG, a damaged one.
    bool addEncodedPage(const QByteArray &bytes, QSizeF pagePoints);
    // Adds a page showing `image`, its transparency kept.
    void addImagePage(const QImage &image, QSizeF pagePoints);

    QByteArray finish() const;

private:
    struct Page {
        QSizeF size;
        QByteArray image;    // the image XObject's dictionary entries and stream
        QByteArray softMask; // the same for its transparency; empty for none
    };
    QList<Page> m_pages;
};
