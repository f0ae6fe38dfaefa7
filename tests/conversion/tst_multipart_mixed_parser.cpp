/*
 * Checks how a multipart/mixed reply is split into image parts. One table pairs content types and
 * bodies with the parts expected from them, compared as text lines so that a failing row is
 * readable. A second table lists the content types that must be refused, with the exact message
 * for each. The last test looks at memory: parts point into the reply, while a byte array taken
 * from a part is independent.
 */
#include "services/conversion/multipart_mixed_parser.h"

#include <QtTest>

#include <stdexcept>

// Byte strings with embedded NULs.
#define BYTES(literal) QByteArray(literal, sizeof(literal) - 1)

namespace {

// "name | type | content" per part, so a failing row shows what came back.
QStringList describe(const QList<ConversionImagePart> &parts)
{
    // Percent-encoding keeps unprintable bytes visible and distinct in a failure message: a NUL
    // shows as %00.
    QStringList lines;
    for (const ConversionImagePart &part : parts)
        lines.append(part.fileName() + " | " + part.contentType() + " | "
                     + QString::fromLatin1(part.toByteArray().toPercentEncoding()));
    return lines;
}

// Builds an expected line in the format of describe(). The two must change together, or rows that
// expect parts would fail.
QString line(const char *name, const char *type, const QByteArray &content)
{
    return QString::fromUtf8(name) + " | " + QString::fromUtf8(type) + " | "
           + QString::fromLatin1(content.toPercentEncoding());
}

// A complete body with two parts. The refusal tests use it too, so that the content type is the
// one thing wrong there.
const QByteArray kTwoPages = "--abc\r\n"
                             "Content-Type: image/png\r\n"
                             "Content-Disposition: attachment; filename=\"p1.png\"\r\n"
                             "\r\n"
                             "PNG1\r\n"
                             "--abc\r\n"
                             "Content-Type: image/png\r\n"
                             "Content-Disposition: attachment; filename=\"p2.png\"\r\n"
                             "\r\n"
                             "PNG2\r\n"
                             "--abc--\r\n";

} // namespace

class TestMultipartMixedParser : public QObject
{
    Q_OBJECT

private slots:
    void parsesBodies_data();
    void parsesBodies();
    void rejectsContentTypes_data();
    void rejectsContentTypes();
    void partsShareAndOutliveTheBody();
};

