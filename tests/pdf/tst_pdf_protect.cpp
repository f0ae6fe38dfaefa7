/*
 * Protects and unlocks small PDFs in memory and inspects the bytes with independent readers, so
 * that a matching mistake in writing and reading cannot hide. One half locks a plain file with
 * protectPdf and checks the algorithm, the limits and the role each password gives. The other half
 * passes locked files to unlockPdf and expects an unencrypted file with the same pages, or a
 * refusal with a set message. The halves meet in one row, where the output of protectPdf is the
 * input of unlockPdf.
 */
#include "pdf_tool_fixtures.h"
#include "services/pdf/pdf_tools.h"

#include <QtTest>

// Lets PdfPermissions travel through the QVariant behind a test column. The macro belongs at
// global scope, ahead of the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(PdfPermissions)

namespace {

// Two unprotected pages, P1 and P2, the starting point of the tests here and the text expected
// back after unlocking.
QByteArray plain()
{
    return fixture::textPdf(fixture::numberedPages(QStringLiteral("P"), 2));
}

} // namespace

class TestPdfProtect : public QObject
{
    Q_OBJECT

private slots:
    void protectsWithAes256AndPermissions_data()
    {
        QTest::addColumn<PdfPermissions>("permissions");
        QTest::addColumn<QString>("encryption"); // pdfinfo, opened with the open password
        // With limits, the open password must not also be the owner's: a
        // reader opening the file as its owner ignores the limits.
        QTest::addColumn<QString>("role");

        // The three flags are printing, copying and changing, in that order; the third also
        // governs addNotes. With nothing withheld, the single password may open the file as its
        // owner.
        QTest::newRow("everything allowed")
            << PdfPermissions{true, true, true} << "yes (print:yes copy:yes change:yes addNotes:yes algorithm:AES-256)"
            << "owner";
        QTest::newRow("no printing") << PdfPermissions{false, true, true}
                                     << "yes (print:no copy:yes change:yes addNotes:yes algorithm:AES-256)"
                                     << "user";
        QTest::newRow("no copying") << PdfPermissions{true, false, true}
                                    << "yes (print:yes copy:no change:yes addNotes:yes algorithm:AES-256)"
                                    << "user";
        // With the third flag off, change and addNotes both turn to no, though the request has no
        // separate flag for notes.
        QTest::newRow("nothing") << PdfPermissions{false, false, false}
                                 << "yes (print:no copy:no change:no addNotes:no algorithm:AES-256)"
                                 << "user";
    }

    void protectsWithAes256AndPermissions()
    {
        QFETCH(PdfPermissions, permissions);
        QFETCH(QString, encryption);
        QFETCH(QString, role);

        // The password has a space and a letter outside ASCII, so a difference in text encoding
        // between the writer and the readers would keep the file from opening.
        const QByteArray locked = protectPdf({"p.pdf", plain(), {}}, QStringLiteral("s3cret wörd"), permissions);
        QVERIFY(check::encryption(locked).startsWith(QLatin1String("cannot open")));
        QVERIFY(check::encryption(locked, QStringLiteral("wrong")).startsWith(QLatin1String("cannot open")));
        // The whole line is compared, so a weaker algorithm fails the row just as a wrong limit
        // does.
        QCOMPARE(check::encryption(locked, QStringLiteral("s3cret wörd")), encryption);
        QCOMPARE(check::pageTexts(locked, QStringLiteral("s3cret wörd")), (QStringList{"P1", "P2"}));
        QString problems;
        QVERIFY2(check::qpdfCheck(locked, QStringLiteral("s3cret wörd"), &problems), qPrintable(problems));
        QCOMPARE(check::passwordRole(locked, QStringLiteral("s3cret wörd")), role);
        // The project's own reader must refuse the file too when it is given no password.
        QVERIFY_THROWS_EXCEPTION(PdfStructureError, PdfStructureDocument::open(locked));
    }

