// What the user chooses on a conversion page, against the real service:
// several pictures combined in the listed order, the page layout options, and
// the three ways of turning a PDF into pictures. Results are read back with
// independent tools (poppler, libzip, the image decoders).

#include "app/paperlane_app.h"
#include "components/conversion_file_list.h"
#include "components/conversion_hero_section.h"
#include "components/conversion_options_bar.h"
#include "components/cross_fade_switcher.h"
#include "components/dotted_border_container.h"
#include "components/pdf_image_choice_bar.h"
#include "components/select_file_button.h"
#include "core/local_service.h"
#include "models/conversion/conversion_exception.h"
#include "pages/convertion_pages/conversion_page.h"
#include "services/conversion/conversion_service.h"
#include "services/conversion/file_picking.h"
#include "services/pdf_render/pdf_writer.h"
#include "services/ui/conversion_download.h"
#include "support/encoded_image.h"
#include "support/live_conversion_service.h"
#include "support/pdf_inspect.h"
#include "support/scripted_conversion_service.h"
#include "support/task_outcome.h"
#include "support/zip_entries.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// A single flat colour lets one sampled pixel identify the picture later. RGB32 carries no
// transparency, so nothing can shine through on a page.
QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Compares channel by channel and leaves alpha out. The tolerance absorbs rendering and JPEG
// losses: (220, 30, 30) and (200, 40, 35) differ by 20, 10 and 5 and count as near.
bool near(QColor a, QColor b, int tolerance = 40)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Two pages as a scanner app makes them: a JPEG photo on the first, a
// lossless picture on the second.
QByteArray pdfWithPictures(const QByteArray &jpeg, const QImage &lossless)
{
    PdfWriter writer;
    writer.addPage(QSizeF(300, 300));
    // The encoded bytes are handed over as they are, so the same JPEG can be expected back at the
    // end. The second picture is given as pixels.
    writer.drawImage(PdfImage::fromEncoded(jpeg), QRectF(20, 20, 200, 100));
    writer.addPage(QSizeF(300, 300));
    writer.drawImage(PdfImage::fromImage(lossless), QRectF(20, 20, 120, 90));
    return writer.finish();
}

} // namespace

