/*
 * The helpers build whole PDF files around test pictures. A test makes an image, for example with
 * photo(), wraps it in a Picture that says how to store and place it, and hands lists of these,
 * one list per page, to picturePdf(). That function encodes the images, collects numbered objects
 * and leaves the final file layout to assemblePdf(). Object numbers follow the order in which
 * objects are added, so whatever is referred to is added first, apart from the page tree, whose
 * place is reserved.
 */
#pragma once

// PDFs with pictures for the compression tests: each picture stored as the
// test asks (JPEG, Flate, with a soft mask, inside a form, undecodable).

#include "pdf_tool_fixtures.h"
#include "support/encoded_image.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QRandomGenerator>
#include <QRectF>

#include <cmath>

namespace fixture {

// The methods return changed copies, so options can be chained, as in Picture(image,
// where).flate().withAlpha(mask), and one base picture can serve several variants. Without options
// the picture is a JPEG of quality 92 drawn directly on the page.
struct Picture {
    Picture(QImage picture, QRectF where) : image(std::move(picture)), shown(where) {}
    Picture flate() const
    {
        return with([](Picture &p) { p.jpeg = false; });
    }
    Picture inCmyk() const
    {
        // The JPEG flag has to go as well: picturePdf() looks at it before the Flate case, and
        // only the Flate samples are converted to four channels.
        return with([](Picture &p) { p.jpeg = false, p.cmyk = true; });
    }
    Picture withAlpha(const QImage &mask) const
    {
        return with([&](Picture &p) { p.alpha = mask; });
    }
    Picture atQuality(int q) const
    {
        return with([&](Picture &p) { p.quality = q; });
    }
    Picture inForm(double scale) const
    {
        return with([&](Picture &p) { p.formScale = scale; });
    }
    Picture undecodableAs(const QByteArray &bytes) const
    {
        // Non-empty bytes take precedence over the JPEG and Flate settings. The image still
        // provides the width, height and colour space of the dictionary.
        return with([&](Picture &p) { p.undecodable = bytes; });
    }

    // samples() reads the rows either as one byte or as a QRgb per pixel, so another format would
    // be misread.
    QImage image;           // RGB32 or Grayscale8
    bool jpeg = true;       // DCTDecode, else FlateDecode samples
    int quality = 92;       // of the JPEG
    bool cmyk = false;      // Flate samples in DeviceCMYK
    QImage alpha;           // a Grayscale8 soft mask, or none
    // Measured from the top left corner, as in Qt; picturePdf() turns it into PDF coordinates,
    // which start at the bottom.
    QRectF shown;           // where on the 612 × 792 pt page
    double formScale = 0;   // > 0: drawn through a form whose /Matrix scales by this
    QByteArray undecodable; // set: these bytes as the stream, under /JPXDecode

private:
    template <typename F> Picture with(F change) const
    {
        Picture copy = *this;
        change(copy);
        return copy;
    }
};

// Smooth colour with grain: what photographs look like to a JPEG encoder.
inline QImage photo(QSize size, bool grey = false, quint32 seed = 1)
{
    QImage image(size, QImage::Format_RGB32);
    // A fixed seed gives the same picture on every run, so file sizes can be compared between
    // runs.
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double u = double(x) / size.width(), v = double(y) / size.height();
            // The grain runs from -8 to 7 and is drawn once per pixel for all three channels, so
            // it changes the brightness more than the hue. Near the left edge red would fall below
            // 0 and blue rise above 255, which is why the sums are clamped.
            const int grain = int(random.bounded(16)) - 8;
            line[x] = qRgb(std::clamp(int(200 * u) + grain, 0, 255),
                           std::clamp(int(120 + 100 * std::sin(6 * v)) + grain, 0, 255),
                           std::clamp(int(255 * (1 - u * v)) + grain, 0, 255));
        }
    }
    return grey ? image.convertToFormat(QImage::Format_Grayscale8) : image;
}

inline QByteArray jpegBytes(const QImage &image, int quality = 92)
{
    return encodeImage(image, "JPEG", quality);
}

inline QByteArray samples(const QImage &image, bool cmyk)
{
    QByteArray out;
    const bool grey = image.format() == QImage::Format_Grayscale8;
    for (int y = 0; y < image.height(); ++y) {
        if (grey) {
            // Only the pixels are copied. QImage pads its rows to a multiple of four bytes, so a
            // grey row of 5 pixels takes 8 bytes in memory, and PDF samples of 8 bits have no such
            // padding.
            out.append(reinterpret_cast<const char *>(image.constScanLine(y)), image.width());
            continue;
        }
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            if (cmyk) {
                // Plain complements with no black: pure red (255, 0, 0) becomes 0, 255, 255, 0.
                out.append(char(255 - r)).append(char(255 - g)).append(char(255 - b)).append(char(0));
            } else {
                out.append(char(r)).append(char(g)).append(char(b));
            }
        }
    }
    return out;
}