void TestMultipartMixedParser::parsesBodies_data()
{
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("expected");

    const QStringList twoPages{line("p1.png", "image/png", "PNG1"), line("p2.png", "image/png", "PNG2")};
    QTest::newRow("plain boundary") << "multipart/mixed; boundary=abc" << kTwoPages << twoPages;
    QTest::newRow("quoted boundary") << "multipart/mixed; boundary=\"abc\"" << kTwoPages << twoPages;
    QTest::newRow("upper-case media type and parameter") << "Multipart/Mixed; BOUNDARY=abc" << kTwoPages << twoPages;
    // The parameter need not come first, and blanks around its value are trimmed.
    QTest::newRow("boundary among other parameters")
        << "multipart/mixed; charset=utf-8;  boundary= abc ; x=y" << kTwoPages << twoPages;
    // Quotes are removed as a pair. A single one stays, which makes the delimiter --" and the
    // closing one --"--.
    QTest::newRow("a lone quote is the boundary itself")
        << "multipart/mixed; boundary=\"" << QByteArray("--\"\r\nContent-Type: image/png\r\n\r\nQ\r\n--\"--")
        << QStringList{line("page.png", "image/png", "Q")};
    // The epilogue holds --ab, a mere beginning of the delimiter, and it must not open another
    // part.
    QTest::newRow("preamble and epilogue ignored")
        << "multipart/mixed; boundary=abc" << QByteArray("This is a preamble.\r\n" + kTwoPages + "epilogue --ab\r\n")
        << twoPages;
    // A delimiter line may end in LF alone, but the headers still end with CRLF CRLF.
    QTest::newRow("LF-only delimiter lines")
        << "multipart/mixed; boundary=abc"
        << QByteArray("--abc\nContent-Type: image/jpeg\r\n\r\nJ1\n--abc\nContent-Type: image/jpeg\r\n\r\nJ2\n--abc--\n")
        << QStringList{line("page.png", "image/jpeg", "J1"), line("page.png", "image/jpeg", "J2")};
    // Without CRLF CRLF the end of the headers is not found, so the part is dropped without an
    // error.
    QTest::newRow("LF LF after headers yields nothing")
        << "multipart/mixed; boundary=abc" << QByteArray("--abc\nContent-Type: image/png\n\nX\n--abc--\n")
        << QStringList();
    // The first two parts are dropped for different reasons: one has an empty header block, the
    // other has no blank line at all.
    QTest::newRow("part without headers skipped")
        << "multipart/mixed; boundary=abc"
        << QByteArray("--abc\r\n\r\nRAW\r\n--abc\r\nno separator here\r\n--abc\r\nContent-Type: "
                      "image/png\r\n\r\nOK\r\n--abc--")
        << QStringList{line("page.png", "image/png", "OK")};
    // The whole run of CR and LF before the delimiter goes, not just one line break, so content
    // that itself ends in such bytes comes back shorter.
    QTest::newRow("content loses every trailing CR and LF")
        << "multipart/mixed; boundary=abc"
        << QByteArray("--abc\r\nContent-Type: image/png\r\n\r\nIMG\n\r\n\r\r\n--abc--")
        << QStringList{line("page.png", "image/png", "IMG")};
    // A has no type and no name, so both defaults apply. B's name is ignored because it is not
    // quoted. C's second disposition replaces the first, and a.png goes with it.
    QTest::newRow("defaults, unquoted name, later disposition wins")
        << "multipart/mixed; boundary=abc"
        << QByteArray(
               "--abc\r\nX-Page: 1\r\n\r\nA\r\n"
               "--abc\r\nContent-Disposition: inline; filename=p.png\r\n\r\nB\r\n"
               "--abc\r\nContent-Disposition: inline; filename=\"a.png\"\r\nContent-Disposition: inline\r\n\r\nC\r\n"
               "--abc--")
        << QStringList{line("page.png", "application/octet-stream", "A"),
                       line("page.png", "application/octet-stream", "B"),
                       line("page.png", "application/octet-stream", "C")};
    // Header names match in any case, while values keep theirs, as image/PNG shows. The parameter
    // name is matched exactly: FILENAME is passed over, and filename gives " s p.png" with its
    // leading blank. The space before the colon makes B's type header unknown, so its type falls
    // back to the default.
    QTest::newRow("header names without case, only name-colon form")
        << "multipart/mixed; boundary=abc"
        << QByteArray("--abc\r\nCONTENT-TYPE:image/PNG\r\ncontent-disposition: x; FILENAME=\"no.png\"; filename=\" s "
                      "p.png\"\r\n\r\nA\r\n"
                      "--abc\r\nContent-Type : image/png\r\n\r\nB\r\n--abc--")
        << QStringList{line(" s p.png", "image/PNG", "A"), line("page.png", "application/octet-stream", "B")};
    // The CRLF at the end is still trimmed, so the content is TAIL.
    QTest::newRow("last part runs to the end without closing delimiter")
        << "multipart/mixed; boundary=abc" << QByteArray("--abc\r\nContent-Type: image/png\r\n\r\nTAIL\r\n")
        << QStringList{line("page.png", "image/png", "TAIL")};
    // The delimiter is found anywhere, not just at the start of a line. The content ends at AB,
    // and the CD after it has no header block, so it yields no part.
    QTest::newRow("delimiter inside content splits it")
        << "multipart/mixed; boundary=abc" << QByteArray("--abc\r\nContent-Type: image/png\r\n\r\nAB--abcCD\r\n--abc--")
        << QStringList{line("page.png", "image/png", "AB")};
    // BYTES is needed because a plain literal would end at the first NUL. The CRLF in the middle
    // stays, since trimming touches the end alone, and --ab is too short to be the delimiter.
    QTest::newRow("binary content kept byte for byte")
        << "multipart/mixed; boundary=abc"
        << BYTES("--abc\r\nContent-Type: image/png\r\n\r\n\x00\x89PNG\r\n\x1a\x00\xff--ab\r\n--abc--")
        << QStringList{line("page.png", "image/png", BYTES("\x00\x89PNG\r\n\x1a\x00\xff--ab"))};
    // A body without a delimiter is no error; it just yields an empty list.
    QTest::newRow("no delimiter gives no parts")
        << "multipart/mixed; boundary=abc" << QByteArray("just bytes") << QStringList();
    QTest::newRow("empty body") << "multipart/mixed; boundary=abc" << QByteArray() << QStringList();
}