// One service is started for the whole class and used by its tests. Most of them build a
// conversion page of their own, hand it files, let convertAndSave() wait and save, and then
// examine the saved bytes instead of trusting what the page reports.
class TestConversionChoicesLive : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Works in a folder below m_dir. Being declared later it is destroyed earlier, while that
    // folder still exists.
    LiveConversionService m_live;

    // Puts the bytes into the temporary folder and returns the full path. Using a name again
    // refers to the same file, so rows that share one must not need the earlier contents.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        writeFileBytes(path, bytes);
        return path;
    }

    // Converts, saves through the download button and returns the saved bytes.
    QByteArray convertAndSave(ConversionHeroSection *hero, const QString &saveAs)
    {
        // The QTRY macros contain a plain return, which would not compile in a function that
        // returns bytes, hence the void lambda. On failure it leaves the lambda alone, and the
        // code below still runs.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!hero->isConverting(), 60000); }();
        if (!hero->result())
            qWarning() << "no result:" << hero->errorMessage().value_or(QString());
        // Empty bytes go back when there was no result, so the caller's own checks on the file
        // fail as well.
        if (!hero->result())
            return {};
        const QString target = m_dir.filePath(saveAs);
        // Answers the save dialog with a fixed path. The captured path lives in the lambda object
        // and not in the coroutine, so the chooser must stay installed until saving has finished.
        setSaveLocationChooser([target](QString) -> QCoro::Task<std::optional<QString>> { co_return target; });
        // Once a result is there, the same button that picks and converts saves it.
        hero->button()->onButtonTap();
        // savedPath() is the sign that the download has ended. Reading the file before that could
        // find it missing or half written.
        [&] { QTRY_COMPARE(hero->savedPath(), std::optional<QString>(target)); }();
        QFile file(target);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

private slots:
    void initTestCase()
    {
        PaperlaneApp::applyTheme(*qApp);
        QString why;
        // The results cannot be judged without the external PDF tools, so on a machine lacking
        // them the whole class is skipped and not failed.
        if (!PdfInspect::available(&why))
            QSKIP(qPrintable(why));
        QString failure;
        QVERIFY2(m_live.start(m_dir.filePath(QStringLiteral("service")), &failure), qPrintable(failure));
    }

    // Runs after each test and each data row, also after a failed one. The installed choosers hold
    // paths and files of that test and would otherwise answer the dialogs of the next.
    void cleanup()
    {
        setSaveLocationChooser({});
        setOpenSeveralFilesDialog({});
        setOpenFileDialog({});
    }

    // Ends the service while the temporary folder it was given is still there.
    void cleanupTestCase() { m_live.stop(); }

    // Three pictures picked at once are listed, reordered and one removed by
    // the list's own buttons, then combined into one PDF in the listed order.
    void severalPicturesMakeOnePdfInTheListedOrder()
    {
        // The colour stands for the file: after conversion, the colour of a page shows which
        // picture it was made from.
        const QList<QColor> colours{QColor(220, 30, 30), QColor(30, 170, 60), QColor(40, 60, 220)};
        QList<PickedFile> picked;
        for (int i = 0; i < colours.size(); ++i) {
            const QString name = QStringLiteral("photo-%1.png").arg(i + 1);
            const QString path = write(name, encodeImage(filled(QSize(160, 120), colours[i]), "PNG"));
            // No bytes are given, just the path, so the contents have to be read from disk when
            // they are needed.
            picked.append(PickedFile{name, QFileInfo(path).size(), path, std::nullopt});
        }
        // Every opening of the dialog yields the same three files. "Add files" can therefore bring
        // the list to six, with each name in it twice.
        setOpenSeveralFilesDialog(
            [picked](FilePickKind, QStringList) -> QCoro::Task<std::optional<QList<PickedFile>>> { co_return picked; });

        ConversionPage pngPage(*conversionPageRowForRoute(QStringLiteral("png-to-pdf")));
        ConversionHeroSection *hero = pngPage.hero();
        pngPage.resize(1280, 900);
        pngPage.show();
        hero->button()->onButtonTap();
        QTRY_COMPARE(hero->listedFiles().size(), 3);
        QVERIFY(!hero->isConverting()); // several files wait for the user's go
        QCOMPARE(hero->button()->labelText(), QStringLiteral("Convert 3 Files"));
        // The list is whatever face the switcher shows at the moment. It is fetched again after
        // changes, so that no pointer to an earlier list is used.
        auto *list = qobject_cast<ConversionFileList *>(hero->faces()->current());
        QVERIFY(list);
        QCOMPARE(list->names(), (QStringList{"photo-1.png", "photo-2.png", "photo-3.png"}));

        // "Add files" picks more after those listed; "Clear" starts the list anew.
        list->findChild<QToolButton *>(QStringLiteral("fileListAdd"))->click();
        // Three listed and three added make six: files already in the list are not dropped as
        // duplicates.
        QTRY_COMPARE(hero->listedFiles().size(), 6);
        qobject_cast<ConversionFileList *>(hero->faces()->current())
            ->findChild<QToolButton *>(QStringLiteral("fileListClear"))
            ->click();
        QVERIFY(hero->listedFiles().isEmpty());
        // With an empty list the button goes back to the page's own select label, and the next tap
        // opens the dialog again.
        QCOMPARE(hero->button()->labelText(), pngPage.row().selectLabel);
        hero->button()->onButtonTap();
        QTRY_COMPARE(hero->listedFiles().size(), 3);
        list = qobject_cast<ConversionFileList *>(hero->faces()->current());

        // Blue to the top, then green left out: blue, red.
        list->findChild<QWidget *>(QStringLiteral("fileListRow2"))->findChild<QToolButton *>("fileUp")->click();
        // Row names count from zero. The order goes from 1, 2, 3 to 1, 3, 2 with this first move
        // and to 3, 1, 2 with the second; removing row 2 then leaves 3, 1.
        list = qobject_cast<ConversionFileList *>(hero->faces()->current());
        list->findChild<QWidget *>(QStringLiteral("fileListRow1"))->findChild<QToolButton *>("fileUp")->click();
        list = qobject_cast<ConversionFileList *>(hero->faces()->current());
        QCOMPARE(list->names(), (QStringList{"photo-3.png", "photo-1.png", "photo-2.png"}));
        list->findChild<QWidget *>(QStringLiteral("fileListRow2"))->findChild<QToolButton *>("fileRemove")->click();
        QCOMPARE(qobject_cast<ConversionFileList *>(hero->faces()->current())->names(),
                 (QStringList{"photo-3.png", "photo-1.png"}));
        QCOMPARE(hero->button()->labelText(), QStringLiteral("Convert 2 Files"));

        // The button that opened the dialog before now starts the conversion, as files are waiting
        // in the list.
        hero->button()->onButtonTap();
        QVERIFY(hero->isConverting());
        const QByteArray pdf = convertAndSave(hero, QStringLiteral("combined.pdf"));
        QCOMPARE(PdfInspect::pageCount(pdf), 2);
        // At 36 dpi a pixel covers two points, so (10, 10) lies 20 points in from the corner. A
        // 160x120 px picture at 96 ppi is 120x90 points, so that spot is well inside it.
        QVERIFY(near(PdfInspect::renderPage(pdf, 1, 36).pixelColor(10, 10), colours[2]));
        QVERIFY(near(PdfInspect::renderPage(pdf, 2, 36).pixelColor(10, 10), colours[0]));
        // A finished conversion empties the list, so the next pick starts from nothing.
        QVERIFY(hero->listedFiles().isEmpty());
    }

    // The options chosen on the page reach the service and shape the pages.
    void pageOptionsShapeThePages_data()
    {
        // The first three columns are positions in the page's option lists, so reordering the
        // entries there changes what these rows mean.
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("margin");
        QTest::addColumn<QSizeF>("page");  // points
        QTest::addColumn<double>("inset"); // white band around the picture, points, at least
        // A 400x200 px picture is 300x150 pt at 96 ppi.
        QTest::newRow("default") << 0 << 0 << 0 << QSizeF(300, 150) << 0.0;
        // The picture is wider than it is high, so the automatic orientation turns the A4 page on
        // its side: 842 points wide and 595 high.
        QTest::newRow("A4 automatic, large margin") << 1 << 0 << 2 << QSizeF(842, 595) << 54.0;
        QTest::newRow("Letter portrait, small margin") << 2 << 1 << 1 << QSizeF(612, 792) << 18.0;
    }

    void pageOptionsShapeThePages()
    {
        QFETCH(int, size);
        QFETCH(int, orientation);
        QFETCH(int, margin);
        QFETCH(QSizeF, page);
        QFETCH(double, inset);
        ConversionPage conversion(*conversionPageRowForRoute(QStringLiteral("png-to-pdf")));
        conversion.resize(1280, 900);
        conversion.show();
        ConversionHeroSection *hero = conversion.hero();
        ConversionOptionsBar *options = hero->options();
        QVERIFY(options);
        // As a user picks them from the lists.
        for (auto [box, index] :
             {std::pair{options->sizeBox(), size}, std::pair{options->orientationBox(), orientation},
              std::pair{options->marginBox(), margin}}) {
            // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
            // user. It is emitted by hand so the bar reacts as it would to a real pick.
            box->setCurrentIndex(index);
            emit box->activated(index);
        }
        // The hero's layout, which goes into the request, must match what the bar displays.
        QCOMPARE(hero->pageLayout(), options->shownLayout());

        const QColor red(220, 30, 30);
        const QString path = write(QStringLiteral("wide.png"), encodeImage(filled(QSize(400, 200), red), "PNG"));
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        hero->onFileSelected(PickedFile{QStringLiteral("wide.png"), file.size(), path, file.readAll()});
        // The row's name is part of the file name, so one row cannot read the file saved by
        // another.
        const QByteArray pdf = convertAndSave(hero, QStringLiteral("layout-%1.pdf").arg(QTest::currentDataTag()));
        const QList<QSizeF> sizes = PdfInspect::pageSizes(pdf);
        QCOMPARE(sizes.size(), 1);
        // A point of slack is needed, since A4 is not a whole number of points: about 841.9 by
        // 595.3.
        QVERIFY2(qAbs(sizes[0].width() - page.width()) < 1 && qAbs(sizes[0].height() - page.height()) < 1,
                 qPrintable(QStringLiteral("%1x%2").arg(sizes[0].width()).arg(sizes[0].height())));

        // At 72 dpi a pixel is a point: the margin is white, the picture red.
        const QImage rendered = PdfInspect::renderPage(pdf, 1, 72);
        const QPoint centre(rendered.width() / 2, rendered.height() / 2);
        QVERIFY(near(rendered.pixelColor(centre), red));
        if (inset > 0) {
            // Three points are left on either side of the edge for blurred pixels. With an inset
            // of 54, the pixel at 51 must be white and the one at 57 red.
            const int in = int(inset) - 3;
            QVERIFY(near(rendered.pixelColor(in, centre.y()), Qt::white));
            QVERIFY(near(rendered.pixelColor(centre.x(), in), Qt::white));
            // The picture keeps its shape, so it may meet the margin on one axis alone. On
            // sideways A4 the room is 734x487, and a 2:1 picture fills 734x367: it touches at the
            // left, while above it the white goes on to about 114.
            QVERIFY(near(rendered.pixelColor(int(inset) + 3, centre.y()), red)
                    || near(rendered.pixelColor(centre.x(), int(inset) + 3), red));
        } else {
            // Without a margin the page is as large as the picture, so the colour must reach right
            // into the corner.
            QVERIFY(near(rendered.pixelColor(1, 1), red));
        }
    }

    // A text page laid as chosen: the words start at the margin, long lines
    // wrap inside it, and a long text runs over several pages.
    void textPageOptionsShapeThePages()
    {
        ConversionPage conversion(*conversionPageRowForRoute(QStringLiteral("text-to-pdf")));
        conversion.resize(1280, 900);
        conversion.show();
        ConversionHeroSection *hero = conversion.hero();
        ConversionOptionsBar *options = hero->options();
        QVERIFY(options);
        // For text the first entries name a standard size and margin, as a text has no
        // measurements of its own to take them from.
        QCOMPARE(options->sizeBox()->itemText(0), QStringLiteral("Standard size"));
        QCOMPARE(options->marginBox()->itemText(0), QStringLiteral("Standard margin"));
        // Set on the hero this time and not through the lists, which checks the other direction:
        // the bar has to follow.
        hero->setPageLayout({PageSizeChoice::letter, PageOrientationChoice::landscape, PageMarginChoice::large});
        QCOMPARE(options->shownLayout(), hero->pageLayout());

        QByteArray text = "Notes from the meeting\n\n";
        for (int i = 0; i < 120; ++i)
            text += "Line " + QByteArray::number(i)
                    + " of a long text that keeps going well past the width of one "
                      "landscape page so that it has to wrap onto the next line.\n";
        const QString path = write(QStringLiteral("notes.txt"), text);
        hero->onFileSelected(PickedFile{QStringLiteral("notes.txt"), text.size(), path, text});
        const QByteArray pdf = convertAndSave(hero, QStringLiteral("notes.pdf"));
        const QList<QSizeF> sizes = PdfInspect::pageSizes(pdf);
        // The count is printed on failure. One page would mean that the long text was not carried
        // over.
        QVERIFY2(sizes.size() > 1, qPrintable(QString::number(sizes.size())));
        for (const QSizeF &size : sizes)
            QVERIFY(qAbs(size.width() - 792) < 1 && qAbs(size.height() - 612) < 1);
        const QList<PdfInspect::Word> words = PdfInspect::words(pdf);
        QVERIFY(words.size() > 100);
        for (const PdfInspect::Word &word : words) {
            // The large margin is 72 points here, so words must lie between 71 and 721 across the
            // 792 points of a sideways Letter page. Downwards the range is 70 to 542 of 612.
            QVERIFY2(word.box.left() >= 72 - 1 && word.box.right() <= 792 - 72 + 1,
                     qPrintable(word.text + QStringLiteral(" at %1").arg(word.box.left())));
            QVERIFY(word.box.top() >= 72 - 2 && word.box.bottom() <= 612 - 72 + 2);
        }
        QCOMPARE(words.first().text, QStringLiteral("Notes"));
        QVERIFY(PdfInspect::text(pdf).contains(QStringLiteral("Line 119 of a long text")));
    }

    // A value the service does not know is refused with its name, for
    // pictures and text alike; nothing is guessed.
    void unknownOptionsAreRefused_data()
    {
        QTest::addColumn<ConversionToolType>("tool");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("pictures") << ConversionToolType::imageToPdf << "red.png"
                                  << encodeImage(filled(QSize(8, 8), Qt::red), "PNG");
        // Plain text is sent under the docxToPdf tool, so this row covers the service's handling
        // of text under that type.
        QTest::newRow("text") << ConversionToolType::docxToPdf << "notes.txt" << QByteArray("Some notes\n");
    }

    void unknownOptionsAreRefused()
    {
        QFETCH(ConversionToolType, tool);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        // Goes to the service directly, because the page's lists work by position and have no way
        // to enter a free word like this one.
        ConversionQuery options{{QStringLiteral("margin"), QStringLiteral("huge")}};
        const auto outcome = runTask(
            conversionService().requestFile(tool, {PickedFile{name, bytes.size(), std::nullopt, bytes}}, options),
            30000);
        // Empty when the task succeeded or failed with some other kind of error, and in both cases
        // the test must stop here.
        const std::optional<ConversionException> refusal = outcome.errorAs<ConversionException>();
        QVERIFY2(refusal, outcome.errorText().c_str());
        QCOMPARE(refusal->statusCode(), 422);
        // The message repeats the option and the value as sent, which shows that the service did
        // not quietly fall back to a default.
        QCOMPARE(refusal->message(), QStringLiteral("Unknown margin \"huge\"."));
    }

    // Each way of saving a PDF's pictures gives an archive named after the
    // PDF, holding what the choice promises.
    void pdfToImageChoices_data()
    {
        // The enumerator's number also serves as the position in the choice box below, so the two
        // orders have to stay the same.
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("pages as PNG") << int(PdfImageOutput::pagesPng) << "scans-pages.zip"
                                      << QStringList{"page-1.png", "page-2.png"};
        QTest::newRow("pages as JPG") << int(PdfImageOutput::pagesJpg) << "scans-pages.zip"
                                      << QStringList{"page-1.jpg", "page-2.jpg"};
        // The two endings differ because each picture keeps its own kind: the photo stays a JPEG
        // and the lossless one comes out as PNG.
        QTest::newRow("pictures as they are")
            << int(PdfImageOutput::pictures) << "scans-images.zip" << QStringList{"image-1.jpg", "image-2.png"};
    }

    void pdfToImageChoices()
    {
        QFETCH(int, choice);
        QFETCH(QString, archive);
        QFETCH(QStringList, entries);
        const QByteArray photo = encodeImage(filled(QSize(64, 32), QColor(250, 200, 0)), "JPG", 85);
        QImage chart = filled(QSize(48, 36), QColor(0, 90, 200));
        // A lone pixel of another colour would be smeared by lossy compression. Finding it
        // unchanged at the end shows that the picture was kept exactly.
        chart.setPixelColor(5, 5, QColor(255, 0, 255));
        const QByteArray pdf = pdfWithPictures(photo, chart);

        ConversionPage page(*conversionPageRowForRoute(QStringLiteral("pdf-to-image")));
        page.resize(1280, 900);
        page.show();
        ConversionHeroSection *hero = page.hero();
        QComboBox *box = hero->imageChoice()->box();
        QCOMPARE(box->count(), 3);
        // As with the page options, setting the index is not enough; the activated signal has to
        // follow for the hero to take the choice over.
        box->setCurrentIndex(choice);
        emit box->activated(choice);
        QCOMPARE(int(hero->imageOutput()), choice);

        const QString path = write(QStringLiteral("scans.pdf"), pdf);
        hero->onFileSelected(PickedFile{QStringLiteral("scans.pdf"), pdf.size(), path, pdf});
        const QByteArray saved = convertAndSave(hero, archive);
        // The suggested name must match as well. The saved file alone proves nothing about it,
        // since the test picked that path itself.
        QCOMPARE(hero->result()->fileName, archive);
        const QList<ZipEntry> zip = zipEntries(saved);
        QStringList names;
        for (const ZipEntry &entry : zip)
            names << entry.name;
        // Compares names and order together, so a missing, extra or misplaced entry fails here
        // before the entries are used by position.
        QCOMPARE(names, entries);

        if (choice == int(PdfImageOutput::pictures)) {
            // The photo is the very JPEG that went in; the chart decodes to its pixels.
            QCOMPARE(zip[0].bytes, photo);
            // Naming the format makes decoding fail if the entry is a PNG by name alone. The exact
            // colour checks below allow no tolerance, unlike near().
            const QImage decoded = QImage::fromData(zip[1].bytes, "PNG");
            QCOMPARE(decoded.size(), chart.size());
            QCOMPARE(decoded.pixelColor(5, 5), QColor(255, 0, 255));
            QCOMPARE(decoded.pixelColor(20, 20), QColor(0, 90, 200));
        } else {
            // For whole pages it is enough that the entries decode in the format their choice
            // stands for; the contents of the pages are not compared.
            const char *format = choice == int(PdfImageOutput::pagesJpg) ? "JPG" : "PNG";
            for (const ZipEntry &entry : zip)
                QVERIFY2(!QImage::fromData(entry.bytes, format).isNull(), qPrintable(entry.name));
        }
    }
};

QTEST_MAIN(TestConversionChoicesLive)
#include "tst_conversion_choices_live.moc"
