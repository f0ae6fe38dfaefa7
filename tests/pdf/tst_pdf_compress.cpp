/*
 * Compresses generated PDFs and judges the results with outside programs as well as by the
 * returned sizes and flags. Most tests build a source file, pass it to compressPdf at some level,
 * then read the bytes back through the check helpers. Picture tests compare a short description
 * taken from pdfimages, and also render source and result to see that the page still looks alike.
 * The remaining tests cover cancelling, refusal by exception, and files locked with a password.
 */
#include "pdf_picture_fixtures.h"
#include "pdf_tool_fixtures.h"
#include "services/pdf/pdf_tools.h"

#include <QtTest>

using fixture::Picture;

namespace {

// One row of the pdfimages table. `object` joins object number and generation, so equal values
// mean that two uses share one stored picture.
struct Listed {
    QString type;
    int width = 0;
    int height = 0;
    QString encoding;
    QString object;
};

// pdfimages -list, one entry per use of a picture on a page.
QList<Listed> listImages(const QByteArray &pdf)
{
    const QStringList lines =
        check::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QStringLiteral("%in")}, pdf).out.split('\n');
    QList<Listed> out;
    // The first two lines are the column titles and a ruler. Columns count from 0: 2 is the type,
    // 3 and 4 the size, 8 the encoding, 10 and 11 the object. The empty piece after the last
    // newline has too few columns and is skipped.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList f = lines[i].simplified().split(' ');
        if (f.size() >= 12)
            out.append({f[2], f[3].toInt(), f[4].toInt(), f[8], f[10] + ' ' + f[11]});
    }
    return out;
}

// Gives text such as "image 750x750 jpeg, smask 750x750 image". Object numbers are left out, so
// expectations do not depend on numbering.
QString describe(const QList<Listed> &images)
{
    QStringList out;
    for (const Listed &l : images)
        out << QStringLiteral("%1 %2x%3 %4").arg(l.type).arg(l.width).arg(l.height).arg(l.encoding);
    return out.join(QStringLiteral(", "));
}

// Mean absolute difference of two renders, 0..255.
double difference(const QImage &a, const QImage &b)
{
    // The worst score, so that a failed render or a changed page size cannot pass as a match. Two
    // null images have equal sizes, hence the separate null test.
    if (a.size() != b.size() || a.isNull())
        return 255;
    // In this format each pixel is one QRgb, which the casts of the scan lines below rely on.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                   + std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    // Three channels per pixel: if red alone is off by 30 everywhere, the result is 10.
    return sum / (3.0 * x.width() * x.height());
}

// Renders one page at 40 dpi, coarser than the 100 ppi that the strong level leaves, so lost
// resolution hardly shows while a missing or misplaced picture does. With -singlefile the output
// is named page.png without a page number, the name run() reads.
QImage render(const QByteArray &pdf)
{
    return check::run(QStringLiteral("pdftoppm"), {"-png", "-r", "40", "-singlefile", "%in", "%dir/page"}, pdf).image;
}

// 360 points at 72 to the inch are five inches, so 1500 pixels across make 300 ppi.
const QRectF fiveInches(72, 72, 360, 360);

} // namespace

// Qt Test runs each private slot as a test, and calls a slot with the same name plus "_data" first
// to supply its rows.
class TestPdfCompress : public QObject
{
    Q_OBJECT

private slots:
    void packsAndKeepsText_data()
    {
        // The level travels as an int and is cast back to the enum in the test.
        QTest::addColumn<int>("level");
        QTest::newRow("lossless") << int(PdfCompressLevel::lossless);
        QTest::newRow("balanced") << int(PdfCompressLevel::balanced);
        QTest::newRow("strong") << int(PdfCompressLevel::strong);
    }