void TestMultipartMixedParser::parsesBodies()
{
    QFETCH(QString, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, expected);
    QCOMPARE(describe(parseMultipartMixed(body, contentType)), expected);
}

// There are two messages. A wrong media type is quoted with its full value, parameters included;
// the right type without a usable boundary is reported as missing one.
void TestMultipartMixedParser::rejectsContentTypes_data()
{
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QString>("message");

    QTest::newRow("octet-stream") << "application/octet-stream"
                                  << "Expected multipart/mixed, got application/octet-stream";
    QTest::newRow("form-data keeps full value") << "multipart/form-data; boundary=abc"
                                                << "Expected multipart/mixed, got multipart/form-data; boundary=abc";
    QTest::newRow("empty") << ""
                           << "Expected multipart/mixed, got ";
    QTest::newRow("no boundary") << "multipart/mixed"
                                 << "multipart/mixed response missing boundary";
    QTest::newRow("empty boundary") << "multipart/mixed; boundary="
                                    << "multipart/mixed response missing boundary";
    QTest::newRow("empty quoted boundary") << "multipart/mixed; boundary=\"\""
                                           << "multipart/mixed response missing boundary";
    // A blank before the equals sign hides the parameter, whereas a blank after it is trimmed.
    QTest::newRow("space before =") << "multipart/mixed; boundary =abc"
                                    << "multipart/mixed response missing boundary";
}

void TestMultipartMixedParser::rejectsContentTypes()
{
    QFETCH(QString, contentType);
    QFETCH(QString, message);
    try {
        parseMultipartMixed(kTwoPages, contentType);
        // Reached when nothing was thrown. QFAIL records the failure and returns; it throws
        // nothing, so the handler below does not see it.
        QFAIL("expected a format error");
    } catch (const std::runtime_error &error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
}

void TestMultipartMixedParser::partsShareAndOutliveTheBody()
{
    QByteArray body = kTwoPages;
    QList<ConversionImagePart> parts = parseMultipartMixed(body, QStringLiteral("multipart/mixed; boundary=abc"));
    QCOMPARE(parts.size(), 2);
    const char *begin = body.constData();
    // The part's bytes must lie inside the body's own buffer, which shows that parsing did not
    // copy them.
    QVERIFY(parts[0].bytes().data() >= begin && parts[0].bytes().data() < begin + body.size());

    body = QByteArray(); // the parts alone keep the buffer alive now
    const QList<ConversionImagePart> copies = parts;
    parts.clear();
    QCOMPARE(copies[0].bytes(), QByteArrayView("PNG1"));
    // Appending to this array must leave the part as it was, which the last two checks compare.
    QByteArray kept = copies[1].toByteArray();
    kept.append('!'); // a copy to keep is the part's bytes, not a window onto the reply
    QCOMPARE(kept, QByteArray("PNG2!"));
    QCOMPARE(copies[1].bytes(), QByteArrayView("PNG2"));
}

QTEST_GUILESS_MAIN(TestMultipartMixedParser)
#include "tst_multipart_mixed_parser.moc"
