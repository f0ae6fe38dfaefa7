// Saving from the editor: a generated text-heavy document (fonts, vector
// drawings and a photo on every page) saved without an edit and with every
// page turned, against the qpdf command line doing the turn and against the
// picture path ("Flatten pages"). Reports wall time, output size, the words
// that come back in order, and the longest the UI thread went without running
// its event loop while saving.
//
//   bench_editor_save [pages | file.pdf]        (default 120 generated pages)

#include "bench_support.h"
#include "models/pdf_editor/pdf_editor_document.h"
#include "services/pdf_editor/pdf_editor_document_pool.h"
#include "services/pdf_editor/pdf_editor_export.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

QTextStream out(stdout);

// The generator has a fixed seed, so every run embeds the same picture. Each pixel adds one grain
// value, -10 to 9, to all three channels, which makes the noise one of brightness and not of
// colour. With these constants the channels stay between 10 and 238, so the clamps only matter if
// the constants change.
QImage photo(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double u = double(x) / size.width();
            const double v = double(y) / size.height();
            const int grain = int(random.bounded(20)) - 10;
            line[x] = qRgb(std::clamp(int(80 + 150 * u) + grain, 0, 255),
                           std::clamp(int(120 + 100 * std::sin(v * 5)) + grain, 0, 255),
                           std::clamp(int(200 - 120 * v) + grain, 0, 255));
        }
    }
    return image;
}

// A manual: a heading, four paragraphs of body text, a chart and a photo per page.
QByteArray generateManual(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 144 dots per inch one painter unit is half a point, so the 19-pixel body font is 9.5 pt
    // and an A4 page is about 1190 by 1684 units. The fixed coordinates below rely on this: text
    // ends at 740, the chart spans 780 to 1140 and the photo ends at 1480.
    writer.setResolution(144);
    writer.setTitle(QStringLiteral("Generated manual"));
    const QImage picture = photo(QSize(480, 300));
    QPainter painter(&writer);
    const QRect page = painter.viewport();
    QFont body(QStringLiteral("Roboto"));
    body.setPixelSize(19);
    QFont heading(QStringLiteral("Roboto"));
    heading.setPixelSize(36);
    heading.setBold(true);
    // A small vocabulary repeats words constantly, which is why wordsInOrder() limits how far
    // ahead a match may lie.
    const QStringList vocabulary =
        QStringLiteral("the press turns each sheet before the rollers take it and the operator checks alignment twice "
                       "every hour so that margins stay even across long runs of paper while ink dries on the belt")
            .split(QLatin1Char(' '));
    QRandomGenerator random(5);
    for (int p = 0; p < pages; ++p) {
        // The painter already stands on the first page, so only later pages need a new one.
        if (p > 0)
            writer.newPage();
        // The chart leaves a thin grey pen behind, so the text colour is set again on each page.
        painter.setPen(QColor(20, 20, 20));
        painter.setFont(heading);
        painter.drawText(QRect(90, 70, page.width() - 180, 60), Qt::AlignLeft, QStringLiteral("Section %1").arg(p + 1));
        painter.setFont(body);
        for (int paragraph = 0; paragraph < 4; ++paragraph) {
            QStringList words;
            for (int w = 0; w < 70; ++w)
                words << vocabulary[int(random.bounded(int(vocabulary.size())))];
            painter.drawText(QRect(90, 150 + paragraph * 150, page.width() - 180, 140), Qt::TextWordWrap,
                             words.join(QLatin1Char(' ')));
        }
        const QRectF chart(90, 780, page.width() - 180, 360);
        QPainterPath curve;
        curve.moveTo(chart.bottomLeft());
        // The curve swings between 0.1 and 0.7 of the chart's height, and the page number shifts
        // its phase, so neighbouring pages get different vector data.
        for (int i = 0; i <= 30; ++i)
            curve.lineTo(chart.left() + chart.width() * i / 30,
                         chart.bottom() - chart.height() * (0.4 + 0.3 * std::sin(i * 0.4 + p)));
        painter.setPen(QPen(QColor(200, 30, 40), 3));
        painter.drawPath(curve);
        painter.setPen(QPen(QColor(180, 180, 180), 1));
        painter.drawRect(chart);
        painter.drawImage(QRectF(90, 1180, 480, 300), picture);
    }
    // Ending the painter writes the rest of the PDF into the buffer; returned any earlier, the
    // bytes would be an incomplete file.
    painter.end();
    return bytes;
}

