// Image to PDF takes PNG data into the PDF as it is: a small file of a huge
// picture costs memory in proportion to the file, and pictures the format
// cannot take as they are (palette, grey, transparent) still show right.

#include "server_fixture.h"

#include <QPdfDocument>
#include <QProcess>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

using namespace fixture;

namespace {

QByteArray chunk(const char *type, const QByteArray &body)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), out.data());
    const QByteArray typed = QByteArray(type, 4) + body;
    out += typed;
    QByteArray crc(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))),
                          crc.data());
    return out + crc;
}

// A grey PNG of `side` × `side` pixels, light with a dark band across the
// middle, written a row at a time: the file is small, the picture is not.
QByteArray hugeGreyPng(int side)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(side), header.data());
    qToBigEndian<quint32>(quint32(side), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 0; // grey
    QByteArray rows;
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray row(side + 1, '\0');
    char buffer[65536];
    for (int y = 0; y <= side; ++y) {
        const bool last = y == side;
        if (!last) {
            row.fill(y / (side / 3) == 1 ? char(20) : char(230));
            row[0] = 0; // no filter
        }
        z.next_in = reinterpret_cast<Bytef *>(row.data());
        z.avail_in = last ? 0 : uInt(row.size());
        do {
            z.next_out = reinterpret_cast<Bytef *>(buffer);
            z.avail_out = sizeof(buffer);
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            rows.append(buffer, qsizetype(sizeof(buffer) - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", rows) + chunk("IEND", {});
}

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

class TstImageToPdfMemory : public QObject
{
    Q_OBJECT

private slots:
    void aHugePictureCostsItsFileNotItsPixels();
    void picturesShowAsStored_data();
    void picturesShowAsStored();
};

void TstImageToPdfMemory::aHugePictureCostsItsFileNotItsPixels()
{
    constexpr int side = 9500; // 90 megapixels
    const QByteArray png = hugeGreyPng(side);
    QVERIFY(png.size() < 512 * 1024);
    TestServer server;
    QVERIFY(server.started());
    QVERIFY(probeStatus(server) == 200); // threads and codecs warmed up

    // The peak resident size from here on.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        QSKIP("the peak resident size cannot be reset here");
    clear.close();
    const qint64 before = statusKb("VmRSS:");
    const auto result = server.post("/convert/image-to-pdf", {{"file", "plan.png", png}});
    const qint64 peak = statusKb("VmHWM:");
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    // Decoded, the picture alone would take 90 MB (grey) to 360 MB.
    qInfo("%lld KB file: peak %lld MB over the %lld MB before", qlonglong(png.size() / 1024),
          qlonglong((peak - before) / 1024), qlonglong(before / 1024));
    QVERIFY2(peak - before < 40 * 1024, qPrintable(QString::number((peak - before) / 1024)));

    // The picture is in the PDF whole, at its size.
    QTemporaryDir dir;
    QFile out(dir.filePath(QStringLiteral("plan.pdf")));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes(result->body));
    out.close();
    QProcess list;
    list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), out.fileName()});
    QVERIFY(list.waitForFinished(30000));
    const QString listed = QString::fromUtf8(list.readAllStandardOutput()).simplified();
    QVERIFY2(listed.contains(QStringLiteral("image 9500 9500 gray 1 8")), qPrintable(listed));
}

void TstImageToPdfMemory::picturesShowAsStored_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<QColor>("top");
    QTest::addColumn<QColor>("bottom");

    // Two halves, so that rows out of order or a wrong palette show.
    const auto halves = [](QImage image, QColor top, QColor bottom) {
        QPainter painter(&image);
        painter.fillRect(QRect(0, 0, image.width(), image.height() / 2), top);
        painter.fillRect(QRect(0, image.height() / 2, image.width(), image.height() - image.height() / 2), bottom);
        painter.end();
        return image;
    };
    const QImage rgb = halves(QImage(40, 40, QImage::Format_RGB32), QColor(200, 30, 30), QColor(30, 30, 200));
    QTest::newRow("colour") << encodeImage(rgb, "PNG", 0) << QColor(200, 30, 30) << QColor(30, 30, 200);
    QTest::newRow("palette") << encodeImage(rgb.convertToFormat(QImage::Format_Indexed8), "PNG", 0)
                             << QColor(200, 30, 30) << QColor(30, 30, 200);
    const QImage grey = rgb.convertToFormat(QImage::Format_Grayscale8);
    QTest::newRow("grey") << encodeImage(grey, "PNG", 0) << grey.pixelColor(20, 8) << grey.pixelColor(20, 32);
    // Transparency is kept: the page shows white through the clear half.
    QImage clear(40, 40, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    clear = halves(clear, Qt::transparent, QColor(30, 160, 30));
    QTest::newRow("transparent") << encodeImage(clear, "PNG", 0) << QColor(Qt::white) << QColor(30, 160, 30);
}

void TstImageToPdfMemory::picturesShowAsStored()
{
    QFETCH(QByteArray, png);
    QFETCH(QColor, top);
    QFETCH(QColor, bottom);
    TestServer server;
    QVERIFY(server.started());
    const auto result = server.post("/convert/image-to-pdf", {{"file", "halves.png", png}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    QBuffer buffer;
    buffer.setData(bytes(result->body));
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    QCOMPARE(document.pageCount(), 1);
    QCOMPARE(document.pagePointSize(0).toSize(), QSize(30, 30));
    // On white paper, as a viewer shows it.
    QImage page(40, 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter paper(&page);
    paper.drawImage(0, 0, document.render(0, QSize(40, 40)));
    paper.end();
    const auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 && qAbs(a.blue() - b.blue()) < 12;
    };
    QVERIFY2(near(page.pixelColor(20, 8), top), qPrintable(page.pixelColor(20, 8).name()));
    QVERIFY2(near(page.pixelColor(20, 32), bottom), qPrintable(page.pixelColor(20, 32).name()));
}

QTEST_MAIN(TstImageToPdfMemory)
#include "tst_image_to_pdf_memory.moc"
