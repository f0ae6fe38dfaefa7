#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>

// A PDF of pictures, one to a page, each filling its page or the rectangle
// given for it (points, from the page's top-left corner). JPEG and plain
// PNG data go into the PDF as they are (a JPEG as its DCT stream, a PNG's
// compressed rows with its predictors), so that the memory a picture costs
// follows its file, not its pixels; other pictures are given decoded.
class ImagePdfWriter
{
public:
    // Adds a page of `pagePoints` showing the encoded picture as it is
    // stored; false (and nothing added) when the data cannot go in as it is:
    // not JPEG or PNG, an interlaced or transparent PNG, a damaged one.
    bool addEncodedPage(const QByteArray &bytes, QSizeF pagePoints, QRectF placed = {});
    // Adds a page showing `image`, its transparency kept.
    void addImagePage(const QImage &image, QSizeF pagePoints, QRectF placed = {});

    QByteArray finish() const;

private:
    struct Page {
        QSizeF size;
        QRectF placed;       // null: the whole page
        QByteArray image;    // the image XObject's dictionary entries and stream
        QByteArray softMask; // the same for its transparency; empty for none
    };
    QList<Page> m_pages;
};