// Gets the text by running pdftotext on a scratch file, which each call overwrites. The words come
// back in the order the tool prints them, without empty entries.
QStringList wordsOf(const QByteArray &pdf, const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("words.pdf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    // Closing flushes the data to disk before the other process opens the file.
    file.close();
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    text.waitForFinished(-1);
    return QString::fromUtf8(text.readAllStandardOutput())
        .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The share of the source's words found in the output in their order.
double wordsInOrder(const QStringList &source, const QStringList &saved)
{
    if (source.isEmpty())
        return 1;
    qsizetype found = 0;
    qsizetype at = 0;
    for (const QString &word : source) {
        // A match counts only within 50 words of the last one. With the position at 10, a word
        // next found at 75 is 65 away: it counts as missing and the position stays at 10.
        // Otherwise one lost word could jump far ahead and make the words after it look lost too.
        const qsizetype next = saved.indexOf(word, at);
        if (next >= 0 && next - at < 50) {
            ++found;
            at = next + 1;
        }
    }
    return double(found) / double(source.size());
}

// The share of the source's words found in the output at all (each as often
// as it occurs): the text extraction orders turned pages its own way.
double wordsKept(const QStringList &source, const QStringList &saved)
{
    if (source.isEmpty())
        return 1;
    QHash<QString, int> available;
    for (const QString &word : saved)
        ++available[word];
    qsizetype found = 0;
    for (const QString &word : source) {
        // Each saved word can be used up once. Source "the ink the" against saved "the ink" finds
        // "the" and "ink", then has no "the" left: 2 of 3, or 0.67. A word the output lacks is
        // inserted here with a count of 0.
        int &left = available[word];
        if (left > 0) {
            --left;
            ++found;
        }
    }
    return double(found) / double(source.size());
}

struct Run {
    // Starts huge so that the first attempt's time replaces it through std::min.
    double seconds = 1e100;
    qint64 bytes = 0;
    // Stays 0 where no UI thread was watched, as for qpdf, and report() then leaves the stall out.
    double longestStallMs = 0;
    QByteArray output;
};

// Best of three; the UI thread's longest gap between 1 ms ticks is the largest seen.
Run saveWith(const QByteArray &source, const QList<PdfEditorDocumentPage> &pages, PdfEditorPageOutput output)
{
    Run run;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A new pool for each attempt keeps one save from profiting from documents an earlier one
        // opened. The source is the only document added, and the pages refer to it as document 0.
        PdfEditorDocumentPool pool;
        pool.addDocument(source);
        QElapsedTimer tick;
        double longest = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            // This is the whole gap between two ticks, with the timer's own 1 ms interval
            // included.
            longest = std::max(longest, tick.nsecsElapsed() / 1e6);
            tick.restart();
        });
        QElapsedTimer timer;
        timer.start();
        tick.start();
        ticker.start();
        const PdfEditorExportResult result =
            wait(PdfEditorExport::assemble(PdfEditorDocument(pages), pool, PdfEditorExportQuality::low, output));
        ticker.stop();
        run.seconds = std::min(run.seconds, timer.nsecsElapsed() / 1e9);
        run.longestStallMs = std::max(run.longestStallMs, longest);
        run.bytes = result.bytes.size();
        run.output = result.bytes;
    }
    return run;
}