    // With an owner password passed in, both passwords open the file but in different roles:
    // "owner" as the owner, "open" as a user held to the limits.
    void givenOwnerPasswordIsTheOwners()
    {
        const QByteArray locked =
            protectPdf({"p.pdf", plain(), {}}, QStringLiteral("open"), {false, false, false}, QStringLiteral("owner"));
        QCOMPARE(check::passwordRole(locked, QStringLiteral("owner")), QStringLiteral("owner"));
        QCOMPARE(check::passwordRole(locked, QStringLiteral("open")), QStringLiteral("user"));
    }

    void protectRefusesAnEmptyPassword()
    {
        // A PDF encrypted with an empty open password opens for everybody, so this is refused
        // instead of giving a file that merely looks protected.
        QVERIFY_THROWS_EXCEPTION(PdfToolError, protectPdf({"p.pdf", plain(), {}}, QString(), {}));
    }

    void unlocksWithThePassword_data()
    {
        QTest::addColumn<QByteArray>("locked");
        QTest::addColumn<QString>("password");

        QTest::newRow("locked elsewhere")
            << check::lockedWithQpdf(plain(), QStringLiteral("secret")) << QStringLiteral("secret");
        // Encrypted, yet it opens with an empty password. Unlocking must still remove the
        // encryption, so an empty password is not an error by itself.
        QTest::newRow("opens freely, limits only")
            << check::lockedWithQpdf(plain(), QString(), QStringLiteral("owner")) << QString();
        // Because limits are set and no owner password is given, "secret" opens this file as a
        // user, and unlocking has to work from that role.
        QTest::newRow("locked here, with limits")
            << protectPdf({"p.pdf", plain(), {}}, QStringLiteral("secret"), {false, false, false})
            << QStringLiteral("secret");
    }

    void unlocksWithThePassword()
    {
        QFETCH(QByteArray, locked);
        QFETCH(QString, password);
        const QByteArray open = unlockPdf({"p.pdf", locked, password});
        // Checked without a password, as are the page texts below: the result must open for
        // everyone.
        QCOMPARE(check::encryption(open), QStringLiteral("no"));
        QCOMPARE(check::pageTexts(open), (QStringList{"P1", "P2"}));
        QString problems;
        QVERIFY2(check::qpdfCheck(open, {}, &problems), qPrintable(problems));
    }

    void unlockRefuses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("password");
        // The value also selects the handler the row should end in.
        QTest::addColumn<int>("kind"); // PdfStructureError::Kind, or -1 for PdfToolError
        QTest::addColumn<QString>("message");

        const QByteArray locked = check::lockedWithQpdf(plain(), QStringLiteral("secret"));
        // Differs from the real password in the case of one letter, so passwords are compared
        // exactly.
        QTest::newRow("wrong password") << locked << "Secret" << int(PdfStructureError::Kind::wrongPassword)
                                        << "The password for \"p.pdf\" is not correct.";
        // An empty password on a locked file is reported as missing, not as wrong, so a caller can
        // tell when to ask for one.
        QTest::newRow("no password") << locked << "" << int(PdfStructureError::Kind::passwordRequired)
                                     << "A password is needed to open \"p.pdf\".";
        // The counterpart of the limits-only row: both open with an empty password, but this file
        // has no encryption to remove.
        QTest::newRow("not locked") << plain() << "" << -1 << "This PDF is not locked: it opens without a password.";
        // A valid first line is not enough to count as a PDF.
        QTest::newRow("broken") << QByteArray("%PDF-1.7\ngarbage") << "" << int(PdfStructureError::Kind::damaged)
                                << "Could not read \"p.pdf\": it is damaged or not a PDF.";
    }

    void unlockRefuses()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, password);
        QFETCH(int, kind);
        QFETCH(QString, message);
        try {
            unlockPdf({"p.pdf", bytes, password});
            // Getting here means that unlockPdf returned a file where it had to throw.
            QFAIL("unlocked");
        } catch (const PdfStructureError &e) {
            QCOMPARE(int(e.kind()), kind);
            QCOMPARE(e.message(), message);
        } catch (const PdfToolError &e) {
            // The row without a kind must end here; one that expects a kind fails.
            QCOMPARE(kind, -1);
            QCOMPARE(e.message(), message);
        }
    }
};

QTEST_GUILESS_MAIN(TestPdfProtect)
#include "tst_pdf_protect.moc"
