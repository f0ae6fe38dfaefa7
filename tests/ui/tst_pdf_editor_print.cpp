/*
 * Checks the printing of a PDF held in memory, from the bytes given to printPdf() to the file the
 * printer writes. A factory puts a fake dialog in place of the system one; a shared Script tells
 * the fake what to answer and brings back how many dialogs were made and what page count they were
 * given. The source PDF is built from two parallel tables of page sizes and colours, and the full
 * print is compared with those same tables. One test opens the system dialog instead, and another
 * calls the resolution function alone.
 */
#include "services/pdf_render/pdf_writer.h"
#include "services/ui/pdf_editor_print.h"
#include "support/pdf_inspect.h"
#include "support/task_outcome.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Answers like a user would, a moment after it is shown; when it prints, it
// sends the job to a PDF file.
class FakePrintDialog : public PdfEditorPrintDialog
{
public:
    // Shared between test and dialog: accept, outputFile and the page range are set before the job
    // starts, while shownWithPages and made are written by the fakes. The -1 marks a dialog that
    // was never opened, which a page count of 0 could not do.
    struct Script {
        bool accept = false;
        QString outputFile;
        int fromPage = 0; // 0: all pages
        int toPage = 0;
        int shownWithPages = -1;
        int made = 0;
    };

    FakePrintDialog(QPrinter *printer, std::shared_ptr<Script> script) : m_printer(printer), m_script(std::move(script))
    {}

    void open(int pageCount) override
    {
        m_script->shownWithPages = pageCount;
        // The zero timer lets open() return first, so the answer comes from the event loop as it
        // would from a person. Passing this as context drops the answer if the dialog is destroyed
        // before the timer fires.
        QTimer::singleShot(0, this, [this] {
            if (m_script->accept) {
                // The printer must be fully set up before finished() is emitted, because the job
                // may go on as soon as it hears the answer.
                m_printer->setOutputFormat(QPrinter::PdfFormat);
                m_printer->setOutputFileName(m_script->outputFile);
                // With fromPage left at 0 the printer keeps its default range, so toPage has no
                // effect on its own.
                if (m_script->fromPage > 0) {
                    m_printer->setPrintRange(QPrinter::PageRange);
                    m_printer->setFromTo(m_script->fromPage, m_script->toPage);
                }
            }
            emit finished(m_script->accept);
        });
    }

private:
    QPrinter *m_printer;
    std::shared_ptr<FakePrintDialog::Script> m_script;
};

PdfEditorPrint printService(const std::shared_ptr<FakePrintDialog::Script> &script)
{
    // The lambda holds its own shared_ptr to the script, so the script outlives a service object
    // that is only a temporary.
    return PdfEditorPrint([script](QPrinter *printer, QWidget *) -> std::unique_ptr<PdfEditorPrintDialog> {
        ++script->made;
        return std::make_unique<FakePrintDialog>(printer, script);
    });
}

// Entry i here belongs with entry i of kPageColours. The sizes differ from page to page, so a
// lost, repeated or swapped page shows up in the measurements.
const QList<QSizeF> kPageSizes{QSizeF(200, 300), QSizeF(400, 250), QSizeF(300, 300)};
const QList<QColor> kPageColours{QColor(255, 0, 0), QColor(0, 160, 0), QColor(0, 0, 255)};