// zlib data, as /FlateDecode wants it (qCompress puts a length in front).
inline QByteArray flate(const QByteArray &data)
{
    return qCompress(data, 9).mid(4);
}

inline QByteArray picturePdf(const QList<QList<Picture>> &pages)
{
    QList<QByteArray> objects;
    const auto add = [&objects](const QByteArray &object) {
        objects.append(object);
        // PDF objects count from 1, so the length after appending is the number of the new object,
        // and object n sits at index n - 1.
        return int(objects.size());
    };
    const auto ref = [](int n) { return QByteArray::number(n) + " 0 R"; };
    add("<< /Type /Catalog /Pages 2 0 R >>");
    // Number 2 must be taken now, because the catalogue and each page refer to it before the list
    // of pages is complete.
    add({}); // the page tree, once the pages are known
    QByteArray kids;
    for (const QList<Picture> &pictures : pages) {
        QByteArray xobjects, content;
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            const Picture &p = pictures[i];
            const bool grey = p.image.format() == QImage::Format_Grayscale8;
            QByteArray dict = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(p.image.width())
                              + " /Height " + QByteArray::number(p.image.height()) + " /BitsPerComponent 8 /ColorSpace "
                              + (p.cmyk ? "/DeviceCMYK"
                                 : grey ? "/DeviceGray"
                                        : "/DeviceRGB");
            if (!p.alpha.isNull()) {
                // The mask becomes an object before its picture, whose dictionary needs the
                // number.
                const int mask =
                    add(pdfStream("/Type /XObject /Subtype /Image /Width " + QByteArray::number(p.alpha.width())
                                      + " /Height " + QByteArray::number(p.alpha.height())
                                      + " /BitsPerComponent 8 /ColorSpace /DeviceGray /Filter /FlateDecode",
                                  flate(samples(p.alpha, false))));
                dict += " /SMask " + ref(mask);
            }
            int image;
            if (!p.undecodable.isEmpty())
                image = add(pdfStream(dict + " /Filter /JPXDecode", p.undecodable));
            else if (p.jpeg)
                image = add(pdfStream(dict + " /Filter /DCTDecode", jpegBytes(p.image, p.quality)));
            else
                image = add(pdfStream(dict + " /Filter /FlateDecode", flate(samples(p.image, p.cmyk))));
            const QByteArray name = "/Im" + QByteArray::number(i);
            // A PDF image fills the unit square, so this matrix stretches it to its size and moves
            // it into place. The y axis points up from the bottom: a picture whose lower edge is
            // 250 below the top of the page starts at 792 - 250 = 542.
            const QByteArray place = QByteArray::number(p.shown.width()) + " 0 0 "
                                     + QByteArray::number(p.shown.height()) + " " + QByteArray::number(p.shown.left())
                                     + " " + QByteArray::number(792 - p.shown.bottom());
            if (p.formScale > 0) {
                // The form draws the picture at 1/s of the size, and its matrix scales it back.
                const double s = p.formScale;
                // With s = 0.5 the picture is drawn 2 by 2 inside a box of the same size, and the
                // form's matrix halves that to the unit square. The form can thus be placed by the
                // same matrix as a bare picture.
                const QByteArray inner =
                    QByteArray::number(1 / s) + " 0 0 " + QByteArray::number(1 / s) + " 0 0 cm /Im Do";
                const QByteArray edge = QByteArray::number(1 / s);
                const int form =
                    add(pdfStream("/Type /XObject /Subtype /Form /BBox [0 0 " + edge + " " + edge + "] /Matrix ["
                                      + QByteArray::number(s) + " 0 0 " + QByteArray::number(s)
                                      + " 0 0] /Resources << /XObject << /Im " + ref(image) + " >> >>",
                                  inner));
                // The page's resources name the form here, and the picture is reachable only
                // through the form's own resources, under /Im.
                xobjects += name + " " + ref(form) + " ";
            } else {
                xobjects += name + " " + ref(image) + " ";
            }
            // Each picture is set between q and Q, as cm multiplies onto the current matrix:
            // without them the second picture would be placed relative to the first.
            content += "q " + place + " cm " + name + " Do Q\n";
        }
        const int c = add(pdfStream({}, content));
        const int page = add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << "
                             + xobjects + ">> >> /Contents " + ref(c) + " >>");
        kids += ref(page) + " ";
    }
    // Fills the slot reserved for object 2, now that the numbers of all pages are known.
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>";
    return assemblePdf(objects);
}

} // namespace fixture
