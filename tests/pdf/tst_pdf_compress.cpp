#include "pdf_tool_fixtures.h"
#include "services/pdf/pdf_tools.h"

#include <QtTest>

class TestPdfCompress : public QObject
{
    Q_OBJECT

private slots:
    void losslessPacksAndKeepsText()
    {
        // Uncompressed content and a classic cross-reference table: plenty to gain.
        const QByteArray source = fixture::textPdf(fixture::numberedPages(QStringLiteral("Text"), 40));
        const PdfCompressResult result = compressPdf({"t.pdf", source, {}}, PdfCompressLevel::lossless);
        QVERIFY(!result.keptOriginal);
        QCOMPARE(result.originalSize, source.size());
        QCOMPARE(result.resultSize, result.bytes.size());
        QVERIFY2(result.resultSize < source.size() * 3 / 4, qPrintable(QString::number(result.resultSize)));
        QCOMPARE(check::pageTexts(result.bytes), fixture::numberedPages(QStringLiteral("Text"), 40));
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
        QCOMPARE(again.bytes, packed);
        QCOMPARE(again.resultSize, packed.size());
        QCOMPARE(again.originalSize, packed.size());
    }

    void refusesBrokenAndLockedFiles()
    {
        QVERIFY_THROWS_EXCEPTION(PdfStructureError,
                                 compressPdf({"b.pdf", "%PDF-1.4 nothing", {}}, PdfCompressLevel::lossless));
        const QByteArray locked = check::lockedWithQpdf(fixture::textPdf({"One"}), QStringLiteral("pw"));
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
        QVERIFY(check::encryption(result.bytes).startsWith(QLatin1String("cannot open")));
        QCOMPARE(check::pageTexts(result.bytes, QStringLiteral("pw")),
                 fixture::numberedPages(QStringLiteral("Text"), 40));
    }
};

QTEST_GUILESS_MAIN(TestPdfCompress)
#include "tst_pdf_compress.moc"