// The time covers starting the process and its reading and writing of files, whereas saveWith()
// works from bytes in memory. Each attempt overwrites the same output, which is read back once,
// outside the timing.
Run qpdfRotate(const QByteArray &source, const QTemporaryDir &dir)
{
    const QString in = dir.filePath(QStringLiteral("in.pdf"));
    const QString outPath = dir.filePath(QStringLiteral("out.pdf"));
    QFile file(in);
    file.open(QIODevice::WriteOnly);
    file.write(source);
    file.close();
    Run run;
    for (int attempt = 0; attempt < 3; ++attempt) {
        QElapsedTimer timer;
        timer.start();
        QProcess qpdf;
        qpdf.start(QStringLiteral("qpdf"), {in, QStringLiteral("--rotate=+90"), outPath});
        qpdf.waitForFinished(-1);
        run.seconds = std::min(run.seconds, timer.nsecsElapsed() / 1e9);
    }
    QFile result(outPath);
    result.open(QIODevice::ReadOnly);
    run.output = result.readAll();
    run.bytes = run.output.size();
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the application object is built, since that is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString argument = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTemporaryDir dir;

    QByteArray source;
    int pageCount = 0;
    if (argument.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QFile file(argument);
        if (!file.open(QIODevice::ReadOnly)) {
            out << "cannot read " << argument << "\n";
            return 1;
        }
        source = file.readAll();
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {argument});
        info.waitForFinished(-1);
        const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                                  .match(QString::fromUtf8(info.readAllStandardOutput()));
        // Gives 0 when pdfinfo printed no page count.
        pageCount = pages.captured(1).toInt();
    } else {
        // Text that is not a number converts to 0 and is raised to one page.
        pageCount = argument.isEmpty() ? 120 : std::max(1, argument.toInt());
        source = generateManual(pageCount);
    }
    const QStringList sourceWords = wordsOf(source, dir);
    out << "source: " << pageCount << " pages, " << source.size() << " bytes, " << sourceWords.size() << " words\n";

    QList<PdfEditorDocumentPage> asIs;
    QList<PdfEditorDocumentPage> turned;
    for (int i = 0; i < pageCount; ++i) {
        PdfEditorDocumentPage page;
        page.ref = {0, i};
        // The page is copied in before its rotation is set, so this list keeps the unturned one.
        asIs.append(page);
        page.rotation = 1;
        turned.append(page);
    }

    // Extracts the words of each output again, after its timing is over. The yardstick is null for
    // qpdf's own row, which has nothing to be compared with.
    const auto report = [&](const char *name, const Run &run, const Run *yardstick) {
        const QStringList saved = wordsOf(run.output, dir);
        out << QString::asprintf("%-26s %7.3f s %10lld bytes (%5.2f x source)  words kept %6.2f %%, in order %6.2f %%",
                                 name, run.seconds, static_cast<long long>(run.bytes),
                                 double(run.bytes) / source.size(), 100 * wordsKept(sourceWords, saved),
                                 100 * wordsInOrder(sourceWords, saved));
        if (yardstick)
            out << QString::asprintf("  %.2f x qpdf's time", run.seconds / yardstick->seconds);
        if (run.longestStallMs > 0)
            out << QString::asprintf("  longest UI stall %.1f ms", run.longestStallMs);
        out << "\n";
        // For a look with other tools: PAPERLANE_BENCH_OUT=dir keeps every output.
        if (const QString keep = qEnvironmentVariable("PAPERLANE_BENCH_OUT"); !keep.isEmpty()) {
            // Runs of characters other than letters, digits and underscores become one underscore:
            // "qpdf --rotate=+90" is kept as qpdf_rotate_90.pdf.
            QFile file(QDir(keep).filePath(
                QString::fromLatin1(name).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"))
                + QStringLiteral(".pdf")));
            if (file.open(QIODevice::WriteOnly))
                file.write(run.output);
        }
        // Shows each row at once, before the next slow save begins.
        out.flush();
    };

    // Runs first because the rows after it are given as multiples of its time.
    const Run qpdf = qpdfRotate(source, dir);
    report("qpdf --rotate=+90", qpdf, nullptr);
    report("save, no edit", saveWith(source, asIs, PdfEditorPageOutput::keepContent), &qpdf);
    report("save, every page turned", saveWith(source, turned, PdfEditorPageOutput::keepContent), &qpdf);
    report("pictures (flatten, low)", saveWith(source, turned, PdfEditorPageOutput::flatten), &qpdf);
    return 0;
}