QByteArray threePagePdf()
{
    PdfWriter writer;
    for (qsizetype i = 0; i < kPageSizes.size(); ++i) {
        writer.addPage(kPageSizes[i]);
        QImage fill(2, 2, QImage::Format_RGB32);
        fill.fill(kPageColours[i]);
        // The 2 by 2 picture is stretched over the whole page, so sampling the centre is enough to
        // tell which page was printed.
        writer.drawImage(PdfImage::fromImage(fill), QRectF(QPointF(0, 0), kPageSizes[i]));
    }
    return writer.finish();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so a missing printout fails in the later
    // checks on its pages.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPdfEditorPrint : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void emptyOrUnreadableInputFailsWithoutDialog_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("No pages to print.");
        // An empty message means that some error is required but its type and text are left open.
        QTest::newRow("not a pdf") << QByteArray("plain text") << QString();
    }
    void emptyOrUnreadableInputFailsWithoutDialog()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        auto script = std::make_shared<FakePrintDialog::Script>();
        const TaskOutcome<void> outcome = runTask(printService(script).printPdf(bytes));
        QVERIFY(outcome.finished);
        QVERIFY(outcome.error);
        if (!message.isEmpty()) {
            QVERIFY(outcome.errorAs<PdfEditorPrintError>());
            QCOMPARE(QString::fromStdString(outcome.errorText()), message);
        }
        QCOMPARE(script->made, 0);
    }

    // The script's accept stays false, so the dialog answers no. Cancelling has to end the job
    // without an error and without creating the output file, though the dialog did see all three
    // pages.
    void cancelledDialogCompletesNormally()
    {
        auto script = std::make_shared<FakePrintDialog::Script>();
        script->outputFile = m_dir.filePath(QStringLiteral("cancelled.pdf"));
        const TaskOutcome<void> outcome = runTask(printService(script).printPdf(threePagePdf()));
        QVERIFY(outcome.finished);
        QVERIFY2(!outcome.error, outcome.errorText().c_str());
        QCOMPARE(script->made, 1);
        QCOMPARE(script->shownWithPages, 3);
        QVERIFY(!QFile::exists(script->outputFile));
    }

    void systemDialogIsShownWithoutBlockingAndCanBeCancelled()
    {
        QWidget window;
        window.show();
        // A QCoro task starts running when it is called, so the dialog can appear while this test
        // goes on and polls for it.
        QCoro::Task<> job = PdfEditorPrint().printPdf(threePagePdf(), &window);
        QPrintDialog *dialog = nullptr;
        // The assignment sits inside the polled condition, so the child lookup is repeated on each
        // try until the dialog exists and is visible, for at most 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT((dialog = window.findChild<QPrintDialog *>()) && dialog->isVisible(), 20000);
        QCOMPARE(dialog->maxPage(), 3);
        dialog->reject();
        const TaskOutcome<void> outcome = runTask(std::move(job));
        QVERIFY(outcome.finished);
        QVERIFY2(!outcome.error, outcome.errorText().c_str());
        // The dialog must be gone from the window once the job is over, or dialogs would pile up
        // with each print.
        QVERIFY(!window.findChild<QPrintDialog *>());
    }

    void printsEveryPageOnItsOwnSheet()
    {
        auto script = std::make_shared<FakePrintDialog::Script>();
        script->accept = true;
        script->outputFile = m_dir.filePath(QStringLiteral("all.pdf"));
        // The service object may go away as soon as the job has started.
        QCoro::Task<> job = printService(script).printPdf(threePagePdf());
        // Printing gets a longer limit of 60000 ms.
        const TaskOutcome<void> outcome = runTask(std::move(job), 60000);
        QVERIFY2(!outcome.error, outcome.errorText().c_str());

        const QByteArray printed = readFile(script->outputFile);
        QCOMPARE(PdfInspect::pageCount(printed), 3);
        // A PDF file gets the pages themselves: the source's 2 × 2 pictures, no renderings.
        const QList<PdfInspect::ImageEntry> images = PdfInspect::images(printed);
        QCOMPARE(images.size(), 3);
        QCOMPARE(QSize(images[0].width, images[0].height), QSize(2, 2));
        const QList<QSizeF> sizes = PdfInspect::pageSizes(printed);
        QCOMPARE(sizes.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Sizes may be off by less than one unit, which leaves room for rounding between the
            // source and the printed page.
            QVERIFY2(
                qAbs(sizes[i].width() - kPageSizes[i].width()) < 1
                    && qAbs(sizes[i].height() - kPageSizes[i].height()) < 1,
                qPrintable(QStringLiteral("page %1: %2 x %3").arg(i + 1).arg(sizes[i].width()).arg(sizes[i].height())));
            const QImage page = PdfInspect::renderPage(printed, i + 1, 18);
            const QColor centre = page.pixelColor(page.width() / 2, page.height() / 2);
            // Each channel may differ by less than 8: for the green page, a green value from 153
            // to 167 passes.
            QVERIFY2(qAbs(centre.red() - kPageColours[i].red()) < 8
                         && qAbs(centre.green() - kPageColours[i].green()) < 8
                         && qAbs(centre.blue() - kPageColours[i].blue()) < 8,
                     qPrintable(centre.name()));
        }
    }

    void printersGetAtLeast300Dpi_data()
    {
        QTest::addColumn<int>("reported");
        QTest::addColumn<int>("rendered");
        // The rows fit a resolution held between 300 and 600: 0 and 150 are raised to 300, 360 is
        // kept, and 1200 is lowered to 600.
        QTest::newRow("nothing reported") << 0 << 300;
        QTest::newRow("coarse printer") << 150 << 300;
        QTest::newRow("its own resolution") << 360 << 360;
        QTest::newRow("fine printer") << 1200 << 600;
    }
    void printersGetAtLeast300Dpi()
    {
        QFETCH(int, reported);
        QFETCH(int, rendered);
        QCOMPARE(pdfEditorPrintResolution(reported), rendered);
    }

    void printsTheChosenPageRange()
    {
        auto script = std::make_shared<FakePrintDialog::Script>();
        script->accept = true;
        script->outputFile = m_dir.filePath(QStringLiteral("range.pdf"));
        script->fromPage = 2;
        script->toPage = 3;
        const TaskOutcome<void> outcome = runTask(printService(script).printPdf(threePagePdf()), 60000);
        QVERIFY2(!outcome.error, outcome.errorText().c_str());
        const QByteArray printed = readFile(script->outputFile);
        const QList<QSizeF> sizes = PdfInspect::pageSizes(printed);
        QCOMPARE(sizes.size(), 2);
        // Width 400 belongs to the second source page. A print that wrongly began at page 1 would
        // give 200 here, even if the page count were right.
        QVERIFY(qAbs(sizes[0].width() - 400) < 1);
        QCOMPARE(PdfInspect::images(printed).size(), 2);
    }
};

QTEST_MAIN(TestPdfEditorPrint)
#include "tst_pdf_editor_print.moc"
