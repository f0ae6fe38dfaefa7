/*
 * Drives the file dialog the way a user would and checks what the picking functions return for a
 * choice, a cancel and a dialog that disappears. answerDialog() must be called first: it starts a
 * timer that looks for the dialog while runTask() keeps the event loop going, and then hands the
 * dialog to the test's callback. The picked file test goes through the installed dialog hook, the
 * cancel test calls openNativeFileDialog() directly.
 */
#include "services/conversion/file_picking.h"
#include "services/ui/native_file_picker.h"
#include "support/task_outcome.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Searches the top-level widgets, since the tests never get a pointer to the dialog. Gives null
// while no dialog is visible, which answerDialog() takes as a sign to go on polling.
QFileDialog *openDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Answers the dialog once it is up, as a user would.
void answerDialog(std::function<void(QFileDialog *)> answer)
{
    // On the heap because it has to outlive this call, which returns before the dialog is even
    // opened.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (QFileDialog *dialog = openDialog()) {
            // Stopped before answering, so that events handled inside the answer cannot make it
            // fire again. It is removed with deleteLater() because this code runs inside its own
            // timeout signal.
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start();
}

} // namespace

class TestNativeFilePicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The widget-based dialog is what tests can drive; the platform one is out of reach.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void nameFilter_data()
    {
        QTest::addColumn<FilePickKind>("kind");
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<QString>("filter");
        // Each extension is listed in lower and upper case, so that REPORT.DOC matches even where
        // name matching is case sensitive.
        QTest::newRow("custom") << FilePickKind::custom << QStringList{"doc", "docx"}
                                << "Files (*.doc *.DOC *.docx *.DOCX)";
        // The image kind brings its own list: the "pdf" passed in does not appear in the filter.
        QTest::newRow("images ignore list") << FilePickKind::image << QStringList{"pdf"}
                                            << "Images (*.jpg *.JPG *.jpeg *.JPEG *.png *.PNG *.gif *.GIF *.webp "
                                               "*.WEBP *.bmp *.BMP *.tif *.TIF *.tiff *.TIFF)";
        QTest::newRow("nothing listed") << FilePickKind::custom << QStringList{} << "All files (*)";
    }
    void nameFilter()
    {
        QFETCH(FilePickKind, kind);
        QFETCH(QStringList, extensions);
        QFETCH(QString, filter);
        QCOMPARE(nativeFileDialogNameFilter(kind, extensions), filter);
    }

    void acceptedChoiceBecomesLoadedPickedFile()
    {
        QTemporaryDir dir;
        // The upper-case ending needs the *.PDF half of the filter, and the name has to come back
        // with its case unchanged.
        const QString path = dir.filePath(QStringLiteral("Report.PDF"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.7 body");
        file.close();

        // From here on pickSingleFile() asks this dialog, until setOpenFileDialog({}) below clears
        // the hook again for later tests.
        installNativeFileDialog();
        QString shownFilter;
        answerDialog([&](QFileDialog *dialog) {
            shownFilter = dialog->nameFilters().join(QLatin1Char(';'));
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            dialog->setDirectory(dir.path());
            dialog->selectFile(path);
            // QFileDialog::accept() is protected; being a slot, it can still be called by name
            // through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const auto outcome = runTask(pickSingleFile(FilePickKind::custom, {"pdf"}), 10000);
        setOpenFileDialog({});
        QVERIFY2(outcome.finished && !outcome.error, outcome.errorText().c_str());
        // Two layers of optional: the outer one says that the task gave a value, the inner one
        // that a file was chosen. Hence the double dereference.
        QVERIFY(outcome.value->has_value());
        const PickedFile picked = **outcome.value;
        QCOMPARE(picked.name, QStringLiteral("Report.PDF"));
        QCOMPARE(picked.path, std::optional<QString>(path));
        // "%PDF-1.7" is 8 bytes and " body" another 5.
        QCOMPARE(picked.size, qint64(13));
        QCOMPARE(picked.bytes, std::optional<QByteArray>("%PDF-1.7 body"));
        QCOMPARE(shownFilter, QStringLiteral("Files (*.pdf *.PDF)"));
    }

    void cancelAndVanishingDialogGiveNothing_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("cancelled") << false;
        QTest::newRow("destroyed with its window") << true;
    }
    void cancelAndVanishingDialogGiveNothing()
    {
        QFETCH(bool, destroy);
        // The dialog is either rejected or deleted outright. The task has to finish in both cases,
        // as a wait for a deleted dialog's answer would run into the timeout.
        answerDialog([destroy](QFileDialog *dialog) {
            if (destroy)
                delete dialog;
            else
                dialog->reject();
        });
        const auto outcome = runTask(openNativeFileDialog(FilePickKind::custom, {"pdf"}), 10000);
        QVERIFY(outcome.finished);
        // The task does have a value, and that value is an empty choice, so giving up is told
        // apart from a failure.
        QCOMPARE(*outcome.value, std::nullopt);
    }
};

QTEST_MAIN(TestNativeFilePicker)
#include "tst_native_file_picker.moc"
