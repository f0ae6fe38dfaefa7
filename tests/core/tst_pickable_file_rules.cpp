/*
 * Checks how a picked file's name is turned into an extension, how that extension is matched
 * against a file family or a caller's own list, and what text a rejected file produces. Most tests
 * come in pairs: the slot ending in _data fills a table, and Qt Test runs the slot of the same
 * name once for each row. Files are built from a name alone, so the verdicts here rest on the name
 * and not on content. The expected texts are compared whole, so wording, order and punctuation all
 * count.
 */
#include "core/pickable_file_rules.h"

#include <QtTest>

using OptString = std::optional<QString>;
using OptList = std::optional<QStringList>;
// Table cells travel through Qt's meta-type system, so the enum and both optionals are declared
// here, ahead of the first addColumn and QFETCH that name them.
Q_DECLARE_METATYPE(PickableFileType)
Q_DECLARE_METATYPE(OptString)
Q_DECLARE_METATYPE(OptList)

namespace {
// Size 0, no optional value and no bytes: a rule that began to look at anything but the name would
// have nothing to go on here.
PickedFile named(const QString &name)
{
    return PickedFile{name, 0, std::nullopt, QByteArray()};
}
} // namespace

class TestPickableFileRules : public QObject
{
    Q_OBJECT

private slots:
    void familyTable_data()
    {
        QTest::addColumn<PickableFileType>("type");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("word");
        // The order inside each description matters, because the whole joined string is compared,
        // not a set of extensions.
        QTest::newRow("word") << PickableFileType::word << ".doc, .docx, .odt"
                              << "Word document";
        QTest::newRow("pdf") << PickableFileType::pdf << ".pdf"
                             << "PDF";
        QTest::newRow("excel") << PickableFileType::excel << ".xls, .xlsx, .csv, .ods"
                               << "Excel spreadsheet";
        QTest::newRow("pptx") << PickableFileType::pptx << ".ppt, .pptx, .odp"
                              << "PowerPoint presentation";
        QTest::newRow("image") << PickableFileType::image << ".jpg, .jpeg, .png, .gif, .webp, .bmp, .tif, .tiff"
                               << "image";
        QTest::newRow("text") << PickableFileType::text << ".txt, .rtf"
                              << "text";
    }
    void familyTable()
    {
        QFETCH(PickableFileType, type);
        QFETCH(QString, description);
        QFETCH(QString, word);
        QCOMPARE(PickableFileTypeX::extensionsDescription(PickableFileTypeX::extensions(type)), description);
        // With no list of its own, a rules object has to describe the same extensions as its
        // family, so both ways of asking are held to one expected text.
        QCOMPARE(PickableFileRules(type).extensionsDescription(), description);
        QCOMPARE(PickableFileTypeX::typeWord(type), word);
    }

    void extensionsAreAFreshListEachRead()
    {
        QStringList first = PickableFileTypeX::extensions(PickableFileType::pdf);
        first.append(QStringLiteral("exe"));
        // Lengthening the list from the first read with exe must leave the second read at just
        // pdf.
        QCOMPARE(PickableFileTypeX::extensions(PickableFileType::pdf), QStringList{"pdf"});
    }

