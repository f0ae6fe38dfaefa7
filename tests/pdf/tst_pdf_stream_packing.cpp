// JPEG pictures in a lossless Flate layer: stored smaller where that pays,
// the JPEG inside byte for byte as it was, the page drawn the same.
#include "pdf_picture_fixtures.h"

#include "services/pdf/pdf_stream_packing.h"
#include "services/pdf/pdf_structure.h"

#include <QPainter>
#include <QTest>

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>

namespace {

QByteArray bytesOf(const std::shared_ptr<Buffer> &buffer)
{
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

struct Stored {
    QByteArray filter; // "/DCTDecode" or "[/FlateDecode /DCTDecode]"
    QByteArray jpeg;   // the JPEG inside, any Flate layer undone
    qsizetype size = 0;
};

QList<Stored> storedPictures(const QByteArray &pdf)
{
    const PdfStructureDocumentPtr doc = PdfStructureDocument::open(pdf);
    QList<Stored> out;
    for (QPDFObjectHandle object : doc->qpdf().getAllObjects()) {
        if (!object.isStream() || !object.getDict().getKey("/Subtype").isNameAndEquals("/Image"))
            continue;
        QPDFObjectHandle filter = object.getDict().getKey("/Filter");
        const QByteArray raw = bytesOf(object.getRawStreamData());
        Stored stored{QByteArray::fromStdString(filter.unparse()), raw, raw.size()};
        if (filter.isArray()) {
            Pl_Buffer out("picture");
            Pl_Flate inflate("inflate", &out, Pl_Flate::a_inflate);
            inflate.write(reinterpret_cast<const unsigned char *>(raw.constData()), size_t(raw.size()));
            inflate.finish();
            stored.jpeg = bytesOf(out.getBufferSharedPointer());
        }
        out.append(stored);
    }
    return out;
}

// A scan of clean paper: white with a few dark lines, which packs well.
QImage cleanScan()
{
    QImage page(1240, 1754, QImage::Format_Grayscale8);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setPen(QPen(Qt::black, 3));
    for (int y = 200; y < 1600; y += 60)
        painter.drawLine(150, y, 1090, y);
    return page;
}

} // namespace

class TestPdfStreamPacking : public QObject
{
    Q_OBJECT

private slots:
    void cleanScansPackAndGrainIsLeftAsItIs()
    {
        using fixture::Picture;
        const QImage clean = cleanScan();
        const QImage grain = fixture::photo(QSize(600, 600), true, 7);
        const QByteArray source = fixture::picturePdf(
            {{Picture(clean, QRectF(0, 0, 612, 792))}, {Picture(grain, QRectF(100, 100, 300, 300)).atQuality(70)}});
        const QList<Stored> before = storedPictures(source);
        QCOMPARE(before.size(), 2);

        const PdfStructureDocumentPtr doc = PdfStructureDocument::open(source);
        // A tenth must be saved: the scan packs by far more, the grain by a few per cent.
        const qint64 saved = packJpegPictureStreams(doc->qpdf(), 0.10);
        const QByteArray packed = writePdfStructure(*doc);
        const QList<Stored> after = storedPictures(packed);
        QCOMPARE(after.size(), 2);

        // The scan is wrapped and smaller, its JPEG unchanged inside.
        QCOMPARE(after[0].filter, QByteArray("[ /FlateDecode /DCTDecode ]"));
        QVERIFY2(after[0].size < before[0].size * 98 / 100, qPrintable(QString::number(after[0].size)));
        QCOMPARE(after[0].jpeg, before[0].jpeg);
        // What it reports is what packing saved before the writer's own work.
        QVERIFY(saved > 0 && qAbs(saved - (before[0].size - after[0].size)) < before[0].size / 50);
        // Grain does not pay: left exactly as it was.
        QCOMPARE(after[1].filter, QByteArray("/DCTDecode"));
        QCOMPARE(after[1].jpeg, before[1].jpeg);

        // Readers draw the same page, and take the picture out as the same JPEG.
        QVERIFY(check::qpdfCheck(packed));
        const check::Run listed =
            check::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QStringLiteral("%in")}, packed);
        QCOMPARE(listed.exitCode, 0);
        QCOMPARE(listed.out.count(QStringLiteral(" jpeg ")), 2);
        const QStringList render{QStringLiteral("-r"),          QStringLiteral("36"),  QStringLiteral("-png"),
                                 QStringLiteral("-singlefile"), QStringLiteral("%in"), QStringLiteral("%dir/page")};
        const QImage shownBefore = check::run(QStringLiteral("pdftoppm"), render, source).image;
        QVERIFY(!shownBefore.isNull());
        QCOMPARE(check::run(QStringLiteral("pdftoppm"), render, packed).image, shownBefore);
    }
};

QTEST_MAIN(TestPdfStreamPacking)
#include "tst_pdf_stream_packing.moc"