    void packsAndKeepsText()
    {
        QFETCH(int, level);
        // Uncompressed content and a classic cross-reference table: plenty to
        // gain without touching a letter.
        const QByteArray source = fixture::textPdf(fixture::numberedPages(QStringLiteral("Text"), 40));
        const PdfCompressResult result = compressPdf({"t.pdf", source, {}}, PdfCompressLevel(level));
        QVERIFY(!result.keptOriginal);
        QCOMPARE(result.originalSize, source.size());
        QCOMPARE(result.resultSize, result.bytes.size());
        // At least a quarter must be saved; the actual size is printed on failure.
        QVERIFY2(result.resultSize < source.size() * 3 / 4, qPrintable(QString::number(result.resultSize)));
        QCOMPARE(check::pageTexts(result.bytes), fixture::numberedPages(QStringLiteral("Text"), 40));
        // The forty pages share one font object, so a count above 1 would mean that it had been
        // copied.
        QCOMPARE(check::run(QStringLiteral("pdffonts"), {QStringLiteral("%in")}, result.bytes).out.count("Helvetica"),
                 1);
        QString problems;
        QVERIFY2(check::qpdfCheck(result.bytes, {}, &problems), qPrintable(problems));
    }

    void neverLarger_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("lossless") << int(PdfCompressLevel::lossless);
        QTest::newRow("balanced") << int(PdfCompressLevel::balanced);
        QTest::newRow("strong") << int(PdfCompressLevel::strong);
    }

    void neverLarger()
    {
        QFETCH(int, level);
        // Already packed by the tool itself: another pass cannot win.
        const QByteArray packed =
            compressPdf({"t.pdf", fixture::textPdf({"One"}), {}}, PdfCompressLevel::lossless).bytes;
        const PdfCompressResult again = compressPdf({"t.pdf", packed, {}}, PdfCompressLevel(level));
        QVERIFY(again.keptOriginal);
        // The input has to come back byte for byte, not merely at the same size, and both reported
        // sizes are then that of the input.
        QCOMPARE(again.bytes, packed);
        QCOMPARE(again.resultSize, packed.size());
        QCOMPARE(again.originalSize, packed.size());
    }

    void bringsSharpPicturesDown_data()
    {
        // Each row gives the pictures of the first page, the level, and the description expected
        // afterwards.
        QTest::addColumn<QList<Picture>>("pictures");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("images"); // pdfimages -list after compressing

        const QImage sharp = fixture::photo({1500, 1500}); // 300 ppi over five inches
        const QImage grey = fixture::photo({1500, 1500}, true);
        // Five inches at 150 ppi are 750 pixels a side.
        QTest::newRow("balanced: 300 to 150 ppi")
            << QList<Picture>{Picture(sharp, fiveInches)} << int(PdfCompressLevel::balanced) << "image 750x750 jpeg";
        // Five inches at 100 ppi are 500 pixels a side.
        QTest::newRow("strong: 300 to 100 ppi")
            << QList<Picture>{Picture(sharp, fiveInches)} << int(PdfCompressLevel::strong) << "image 500x500 jpeg";
        QTest::newRow("grey stays grey") << QList<Picture>{Picture(grey, fiveInches)} << int(PdfCompressLevel::balanced)
                                         << "image 750x750 jpeg";
        // pdfimages prints "image" as the encoding of plain samples, so "jpeg" here shows that the
        // picture was converted.
        QTest::newRow("Flate samples become JPEG") << QList<Picture>{Picture(sharp, fiveInches).flate()}
                                                   << int(PdfCompressLevel::balanced) << "image 750x750 jpeg";
        QTest::newRow("drawn through a scaling form") << QList<Picture>{Picture(sharp, fiveInches).inForm(0.25)}
                                                      << int(PdfCompressLevel::balanced) << "image 750x750 jpeg";
        // 36 points are half an inch, for which 75 pixels would do at 150 ppi, but the five-inch
        // use needs 750. The listing has one entry per use, hence two.
        QTest::newRow("drawn small and large: the large use decides")
            << QList<Picture>{Picture(sharp, QRectF(0, 0, 36, 36)), Picture(sharp, fiveInches)}
            << int(PdfCompressLevel::balanced) << "image 750x750 jpeg, image 750x750 jpeg";
        // 600 pixels over five inches are 120 ppi, already under the 150 of this level. The
        // encoding stays "image", so it was not turned into a JPEG either.
        QTest::newRow("already 120 ppi: left alone")
            << QList<Picture>{Picture(fixture::photo({600, 600}), fiveInches).flate()}
            << int(PdfCompressLevel::balanced) << "image 600x600 image";
        QTest::newRow("lossless leaves pictures alone")
            << QList<Picture>{Picture(sharp, fiveInches)} << int(PdfCompressLevel::lossless) << "image 1500x1500 jpeg";
        // 600 points are 8.33 inches, so the picture has 180 ppi and is above the limit. It is
        // stored at quality 20, though, and a smaller version would take more bytes.
        QTest::newRow("a JPEG that would grow is kept")
            << QList<Picture>{Picture(sharp, QRectF(6, 96, 600, 600)).atQuality(20)} << int(PdfCompressLevel::balanced)
            << "image 1500x1500 jpeg";
        QTest::newRow("CMYK left alone") << QList<Picture>{Picture(sharp, fiveInches).inCmyk()}
                                         << int(PdfCompressLevel::strong) << "image 1500x1500 image";
        // The mask must shrink to the same 750 pixels as its picture, but keeps an encoding other
        // than JPEG.
        QTest::newRow("the soft mask follows, losslessly")
            << QList<Picture>{Picture(sharp, fiveInches).withAlpha(fixture::photo({1500, 1500}, true, 2))}
            << int(PdfCompressLevel::balanced) << "image 750x750 jpeg, smask 750x750 image";
    }

    void bringsSharpPicturesDown()
    {
        QFETCH(QList<Picture>, pictures);
        QFETCH(int, level);
        QFETCH(QString, images);

        // A second page with a small undecodable picture must not stop the rest.
        const QByteArray source = fixture::picturePdf(
            {pictures, {Picture(fixture::photo({8, 8}), QRectF(0, 0, 4, 4)).undecodableAs("junk")}});
        const PdfCompressResult result = compressPdf({"p.pdf", source, {}}, PdfCompressLevel(level));
        QList<Listed> listed = listImages(result.bytes);
        // The undecodable picture is on the second page and so comes last in the listing. Taking
        // it off checks that it survived and leaves just the first page's pictures for the
        // comparison below.
        QCOMPARE(listed.takeLast().encoding, QStringLiteral("jpx"));
        QCOMPARE(describe(listed), images);
        QString problems;
        QVERIFY2(check::qpdfCheck(result.bytes, {}, &problems), qPrintable(problems));
        // Compares a single rendered page of each file. The limit of 4 out of 255 leaves room for
        // resampling and JPEG loss.
        const double diff = difference(render(source), render(result.bytes));
        QVERIFY2(diff < 4, qPrintable(QString::number(diff)));
    }

    void duplicatePicturesAreStoredOnce()
    {
        const QImage logo = fixture::photo({300, 100});
        QList<QList<Picture>> pages;
        // The same image is added once per page, giving the compressor three copies to merge.
        for (int i = 0; i < 3; ++i)
            pages.append({Picture(logo, QRectF(36, 36, 300, 100))});
        const PdfCompressResult result =
            compressPdf({"p.pdf", fixture::picturePdf(pages), {}}, PdfCompressLevel::lossless);
        const QList<Listed> listed = listImages(result.bytes);
        // Still three entries, one per use, but all with the same object.
        QCOMPARE(listed.size(), 3);
        QCOMPARE(listed[1].object, listed[0].object);
        QCOMPARE(listed[2].object, listed[0].object);
        // Less than twice one JPEG of the logo, a bound on the whole file that three separate
        // copies would break.
        QVERIFY(result.resultSize < fixture::jpegBytes(logo).size() * 2);
    }

    void picturesNoPageDrawsAreDropped()
    {
        // Two pages share one resource list naming a large picture that
        // neither draws; the small one is drawn on both.
        const QByteArray noise = fixture::samples(fixture::photo({400, 400}), false);
        // Also the yardstick for the size check below: noise packs badly, so this stays large.
        const QByteArray unused = fixture::flate(noise);
        // 16 by 16 pixels of three bytes each, all the same dark grey.
        const QByteArray drawn = fixture::flate(QByteArray(3 * 16 * 16, '\x40'));
        // Scales the unit square to 100 by 100 points at (50, 50) and draws /Small; /Big is not
        // mentioned.
        const QByteArray content = "q 100 0 0 100 50 50 cm /Small Do Q";
        // Builds a square RGB picture object; `data` must already be packed with Flate.
        const auto image = [](int size, const QByteArray &data) {
            return "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(size) + " /Height "
                   + QByteArray::number(size)
                   + " /BitsPerComponent 8 /ColorSpace /DeviceRGB /Filter /FlateDecode /Length "
                   + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream";
        };
        // Object numbers follow the order of this list: both pages use resources 5 and content 6,
        // and the resources name pictures 7 and 8.
        const QByteArray source = assemblePdf({
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources 5 0 R /Contents 6 0 R >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources 5 0 R /Contents 6 0 R >>",
            "<< /XObject << /Big 7 0 R /Small 8 0 R >> >>",
            "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
            image(400, unused),
            image(16, drawn),
        });
        const PdfCompressResult result = compressPdf({"p.pdf", source, {}}, PdfCompressLevel::lossless);
        // A file under a quarter of the large picture's packed size can no longer contain it.
        QVERIFY2(result.resultSize < unused.size() / 4, qPrintable(QString::number(result.resultSize)));
        // The small picture must still be drawn on both pages.
        QCOMPARE(describe(listImages(result.bytes)), QStringLiteral("image 16x16 image, image 16x16 image"));
        QString problems;
        QVERIFY2(check::qpdfCheck(result.bytes, {}, &problems), qPrintable(problems));
    }

    void cancelsBetweenPictures()
    {
        QList<Picture> pictures;
        // 900 pixels over two inches are 450 ppi, so each picture needs reducing at this level.
        // The varying last argument makes them differ.
        for (int i = 0; i < 4; ++i)
            pictures.append(Picture(fixture::photo({900, 900}, false, quint32(i)), QRectF(0, 72.0 * i, 144, 144)));
        // The callback agrees twice and returns false on its third call, upon which compressPdf
        // must throw instead of returning a partial result.
        int calls = 0;
        QVERIFY_THROWS_EXCEPTION(PdfToolCancelled,
                                 compressPdf({"p.pdf", fixture::picturePdf({pictures}), {}}, PdfCompressLevel::balanced,
                                             [&](int, int) { return ++calls < 3; }));
    }

    void refusesBrokenAndLockedFiles()
    {
        // Has a PDF header but no objects, so opening it must fail.
        QVERIFY_THROWS_EXCEPTION(PdfStructureError,
                                 compressPdf({"b.pdf", "%PDF-1.4 nothing", {}}, PdfCompressLevel::lossless));
        const QByteArray locked = check::lockedWithQpdf(fixture::textPdf({"One"}), QStringLiteral("pw"));
        // Caught by hand, because the kind of the error matters as well as its type. QFAIL is
        // reached just when nothing was thrown.
        try {
            compressPdf({"l.pdf", locked, {}}, PdfCompressLevel::lossless);
            QFAIL("compressed");
        } catch (const PdfStructureError &e) {
            QCOMPARE(e.kind(), PdfStructureError::Kind::passwordRequired);
        }
    }

    void aLockedFileStaysLocked()
    {
        const QByteArray source = fixture::textPdf(fixture::numberedPages(QStringLiteral("Text"), 40));
        const QByteArray locked = check::lockedWithQpdf(source, QStringLiteral("pw"));
        const PdfCompressResult result =
            compressPdf({"l.pdf", locked, QStringLiteral("pw")}, PdfCompressLevel::lossless);
        // Without the password pdfinfo must fail; with the same password as before, the full text
        // must be readable.
        QVERIFY(check::encryption(result.bytes).startsWith(QLatin1String("cannot open")));
        QCOMPARE(check::pageTexts(result.bytes, QStringLiteral("pw")),
                 fixture::numberedPages(QStringLiteral("Text"), 40));
    }
};

// Runs without a GUI application, so no display is needed. The moc include is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPdfCompress)
#include "tst_pdf_compress.moc"
