// Uploads are judged by their bytes; names and declared types play no part.

#include "server/content_sniffer.h"

#include <QTest>

// Table-driven: `kinds` runs once for each row that `kinds_data` adds.
class TstContentSniffer : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
};

void TstContentSniffer::kinds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The kind is stored as an int, so the enum itself need not be known to Qt's type system.
    QTest::addColumn<int>("kind");
    // Only a local header's first eight bytes followed by names as plain text, not a complete
    // archive. The expected kinds must therefore follow from the raw bytes, without unpacking.
    const auto zip = [](const char *entries) {
        return QByteArray("PK\x03\x04\x14\x00\x00\x00", 8) + QByteArray(entries);
    };
    // The length is given because the data contains zero bytes, at which a plain C string would
    // end.
    QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << int(ContentKind::png);
    QTest::newRow("jpeg") << QByteArray("\xff\xd8\xff\xe0\0\x10JFIF", 10) << int(ContentKind::jpeg);
    QTest::newRow("webp") << QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16) << int(ContentKind::webp);
    // Both formats share the RIFF start; the four letters at offset 8 tell them apart.
    QTest::newRow("riff that is not webp") << QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16) << int(ContentKind::unknown);
    // The marker counts at offset 300 but no longer at 2000, so the search limit lies in between.
    QTest::newRow("pdf after a preamble") << QByteArray(300, ' ') + "%PDF-1.7\n" << int(ContentKind::pdf);
    QTest::newRow("pdf marker too late") << QByteArray(2000, ' ') + "%PDF-1.7\n" << int(ContentKind::unknown);
    // The three Office formats begin with the same part; the folder `word/`, `xl/` or `ppt/`
    // decides.
    QTest::newRow("docx") << zip("[Content_Types].xml....word/document.xml") << int(ContentKind::wordDocument);
    QTest::newRow("xlsx") << zip("[Content_Types].xml....xl/workbook.xml") << int(ContentKind::spreadsheet);
    QTest::newRow("pptx") << zip("[Content_Types].xml....ppt/presentation.xml") << int(ContentKind::presentation);
    QTest::newRow("odt") << zip("mimetypeapplication/vnd.oasis.opendocument.text") << int(ContentKind::openDocument);
    QTest::newRow("plain zip") << zip("photos/a.jpg") << int(ContentKind::unknown);
    QTest::newRow("ole") << QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\0\0", 10) << int(ContentKind::legacyOffice);
    // Content that looks like a file name is still just text.
    QTest::newRow("text") << QByteArray("hello.png") << int(ContentKind::unknown);
    QTest::newRow("empty") << QByteArray() << int(ContentKind::unknown);
}

void TstContentSniffer::kinds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QCOMPARE(int(sniffContent(bytes)), kind);
}

QTEST_GUILESS_MAIN(TstContentSniffer)
#include "tst_content_sniffer.moc"
