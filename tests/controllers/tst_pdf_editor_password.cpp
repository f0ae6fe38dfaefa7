// A locked PDF in the editor: its password is asked until it opens or the
// user gives up, and the saved file keeps the text and is not locked.
#include "controllers/pdf_editor_controller.h"
#include "core/app_messages.h"
#include "services/pdf/pdf_structure.h"
#include "services/pdf_render/pdf_writer.h"
#include "support/pdf_inspect.h"
#include "support/task_outcome.h"

#include <QtTest>

#include <qpdf/QPDFWriter.hh>

namespace {

// Writes a two-page PDF with real text and encrypts it in memory, so that the given password is
// needed to open it.
QByteArray lockedPdf(const char *password)
{
    PdfWriter writer;
    for (const char *words : {"Contract terms", "Signed copy"}) {
        writer.addPage(QSizeF(300, 400));
        writer.drawText(QString::fromLatin1(words), PdfTextStyle{16, QColor(0, 0, 0), false}, QPointF(30, 40));
    }
    auto document = PdfStructureDocument::open(writer.finish());
    QPDFWriter locking(document->qpdf());
    locking.setOutputMemory();
    // The first argument is the user password, the second the owner password. The flags grant
    // every permission, so the password is the only obstacle.
    locking.setR6EncryptionParameters(password, "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
    locking.write();
    auto buffer = locking.getBufferSharedPointer();
    // This constructor copies the bytes, which is needed because the buffer is released on return.
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

// Shared between a test and the dialog callbacks: the test fills in the replies beforehand and
// reads back what was asked and saved.
struct Answers {
    QList<std::optional<QString>> passwords; // answered in turn; cancelled when none are left
    QList<bool> askedWrong;                  // wrongBefore of every question
    QByteArray saved;
};

PdfEditorControllerConfig configFor(const std::shared_ptr<Answers> &answers)
{
    PdfEditorControllerConfig config;
    config.dialogs.askPassword = [answers](QString, bool wrongBefore) -> QCoro::Task<std::optional<QString>> {
        answers->askedWrong.append(wrongBefore);
        // An empty optional stands for the user cancelling, so a test that sets no passwords
        // cancels at the first question.
        co_return answers->passwords.isEmpty() ? std::nullopt : answers->passwords.takeFirst();
    };
    config.dialogs.chooseSavePath = [](QString) -> QCoro::Task<std::optional<QString>> {
        co_return std::optional<QString>(QStringLiteral("/chosen/contract.pdf"));
    };
    config.dialogs.writePdf = [answers](QString, QByteArray bytes) -> QCoro::Task<> {
        answers->saved = bytes;
        co_return;
    };
    return config;
}

} // namespace

class TestPdfEditorPassword : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString why;
        // Failing here keeps the tests from running, because the saved text and images could not
        // be checked.
        if (!PdfInspect::available(&why))
            QFAIL(qPrintable(why));
    }

    void aWrongPasswordIsAskedAgainAndTheRightOneOpens()
    {
        auto answers = std::make_shared<Answers>();
        answers->passwords = {QStringLiteral("guess"), QStringLiteral("sesame")};
        PdfEditorController editor(configFor(answers));
        QVERIFY(runTask(editor.loadDocument(lockedPdf("sesame")), 30000).finished);
        // The first question has no wrong attempt before it. The second follows the rejected
        // guess, and no third is asked.
        QCOMPARE(answers->askedWrong, (QList<bool>{false, true}));
        QCOMPARE(editor.pageCount(), 2);

        editor.rotateSelectedPage();
        QVERIFY(runTask(editor.savePdf(), 30000).finished);
        // simplified() turns line and page breaks into single spaces, so the text of both pages
        // compares as one string.
        QCOMPARE(PdfInspect::text(answers->saved).simplified(), QStringLiteral("Contract terms Signed copy"));
        QVERIFY(!PdfStructureDocument::open(answers->saved)->wasEncrypted());

        // Flattened, the same pages are pictures without text.
        editor.setFlattenPages(true);
        QVERIFY(runTask(editor.savePdf(), 30000).finished);
        QCOMPARE(PdfInspect::text(answers->saved).simplified(), QString());
        // One picture for each of the two pages. The second save has replaced the bytes of the
        // first.
        QCOMPARE(PdfInspect::images(answers->saved).size(), 2);
    }

    void cancellingThePasswordOpensNothing()
    {
        auto answers = std::make_shared<Answers>();
        // No passwords are queued, so the only question is answered with a cancel.
        PdfEditorController editor(configFor(answers));
        QSignalSpy messages(&AppMessages::instance(), &AppMessages::messagePosted);
        QVERIFY(runTask(editor.loadDocument(lockedPdf("sesame")), 30000).finished);
        // Asked once: a cancel ends the loop and is not treated as another wrong password.
        QCOMPARE(answers->askedWrong, (QList<bool>{false}));
        QVERIFY(!editor.hasDocument());
        QVERIFY(messages.isEmpty()); // the user's choice, not a failure
    }
};

QTEST_MAIN(TestPdfEditorPassword)
#include "tst_pdf_editor_password.moc"
