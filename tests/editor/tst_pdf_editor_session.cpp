/*
 * Checks how a document's name is turned into a name for display and a file name for export, and
 * how an editor session is resolved from a QVariant that may be empty. Both name functions are
 * driven by tables of input and expected output. A session inside the QVariant wins and is
 * remembered in the process-wide store; without one, the stored session comes back. The session
 * steps share that store, so they sit in one method in a fixed order.
 */
#include "services/pdf_editor/pdf_editor_session.h"

#include <QtTest>

class TestPdfEditorSession : public QObject
{
    Q_OBJECT

private slots:
    void displayName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Outer blanks must go first, or the extension would not be at the end; the match ignores
        // case.
        QTest::newRow("blanks and upper-case extension") << "  Report.PDF \t"
                                                         << "Report";
        QTest::newRow("pdf not at the end") << "notes.pdf.txt"
                                            << "notes.pdf.txt";
        QTest::newRow("only the last extension goes") << "a.pdf.pdf"
                                                      << "a.pdf";
        QTest::newRow("just the extension") << ".pdf"
                                            << "";
        // No second trim follows the removal here, unlike in the export name below, where the same
        // input gives plan.pdf.
        QTest::newRow("blanks before the extension stay") << "plan .pdf"
                                                          << "plan ";
        QTest::newRow("no extension") << "Scan"
                                      << "Scan";
        QTest::newRow("empty") << ""
                               << "";
    }
    void displayName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(pdfEditorDisplayName(name), expected);
    }

    void exportFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Report"
                               << "Report.pdf";
        QTest::newRow("rejected characters") << "Q3: plan/draft?"
                                             << "Q3_ plan_draft_.pdf";
        QTest::newRow("every rejected character") << "a<b>c:d\"e/f\\g|h?i*j"
                                                  << "a_b_c_d_e_f_g_h_i_j.pdf";
        // The line feed and 0x1F each become an underscore, while 0x7F is kept as it is.
        QTest::newRow("control characters")
            << QString("x\ny") + QChar(0x1F) + QChar(0x7F) << QString("x_y_") + QChar(0x7F) + ".pdf";
        QTest::newRow("only blanks") << "   "
                                     << "document.pdf";
        QTest::newRow("only the extension") << ".pdf"
                                            << "document.pdf";
        QTest::newRow("extension in upper case") << "a.PDF"
                                                 << "a.pdf";
        QTest::newRow("blank before extension is trimmed") << "plan .pdf"
                                                           << "plan.pdf";
        // Trimming comes before replacing: the other way round, tab and line feed would turn into
        // underscores and the result would be __.pdf.
        QTest::newRow("controls only") << "\t\n"
                                       << "document.pdf";
        QTest::newRow("unicode kept") << QString::fromUtf8("Übersicht – März")
                                      << QString::fromUtf8("Übersicht – März.pdf");
    }
    void exportFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(pdfEditorExportFileName(name), expected);
    }

    // One process-wide store: these steps run in order.
    void resolvingSessions()
    {
        auto &store = PdfEditorSessionStore::instance();
        QCOMPARE(&store, &PdfEditorSessionStore::instance());
        QVERIFY(!resolvePdfEditorSession({})); // fresh process: nothing handed over

        const PdfEditorSession handedOver{QStringLiteral("a.pdf"), QByteArray("%PDF-a"), PdfEditorToolMode::crop};
        const auto resolved = resolvePdfEditorSession(QVariant::fromValue(handedOver));
        QCOMPARE(resolved, handedOver);
        // Resolving has a side effect: the session passed in becomes the pending one, which the
        // calls without a session below rely on.
        QCOMPARE(store.pendingSession(), handedOver);

        // No extra, or an extra of another type: the last session again.
        QCOMPARE(resolvePdfEditorSession({}), handedOver);
        QCOMPARE(resolvePdfEditorSession(QStringLiteral("/edit")), handedOver);

        const PdfEditorSession picked{QStringLiteral("b.pdf"), QByteArray("%PDF-b"), PdfEditorToolMode::edit};
        // A later session replaces the earlier one; nothing is queued, so a.pdf cannot come back.
        store.setPendingSession(picked);
        QCOMPARE(resolvePdfEditorSession({}), picked);
    }
};

QTEST_GUILESS_MAIN(TestPdfEditorSession)
#include "tst_pdf_editor_session.moc"
