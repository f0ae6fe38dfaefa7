// Each available conversion page against the real service, started the way
// the app starts it: a real file is dropped on the panel, the result is saved
// through the download button, and the saved file is opened and checked.
// The office pages convert documents the service itself made from a PDF.

#include "app/paperlane_app.h"
#include "components/conversion_hero_section.h"
#include "components/dotted_border_container.h"
#include "components/select_file_button.h"
#include "core/local_service.h"
#include "pages/convertion_pages/conversion_page.h"
#include "services/ui/conversion_download.h"
#include "support/drop_file.h"
#include "support/encoded_image.h"
#include "support/live_conversion_service.h"
#include "support/pdf_inspect.h"
#include "support/scripted_conversion_service.h"
#include "support/zip_entries.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Plain text with accents and CJK, as a user's notes may hold it.
const QStringList noteWords{QStringLiteral("Grüße"),      QStringLiteral("aus"),          QStringLiteral("Köln"),
                            QStringLiteral("café"),       QStringLiteral("naïve"),        QStringLiteral("señor"),
                            QStringLiteral("Ærøskøbing"), QStringLiteral("日本語の文章"), QStringLiteral("中文笔记"),
                            QStringLiteral("한국어")};

// Strips every whitespace character, line breaks included, so that a word can be found even when
// the text layer cuts it into pieces.
QString withoutSpaces(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// Page order matters here: the list both paints the test PDF and gives the colour expected in each
// returned image. The closest two, green and blue, differ by 10 + 110 + 160 = 280 over the three
// channels.
const QList<QColor> pageColours{QColor(220, 30, 30), QColor(30, 170, 60), QColor(40, 60, 220)};

// One A5 page per colour, each with a line of text.
QByteArray pdfOf(const QList<QColor> &colours, const QString &text)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one painter unit is one point, so the A5 page is about 420 by 595 units
    // and the offsets and font size below are in points.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (qsizetype i = 0; i < colours.size(); ++i) {
        // The writer starts with a page already open, so a new one is begun only between colours;
        // three colours give three pages and no blank one.
        if (i > 0)
            writer.newPage();
        // An invalid colour leaves the page white with text only. A valid one fills the top half,
        // and the text at 70% of the height stays on white.
        if (colours[i].isValid())
            painter.fillRect(QRect(0, 0, writer.width(), writer.height() / 2), colours[i]);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(22);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(40, writer.height() * 0.7), text);
    }
    // Ending the painter completes the PDF in the buffer; without it the returned bytes would lack
    // the end of the document.
    painter.end();
    return out;
}

// Lines of text as a 300 dpi scan would show them.
QImage scan()
{
    QImage image(1600, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    // 300 dots per inch divided by 0.0254 metres is 11811 dots per metre, so 1600 by 500 pixels
    // stand for about 5.3 by 1.7 inches.
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(56);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(100, 180), QStringLiteral("Quarterly invoice"));
    painter.drawText(QPointF(100, 320), QStringLiteral("Total amount 1250"));
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    return encodeImage(image, format, 90);
}

} // namespace

// Runs one data row per conversion page against a single service kept up for the whole run. Rows
// are not independent: the PDF rows leave their office documents in m_made, and later rows take
// them as input.
class TestConversionPagesLive : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir and so destroyed before it, since the service is started on a path
    // inside that directory.
    LiveConversionService m_live;
    // Keyed by "docx", "xlsx" and "pptx". A row that needs one of them works only if the PDF row
    // producing it ran and passed earlier in the same run.
    QHash<QString, QByteArray> m_made; // documents the service wrote, by kind

    // Turns the kind named in a data row into the bytes to drop, either drawn on the spot or taken
    // from m_made.
    QByteArray input(const QString &kind)
    {
        if (kind == QLatin1String("pdf"))
            return pdfOf({QColor()}, QStringLiteral("Paperlane quarterly report"));
        if (kind == QLatin1String("pages"))
            return pdfOf(pageColours, QStringLiteral("A page of colour"));
        // Words 0 to 2 make the first line, 3 to 6 the second, and 7 to 9 follow a blank line. All
        // ten must be present, as the "pdf-words" check looks for each.
        if (kind == QLatin1String("txt"))
            return (noteWords.mid(0, 3).join(u' ') + u'\n' + noteWords.mid(3, 4).join(u' ') + QStringLiteral("\n\n")
                    + noteWords.mid(7).join(u' ') + u'\n')
                .toUtf8();
        if (kind == QLatin1String("png") || kind == QLatin1String("jpg"))
            return encoded(scan(), kind == QLatin1String("png") ? "PNG" : "JPG");
        // A kind that was never stored gives an empty array, which the test reports as a document
        // that was not made.
        return m_made.value(kind);
    }

