// The invisible text layer as the PDF tools of poppler read it back: every
// character, including the ones whose two-byte codes contain bytes that a
// PDF string must escape, and each word's box where it was placed, on pages
// shown turned or not.

#include "services/pdf/invisible_font.h"
#include "services/pdf/pdf_text_layer.h"
#include "support/pdf_inspect.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

namespace {

// A blank page of `size` points.
QByteArray blankPdf(QSizeF size)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(size, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.fillRect(QRectF(0, 0, 10, 10), Qt::white);
    painter.end();
    return pdf;
}

bool qpdfChecks(const QByteArray &pdf)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("check.pdf")));
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    file.close();
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), file.fileName()});
    qpdf.waitForFinished(30000);
    return qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0;
}

} // namespace

class TstPdfTextLayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wordsReadBack_data();
    void wordsReadBack();
    void embeddedFontIsReadable();
};

void TstPdfTextLayer::initTestCase()
{
    QString why;
    if (!PdfInspect::available(&why))
        QSKIP(qPrintable(why));
}

void TstPdfTextLayer::wordsReadBack_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("pageRotation"); // the page's own, before the layer
    QTest::addColumn<int>("turn");         // what the layer adds

    const QStringList plain{"Invoice", "number", "4711"};
    // č is 01 0D (a carriage return byte), Ĩ 01 28 and ĩ 01 29 (parentheses),
    // Ŝ 01 5C (a backslash).
    QTest::newRow("bytes a string escapes") << QStringList{"(paren)", "back\\slash", "Čeština", "ĨĩŜ"} << 0 << 0;
    QTest::newRow("accents") << QStringList{"crème", "brûlée", "Zürich", "São", "Paulo", "niño"} << 0 << 0;
    QTest::newRow("turned a quarter") << plain << 0 << 90;
    QTest::newRow("turned half") << plain << 0 << 180;
    QTest::newRow("page shown sideways") << plain << 270 << 0;
    QTest::newRow("page shown sideways, turned") << plain << 90 << 90;
}

void TstPdfTextLayer::wordsReadBack()
{
    QFETCH(QStringList, words);
    QFETCH(int, pageRotation);
    QFETCH(int, turn);

    PdfStructureDocumentPtr document = PdfStructureDocument::open(blankPdf(QSizeF(600, 400)));
    if (pageRotation != 0) {
        QPDFPageObjectHelper page = QPDFPageDocumentHelper(document->qpdf()).getAllPages().front();
        page.getObjectHandle().replaceKey("/Rotate", QPDFObjectHandle::newInteger(pageRotation));
    }
    PdfTextLayerWriter writer(document);
    const int shownRotation = (pageRotation + turn) % 360;
    const QSizeF shown = shownRotation % 180 == 0 ? QSizeF(600, 400) : QSizeF(400, 600);
    QCOMPARE(writer.shownSize(0), pageRotation % 180 == 0 ? QSizeF(600, 400) : QSizeF(400, 600));

    // Two lines of words, 24 pt high, boxes spread over the shown page.
    PdfTextLayer layer;
    layer.turn = turn;
    QList<QRectF> boxes;
    for (int row = 0; row < 2; ++row) {
        PdfTextLayerLine line;
        double x = 30;
        for (const QString &word : words) {
            const QRectF box(x, 60 + row * 120, 14.0 * double(word.size()), 24);
            line.words.append({word, box});
            boxes.append(box);
            x = box.right() + 12;
        }
        layer.lines.append(line);
    }
    QVERIFY(boxes.last().right() < shown.width());
    writer.addLayer(0, layer);
    QCOMPARE(writer.rotation(0), shownRotation);
    const QByteArray pdf = writePdfStructure(*document);

    QVERIFY(qpdfChecks(pdf));
    const QString line = words.join(QLatin1Char(' '));
    QCOMPARE(PdfInspect::text(pdf).simplified(), line + QLatin1Char(' ') + line);
    const QList<PdfInspect::Word> found = PdfInspect::words(pdf);
    QCOMPARE(found.size(), boxes.size());
    for (qsizetype i = 0; i < found.size(); ++i) {
        QCOMPARE(found[i].text, words[i % words.size()]);
        const QRectF want = boxes[i];
        const QRectF got = found[i].box;
        QVERIFY2(std::abs(got.left() - want.left()) < 0.5 && std::abs(got.right() - want.right()) < 1
                     && std::abs(got.top() - want.top()) < 1 && std::abs(got.bottom() - want.bottom()) < 1,
                 qPrintable(QStringLiteral("%1: %2,%3 %4x%5")
                                .arg(found[i].text)
                                .arg(got.x())
                                .arg(got.y())
                                .arg(got.width())
                                .arg(got.height())));
    }
}

// The embedded font as a font engine reads it: named, one em of 1000 units,
// its glyph half an em wide and empty.
void TstPdfTextLayer::embeddedFontIsReadable()
{
    const QRawFont font(invisibleTrueTypeFont(), 100);
    QVERIFY(font.isValid());
    QCOMPARE(font.familyName(), QStringLiteral("PaperlaneInvisible"));
    QCOMPARE(font.unitsPerEm(), 1000.0);
    QCOMPARE(font.ascent(), 80.0);
    QCOMPARE(font.descent(), 20.0);
    const QList<QPointF> advances = font.advancesForGlyphIndexes({1});
    QCOMPARE(advances.size(), 1);
    QVERIFY(std::abs(advances.front().x() - 50.0) < 0.1); // in 1/64 pixel steps
    QVERIFY(font.pathForGlyph(1).isEmpty());
}

QTEST_MAIN(TstPdfTextLayer)
#include "tst_pdf_text_layer.moc"