    void extensionFromName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<OptString>("expected");
        QTest::newRow("plain") << "report.docx" << OptString("docx");
        QTest::newRow("upper case") << "Scan.PDF" << OptString("pdf");
        // The text after the last dot decides and is lower-cased: backup.tar.GZ gives gz, not
        // tar.gz.
        QTest::newRow("several dots") << "backup.tar.GZ" << OptString("gz");
        // This lookup wants text on both sides of the last dot. A bare pdf, .md and notes. each
        // lack one of these, so the result is an empty optional and not an empty string.
        QTest::newRow("no dot") << "pdf" << OptString();
        QTest::newRow("leading dot only") << ".md" << OptString();
        QTest::newRow("trailing dot") << "notes." << OptString();
        QTest::newRow("empty") << "" << OptString();
    }
    void extensionFromName()
    {
        QFETCH(QString, name);
        QFETCH(OptString, expected);
        QCOMPARE(PickableFileRules::extensionFromName(name), expected);
    }

    void extensionFromFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<OptString>("expected");
        QTest::newRow("plain") << "report.docx" << OptString("docx");
        QTest::newRow("several dots") << "backup.tar.GZ" << OptString("gz");
        // Here the rule is looser than in extensionFromName: a name without a dot counts as its
        // own extension, so PDF gives pdf, and .md gives md. Only when nothing is left after the
        // dot, or the name is empty, is there no extension.
        QTest::newRow("no dot: whole name") << "PDF" << OptString("pdf");
        QTest::newRow("leading dot only") << ".md" << OptString("md");
        QTest::newRow("trailing dot") << "notes." << OptString();
        QTest::newRow("only a dot") << "." << OptString();
        QTest::newRow("empty") << "" << OptString();
    }
    void extensionFromFile()
    {
        QFETCH(QString, name);
        QFETCH(OptString, expected);
        QCOMPARE(PickableFileRules::extensionFromFile(named(name)), expected);
    }

    // An empty optional in the allowed column means the family's own list applies. The message
    // column stays empty for accepted files, since the test does not look at it there.
    void matchesAndMessage_data()
    {
        QTest::addColumn<PickableFileType>("type");
        QTest::addColumn<OptList>("allowed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<QString>("message");

        QTest::newRow("pdf ok") << PickableFileType::pdf << OptList() << "a.pdf" << true << "";
        // Upper case in the allowed list must not matter either: PDF in the list accepts Scan.PdF.
        QTest::newRow("case on both sides")
            << PickableFileType::pdf << OptList(QStringList{"PDF"}) << "Scan.PdF" << true << "";
        QTest::newRow("no dot is its own extension") << PickableFileType::pdf << OptList() << "pdf" << true << "";
        QTest::newRow("docx where pdf expected") << PickableFileType::pdf << OptList() << "report.docx" << false
                                                 << "Invalid file type (.docx). Please select a PDF file (.pdf).";
        // The caller's list replaces the extensions in brackets, while the noun before them still
        // comes from the type.
        QTest::newRow("narrowed list keeps family word")
            << PickableFileType::image << OptList(QStringList{"jpg", "jpeg"}) << "photo.png" << false
            << "Invalid file type (.png). Please select a image file (.jpg, .jpeg).";
        QTest::newRow("narrowed list rejects family member")
            << PickableFileType::image << OptList(QStringList{"png"}) << "a.jpg" << false
            << "Invalid file type (.jpg). Please select a image file (.png).";
        // The list is not intersected with the family: zip is accepted under the pdf type because
        // the list alone decides.
        QTest::newRow("narrowed list outside family")
            << PickableFileType::pdf << OptList(QStringList{"zip"}) << "a.zip" << true << "";
        // With no extension to quote, the message says "this file" in its place.
        QTest::newRow("trailing dot matches nothing")
            << PickableFileType::text << OptList() << "notes." << false
            << "Invalid file type (this file). Please select a text file (.txt, .rtf).";
        // A list that is present but empty differs from no list: it rejects even .doc for the word
        // type, and the brackets in the message end up empty.
        QTest::newRow("empty list accepts nothing")
            << PickableFileType::word << OptList(QStringList{}) << "a.doc" << false
            << "Invalid file type (.doc). Please select a Word document file ().";
        QTest::newRow("no extension at all")
            << PickableFileType::excel << OptList() << "" << false
            << "Invalid file type (this file). Please select a Excel spreadsheet file (.xls, .xlsx, .csv, .ods).";
        QTest::newRow("last piece decides")
            << PickableFileType::pptx << OptList() << "deck.pptx.bak" << false
            << "Invalid file type (.bak). Please select a PowerPoint presentation file (.ppt, .pptx, .odp).";
    }
    void matchesAndMessage()
    {
        QFETCH(PickableFileType, type);
        QFETCH(OptList, allowed);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QFETCH(QString, message);
        const PickableFileRules rules(type, allowed);
        QCOMPARE(rules.matches(named(name)), matches);
        // The message is asked for only after a rejection, so what it says about an accepted file
        // is left open.
        if (!matches)
            QCOMPARE(rules.invalidTypeMessage(named(name)), message);
    }

    void valueEquality()
    {
        QCOMPARE(PickableFileRules(PickableFileType::pdf), PickableFileRules(PickableFileType::pdf));
        // Equality looks at how the rules were built, not at what they accept: naming pdf
        // explicitly gives a different value from leaving the list out, though both describe the
        // same files.
        QVERIFY(PickableFileRules(PickableFileType::pdf)
                != PickableFileRules(PickableFileType::pdf, QStringList{"pdf"}));
    }
};

// Needs only a core application, so it runs without a display. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPickableFileRules)
#include "tst_pickable_file_rules.moc"