private slots:
    // Qt Test runs this once before the rows and skips them all if it fails, so a service that
    // cannot start gives one clear failure.
    void initTestCase()
    {
        PaperlaneApp::applyTheme(*qApp);
        QString failure;
        QVERIFY2(m_live.start(m_dir.filePath(QStringLiteral("service")), &failure), qPrintable(failure));
    }

    void cleanupTestCase()
    {
        // The chooser is global and still holds the last row's target, so it is cleared before the
        // service stops.
        setSaveLocationChooser({});
        m_live.stop();
    }

    // Each row's tag is also the route of the page under test and the prefix of the saved file's
    // name, so a tag must be a real route and stay unique.
    void convertsAndSaves_data()
    {
        QTest::addColumn<QString>("input");  // what is dropped (see input())
        QTest::addColumn<QString>("name");   // its file name
        // Either a plain kind, or "text:" followed by a word the saved text must contain.
        QTest::addColumn<QString>("expect"); // how the saved file is checked
        // The office documents made first feed the office pages after them.
        QTest::newRow("pdf-to-word") << "pdf"
                                     << "report.pdf"
                                     << "docx";
        QTest::newRow("pdf-to-excel") << "pdf"
                                      << "report.pdf"
                                      << "xlsx";
        QTest::newRow("pdf-to-ppt") << "pdf"
                                    << "report.pdf"
                                    << "pptx";
        QTest::newRow("pdf-to-text") << "pdf"
                                     << "report.pdf"
                                     << "text:quarterly";
        // Three differently coloured pages let the check notice lost or swapped pages, which a
        // one-page report could not show.
        QTest::newRow("pdf-to-jpg") << "pages"
                                    << "colours.pdf"
                                    << "pages";
        QTest::newRow("pdf-to-png") << "pages"
                                    << "colours.pdf"
                                    << "pages";
        QTest::newRow("pdf-to-image") << "pages"
                                      << "colours.pdf"
                                      << "pages";
        QTest::newRow("word-to-pdf") << "docx"
                                     << "report.docx"
                                     << "pdf";
        QTest::newRow("word-to-jpg") << "docx"
                                     << "report.docx"
                                     << "images";
        QTest::newRow("word-to-png") << "docx"
                                     << "report.docx"
                                     << "images";
        // The bundled service lists plain text for the document conversion.
        QTest::newRow("text-to-pdf") << "txt"
                                     << "notes.txt"
                                     << "pdf-words";
        QTest::newRow("excel-to-pdf") << "xlsx"
                                      << "report.xlsx"
                                      << "pdf";
        QTest::newRow("ppt-to-pdf") << "pptx"
                                    << "report.pptx"
                                    << "pdf";
        QTest::newRow("image-to-pdf") << "png"
                                      << "scan.png"
                                      << "pdf";
        QTest::newRow("jpg-to-pdf") << "jpg"
                                    << "scan.jpg"
                                    << "pdf";
        QTest::newRow("png-to-pdf") << "png"
                                    << "scan.png"
                                    << "pdf";
        QTest::newRow("img-to-word") << "png"
                                     << "scan.png"
                                     << "docx";
        QTest::newRow("img-to-ppt") << "jpg"
                                    << "scan.jpg"
                                    << "pptx";
        QTest::newRow("img-to-excel") << "png"
                                      << "scan.png"
                                      << "xlsx";
        // The word exists only as pixels in the scan, so finding it shows that the text was read
        // from the image.
        QTest::newRow("img-to-text") << "png"
                                     << "scan.png"
                                     << "text:invoice";
    }

    void convertsAndSaves()
    {
        QFETCH(QString, input);
        QFETCH(QString, name);
        QFETCH(QString, expect);
        // The fetched variable hides the method of the same name, hence the explicit this.
        const QByteArray bytes = this->input(input);
        QVERIFY2(!bytes.isEmpty(), "the document this page converts was not made");

        ConversionPage page(*conversionPageRowForRoute(QString::fromLatin1(QTest::currentDataTag())));
        page.resize(1280, 900);
        page.show();
        ConversionHeroSection *hero = page.hero();
        QVERIFY(dropFile(hero->panel(), m_dir.filePath(name), bytes));
        // The conversion must already be running when the drop returns; otherwise the wait below
        // could pass at once, before any work had begun.
        QVERIFY(hero->isConverting());
        // Keeps the event loop running for up to two minutes, in place of the default five
        // seconds, because the service does real work.
        QTRY_VERIFY_WITH_TIMEOUT(!hero->isConverting(), 120000);
        QVERIFY2(hero->result().has_value(), qPrintable(hero->errorMessage().value_or(QString())));

        // Saved through the page's own download button.
        const QString target =
            m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u'-' + hero->result()->fileName);
        // Answers the save prompt with the prepared path and ignores the suggested name. The path
        // is captured by copy because the chooser outlives this row, until the next row or the
        // cleanup replaces it.
        setSaveLocationChooser([target](QString) -> QCoro::Task<std::optional<QString>> { co_return target; });
        hero->button()->onButtonTap();
        // The file may appear only after the event loop has run. Its name begins with the row's
        // tag, so a file saved by an earlier row cannot satisfy the wait.
        QTRY_VERIFY(QFileInfo::exists(target));
        QFile savedFile(target);
        QVERIFY(savedFile.open(QIODevice::ReadOnly));
        const QByteArray saved = savedFile.readAll();
        // Once the file equals the result held by the page, the checks below on the saved bytes
        // hold for both.
        QCOMPARE(saved, hero->result()->bytes);

        if (expect == QLatin1String("pdf")) {
            QVERIFY(PdfInspect::pageCount(saved) >= 1);
        } else if (expect == QLatin1String("pdf-words")) {
            // Every word in the text layer (glyph runs may be split by spaces).
            const QString text = withoutSpaces(PdfInspect::text(saved));
            for (const QString &word : noteWords)
                QVERIFY2(text.contains(word), qPrintable(word + QStringLiteral(" missing from: ") + text));
        } else if (expect == QLatin1String("docx") || expect == QLatin1String("xlsx")
                   || expect == QLatin1String("pptx")) {
            // The main part a package of each kind must contain; looking for it tells a real
            // office file from any other ZIP.
            static const QHash<QString, QString> mainPart{
                {QStringLiteral("docx"), QStringLiteral("word/document.xml")},
                {QStringLiteral("xlsx"), QStringLiteral("xl/workbook.xml")},
                {QStringLiteral("pptx"), QStringLiteral("ppt/presentation.xml")}};
            bool found = false;
            // Accumulates with |= so that later entries cannot undo a match. An entry with the
            // right name but no content does not count.
            for (const ZipEntry &entry : zipEntries(saved))
                found |= entry.name == mainPart.value(expect) && !entry.bytes.isEmpty();
            QVERIFY2(found, qPrintable(expect));
            QVERIFY(hero->result()->fileName.endsWith(u'.' + expect));
            // Only results made from the PDF are kept, so the image rows that also yield office
            // files do not replace the input of other rows.
            if (input == QLatin1String("pdf"))
                m_made.insert(expect, saved);
        } else if (expect.startsWith(QLatin1String("text:"))) {
            const QString text = QString::fromUtf8(saved);
            // Skips the five characters of "text:", so "text:invoice" searches for "invoice", in
            // either case.
            QVERIFY2(text.contains(expect.mid(5), Qt::CaseInsensitive), qPrintable(text));
            QCOMPARE(hero->result()->fileName, QStringLiteral("converted.txt"));
        } else if (expect == QLatin1String("pages")) {
            // Pages in order: each image shows its page's colour at the top.
            QVERIFY(hero->result()->fileName.endsWith(QLatin1String("-pages.zip")));
            const auto entries = zipEntries(saved);
            // A mismatch leaves the test here, which keeps the index into pageColours below in
            // range.
            QCOMPARE(entries.size(), pageColours.size());
            for (qsizetype i = 0; i < entries.size(); ++i) {
                // Entry 0 must carry a 1 in its name, entry 1 a 2, and so on, tying the archive
                // order to the page numbers.
                QVERIFY2(entries[i].name.contains(QString::number(i + 1)), qPrintable(entries[i].name));
                const QImage image = QImage::fromData(entries[i].bytes);
                QVERIFY(!image.isNull());
                // The point halfway across and a fifth of the way down lies well inside the
                // coloured top half, away from the text.
                const QColor top = image.pixelColor(image.width() / 2, image.height() / 5);
                const QColor want = pageColours[i];
                // Sums the three channel differences. The limit of 60 leaves room for JPEG loss,
                // yet is far below the 280 between the closest two page colours.
                QVERIFY2(qAbs(top.red() - want.red()) + qAbs(top.green() - want.green())
                                 + qAbs(top.blue() - want.blue())
                             < 60,
                         qPrintable(top.name()));
            }
        } else if (expect == QLatin1String("images")) {
            // A one-page document gives one image; more pages, a ZIP of images.
            QList<QByteArray> images;
            if (hero->result()->fileName.endsWith(QLatin1String(".zip"))) {
                for (const ZipEntry &entry : zipEntries(saved))
                    images.append(entry.bytes);
            } else {
                images.append(saved);
            }
            // Without this an empty archive would pass, as the loop below would check nothing.
            QVERIFY(!images.isEmpty());
            for (const QByteArray &image : images)
                QVERIFY(!QImage::fromData(image).isNull());
        } else {
            // A mistyped expectation fails the row instead of passing unchecked.
            QFAIL(qPrintable(expect));
        }
    }
};

QTEST_MAIN(TestConversionPagesLive)
#include "tst_conversion_pages_live.moc"
