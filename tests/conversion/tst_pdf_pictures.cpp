/*
 * Builds small PDF documents in memory, extracts their pictures and compares the results with
 * known pixels or bytes. The helpers assemble a complete two-page document with its
 * cross-reference table, so a test supplies little more than an image dictionary and its data. One
 * test runs a table of colour spaces and bit depths through the extraction and reads the resulting
 * PNG back. The others check that JPEG data passes through unchanged, that unsupported pictures
 * are counted, and how the download is named or refused. The download test fills in extraction
 * results by hand and needs no PDF.
 */
#include "models/conversion/conversion_exception.h"
#include "services/conversion/pdf_pictures.h"
#include "services/pdf/pdf_image_extract.h"

#include "support/encoded_image.h"
#include "support/pdf_assembly.h"
#include "support/zip_entries.h"

#include <QImage>
#include <QtTest>

namespace {

// A PDF whose first page shows `images` (indirect objects 10, 11, …) and whose
// second page shows the first of them again. `extra` objects follow from 20 on.
QByteArray pdfWithImages(const QList<QByteArray> &images, const QList<QByteArray> &extra = {})
{
    // Objects are collected first and written afterwards, because the table at the end needs the
    // byte position of each one. The second page always refers to object 10, so callers pass at
    // least one image.
    QList<QPair<int, QByteArray>> objects;
    // For two images this becomes "/Im0 10 0 R /Im1 11 0 R ", the entries of the first page's
    // XObject dictionary.
    QByteArray names;
    for (qsizetype i = 0; i < images.size(); ++i)
        names += "/Im" + QByteArray::number(i) + ' ' + QByteArray::number(10 + i) + " 0 R ";
    objects.append({1, "<< /Type /Catalog /Pages 2 0 R >>"});
    objects.append({2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"});
    objects.append(
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << " + names + ">> >> >>"});
    objects.append({4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /Again 10 0 R "
                       ">> >> >>"});
    // Images occupy the numbers from 10 and extras those from 20, so a test that uses both has
    // room for ten images before the numbers meet.
    for (qsizetype i = 0; i < images.size(); ++i)
        objects.append({int(10 + i), images[i]});
    for (qsizetype i = 0; i < extra.size(); ++i)
        objects.append({int(20 + i), extra[i]});

    QByteArray pdf = "%PDF-1.7\n";
    // Sorted by object number, so that lastKey() below is the highest number in use.
    QMap<int, qsizetype> offsets;
    for (const auto &[number, body] : objects) {
        // Taken before the object is appended: the table must point at the first digit of "10 0
        // obj", not past it.
        offsets.insert(number, pdf.size());
        pdf += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    // One more than the highest object number, since the table also has entry 0. With a single
    // image and no extras that is 11.
    const int size = offsets.lastKey() + 1;
    // The position of the word "xref" itself, which startxref repeats at the end; it has to be
    // read before the table is added.
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(size) + "\n0000000000 65535 f \n";
    // An entry's place in the table is its object number, so unused numbers such as 5 to 9 need a
    // free entry or later ones would shift. Each entry is exactly 20 bytes: a ten-digit offset, a
    // five-digit generation, the type, and the separators with the space before the line feed.
    for (int n = 1; n < size; ++n) {
        if (offsets.contains(n))
            pdf += QByteArray::number(offsets.value(n)).rightJustified(10, '0') + " 00000 n \n";
        else
            pdf += "0000000000 65535 f \n";
    }
    pdf += "trailer\n<< /Size " + QByteArray::number(size) + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref)
           + "\n%%EOF\n";
    return pdf;
}

// Adds the entries that mark a stream as an image, so the rows below give only what differs
// between encodings.
QByteArray imageStream(const QByteArray &dict, const QByteArray &data)
{
    return pdfStream("/Type /XObject /Subtype /Image " + dict, data);
}

// zlib data as /FlateDecode reads it (qCompress puts the length in front).
QByteArray flate(const QByteArray &data)
{
    return qCompress(data).mid(4);
}

const QRgb black = qRgb(0, 0, 0);
const QRgb white = qRgb(255, 255, 255);
const QRgb red = qRgb(255, 0, 0);
const QRgb green = qRgb(0, 255, 0);
const QRgb blue = qRgb(0, 0, 255);

} // namespace

// The pictures a PDF contains, written out as files: JPEG as it is, every
// other known encoding decoded to the same pixels.
class TestPdfPictures : public QObject
{
    Q_OBJECT

private slots:
    // Each row holds the image dictionary, its raw data, any further objects it refers to, and the
    // colours expected after decoding.
    void decodesEachEncoding_data()
    {
        QTest::addColumn<QByteArray>("dict");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QList<QByteArray>>("extra");
        QTest::addColumn<QList<QRgb>>("pixels"); // left to right, one row
        const QList<QByteArray> none;
        // The length is passed explicitly because the data contains zero bytes, at which a plain C
        // string would end.
        QTest::newRow("gray") << QByteArray("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8")
                              << QByteArray("\x00\xff", 2) << none << QList<QRgb>{black, white};
        // 0xf0 is 11110000 in bits. With /Decode [1 0] a set bit means black, so the first four
        // pixels are black and the rest white.
        QTest::newRow("one bit, decode inverted")
            << QByteArray("/Width 8 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0]")
            << QByteArray("\xf0") << none << QList<QRgb>{black, black, black, black, white, white, white, white};
        // Two bytes make one sample: ff ff is full white, 00 00 is black.
        QTest::newRow("sixteen bits") << QByteArray("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 16")
                                      << QByteArray("\xff\xff\x00\x00", 4) << none << QList<QRgb>{white, black};
        // The palette has red as entry 0 and green as entry 1. The data bytes 1 and 0 therefore
        // give green, then red.
        QTest::newRow("palette") << QByteArray(
            "/Width 2 /Height 1 /ColorSpace [/Indexed /DeviceRGB 1 <FF000000FF00>] /BitsPerComponent 8")
                                 << QByteArray("\x01\x00", 2) << none << QList<QRgb>{green, red};
        // One byte carries both pixels, high half first: 0x10 is index 1, then index 0.
        QTest::newRow("palette, four bits")
            << QByteArray("/Width 2 /Height 1 /ColorSpace [/Indexed /DeviceRGB 1 <FF000000FF00>] /BitsPerComponent 4")
            << QByteArray("\x10") << none << QList<QRgb>{green, red};
        // The profile becomes object 20, the first of the extras. Its four bytes are no usable
        // profile, so the expected colours rest on /N 3, read as RGB.
        QTest::newRow("ICC profile with three components")
            << QByteArray("/Width 2 /Height 1 /ColorSpace [/ICCBased 20 0 R] /BitsPerComponent 8")
            << QByteArray("\xff\x00\x00\x00\x00\xff", 6)
            << QList<QByteArray>{"<< /N 3 /Length 4 >>\nstream\nicc!\nendstream"} << QList<QRgb>{red, blue};
        // No cyan, full magenta and yellow, no black: the two inks together give pure red.
        QTest::newRow("CMYK") << QByteArray("/Width 1 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8")
                              << QByteArray("\x00\xff\xff\x00", 4) << none << QList<QRgb>{red};
        QTest::newRow("compressed RGB") << QByteArray(
            "/Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode")
                                        << flate(QByteArray("\x00\x00\xff\x00\xff\x00", 6)) << none
                                        << QList<QRgb>{blue, green};
    }

    void decodesEachEncoding()
    {
        QFETCH(QByteArray, dict);
        QFETCH(QByteArray, data);
        QFETCH(QList<QByteArray>, extra);
        QFETCH(QList<QRgb>, pixels);
        // The single image is object 10, which both pages show.
        const PdfImageExtraction found = extractPdfImages(pdfWithImages({imageStream(dict, data)}, extra));
        QCOMPARE(found.skipped, 0);
        QCOMPARE(found.images.size(), 1); // shown on both pages, written once
        QCOMPARE(found.images.first().extension, QStringLiteral("png"));
        // The format is named, so data in another format would not load even if Qt could recognise
        // it.
        const QImage image = QImage::fromData(found.images.first().bytes, "PNG");
        QCOMPARE(image.size(), QSize(int(pixels.size()), 1));
        // A QColor made from a QRgb ignores alpha, so this compares red, green and blue.
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(QColor(image.pixel(x, 0)), QColor(pixels[x]));
    }

    // A JPEG comes out as the very file that went in, even from under a
    // wrapping filter; encodings it cannot write are counted, not guessed.
    void jpegAsItIsAndTheRestCounted()
    {
        // JPEG loses detail on each encoding, so equality with these bytes below also proves that
        // the picture was not encoded again.
        const QByteArray jpeg = encodeImage(solidImage(QSize(16, 8), QColor(10, 120, 200)), "JPG", 80);
        const QByteArray plain = imageStream("/Width 16 /Height 8 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                                             "/Filter /DCTDecode",
                                             jpeg);
        // Filters are undone in the order listed: hex digits first, which leaves the JPEG. The '>'
        // marks the end of the hex data.
        const QByteArray wrapped = imageStream("/Width 16 /Height 8 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                                               "/Filter [/ASCIIHexDecode /DCTDecode]",
                                               jpeg.toHex() + '>');
        // The payload is no real JPEG 2000 picture; the filter name is enough to have it counted
        // as skipped.
        const QByteArray jpx =
            imageStream("/Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /JPXDecode", "xxxx");
        const QByteArray mask = imageStream("/Width 2 /Height 1 /ImageMask true", "\x40"); // a shape, no picture
        // Four images go in, two come out and one is counted; the mask appears in neither number.
        // The two JPEG objects hold the same picture and are both kept, while object 10, shown
        // again on the second page, is not written twice.
        const PdfImageExtraction found = extractPdfImages(pdfWithImages({plain, wrapped, jpx, mask}));
        QCOMPARE(found.images.size(), 2);
        QCOMPARE(found.skipped, 1);
        for (const ExtractedPdfImage &image : found.images) {
            QCOMPARE(image.extension, QStringLiteral("jpg"));
            QCOMPARE(image.bytes, jpeg);
        }
    }

    void downloadIsNamedAfterTheSource()
    {
        PdfImageExtraction two;
        // The bytes need not be real pictures, because packing passes them on as they are.
        two.images = {{QStringLiteral("jpg"), "J"}, {QStringLiteral("png"), "P"}};
        const ConversionDownloadData zip = pdfPicturesDownload(two, QStringLiteral("report.pdf"));
        QCOMPARE(zip.fileName, QStringLiteral("report-images.zip"));
        const QList<ZipEntry> entries = zipEntries(zip.bytes);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].name, QStringLiteral("image-1.jpg"));
        QCOMPARE(entries[1].name, QStringLiteral("image-2.png"));
        QCOMPARE(entries[1].bytes, QByteArray("P"));

        // A single picture is offered directly, without an archive or a number, and the source's
        // extension is removed whatever its case.
        PdfImageExtraction one;
        one.images = {{QStringLiteral("png"), "P"}};
        QCOMPARE(pdfPicturesDownload(one, QStringLiteral("scan.PDF")).fileName, QStringLiteral("scan-image.png"));

        // With no picture to save there is no download in either case, but the message differs: 0
        // skipped means the PDF has none, 2 skipped means it has some that cannot be written.
        for (int skipped : {0, 2}) {
            PdfImageExtraction nothing;
            nothing.skipped = skipped;
            try {
                pdfPicturesDownload(nothing, QStringLiteral("report.pdf"));
                QFAIL("a PDF without pictures gave a download");
            } catch (const ConversionException &e) {
                QVERIFY(
                    e.message().contains(skipped ? QStringLiteral("cannot be saved") : QStringLiteral("no pictures")));
            }
        }
    }
};

// Needs no graphical application: QImage reads and writes pictures without one.
QTEST_GUILESS_MAIN(TestPdfPictures)
#include "tst_pdf_pictures.moc"
