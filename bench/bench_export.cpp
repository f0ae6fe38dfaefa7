// Export speed: a generated 100-page A4 document (text, vector drawing and a
// photo on every page) exported at each quality, against rendering the same
// pages alone (the floor) and against a command-line pipeline that renders
// pages to JPEG and wraps them into a PDF.
//
//   bench_export [pages]        (default 100)

#include "bench_support.h"
#include "models/pdf_editor/pdf_editor_document.h"
#include "services/pdf_editor/pdf_editor_document_pool.h"
#include "services/pdf_editor/pdf_editor_export.h"
#include "services/pdf_render/pdf_rasterizer.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// Builds one PDF in memory and times three ways of handling its pages: rendering them through the
// rasteriser, exporting them from an editor document, and running two command-line tools on a copy
// saved to disk. main repeats these measurements for the requested number of runs and folds the
// results into Timing records, so the table and the goals compare best values. The render time is
// the denominator of the first goal, the command-line result the reference for the other two.
// In-process work is charged by the process CPU clock, external tools by the usage of finished
// children.
QTextStream out(stdout);

// A photo-like picture: smooth light and colour with fine grain, the kind of
// content where JPEG quality shows.
QImage photo(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed gives the same grain on each start, so file sizes from separate runs of the
    // benchmark can be compared.
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double u = double(x) / size.width();
            const double v = double(y) / size.height();
            const double sky = 0.5 + 0.5 * std::sin(u * 6.0 + v * 2.0);
            // A hard 0 or 1 mask: below a wavy line that moves between 45% and 65% of the height
            // the pixel is hill, above it sky.
            const double hill = v > 0.55 + 0.1 * std::sin(u * 9.0) ? 1.0 : 0.0;
            // Ranges from -12 to 11. One value is added to all three channels, so the grain
            // changes brightness more than hue.
            const int grain = int(random.bounded(24)) - 12;
            const int r = std::clamp(int(90 + 120 * sky * (1 - hill) + 40 * hill) + grain, 0, 255);
            const int g = std::clamp(int(140 + 80 * sky * (1 - hill) + 100 * hill * (1 - v)) + grain, 0, 255);
            // The clamp matters here: at the left edge of the hill the blue base is 0, and a grain
            // of -12 would otherwise give a negative channel value.
            const int b = std::clamp(int(200 * (1 - hill) + 40 * hill * u) + grain, 0, 255);
            line[x] = qRgb(r, g, b);
        }
    }
    return image;
}

QByteArray generateDocument(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Without margins the viewport is the whole sheet, so the coordinates below count from the
    // paper's corner.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(144);
    const QImage picture = photo(QSize(900, 600));
    QPainter painter(&writer);
    const QRect page = painter.viewport(); // about 1191 × 1684 at 144 dpi
    QFont body(QStringLiteral("Roboto"));
    // Pixel sizes follow the 144 dpi resolution: 22 pixels are 11 points on paper, and the 44 of
    // the title are 22 points.
    body.setPixelSize(22);
    QFont title(QStringLiteral("Roboto"));
    title.setPixelSize(44);
    title.setBold(true);
    const QString paragraph = QStringLiteral(
        "Quarterly figures show steady growth across all regions. Revenue rose by eleven percent while costs "
        "stayed flat, and the new product line reached its first hundred thousand customers ahead of plan. ");
    for (int p = 0; p < pages; ++p) {
        // The painter starts on a page that already exists. Calling newPage for p = 0 as well
        // would leave a blank first page and make the page count one too high.
        if (p > 0)
            writer.newPage();
        painter.setFont(title);
        painter.setPen(QColor(0x1B, 0x1B, 0x1B));
        painter.drawText(QRect(90, 80, page.width() - 180, 70), Qt::AlignLeft,
                         QStringLiteral("Report page %1").arg(p + 1));
        painter.setFont(body);
        painter.drawText(QRect(90, 170, page.width() - 180, 330), Qt::TextWordWrap, paragraph.repeated(5));

        // Vector drawing: a chart with a gradient area, grid and curves.
        const QRectF chart(90, 520, page.width() - 180, 420);
        QLinearGradient fill(chart.topLeft(), chart.bottomLeft());
        fill.setColorAt(0, QColor(237, 27, 36, 160));
        fill.setColorAt(1, QColor(255, 240, 241, 60));
        QPainterPath area;
        area.moveTo(chart.bottomLeft());
        // Runs to 40 inclusive so that the last point lands on the right edge. The curve stays
        // between 5% and 55% of the chart's height, and adding p shifts its phase, which gives the
        // pages different outlines.
        for (int i = 0; i <= 40; ++i) {
            const double x = chart.left() + chart.width() * i / 40;
            area.lineTo(x, chart.bottom() - chart.height() * (0.3 + 0.25 * std::sin(i * 0.3 + p)));
        }
        area.lineTo(chart.bottomRight());
        area.closeSubpath();
        painter.setPen(QPen(QColor(200, 200, 200), 1));
        for (int i = 0; i <= 8; ++i)
            painter.drawLine(QPointF(chart.left(), chart.top() + chart.height() * i / 8),
                             QPointF(chart.right(), chart.top() + chart.height() * i / 8));
        painter.setBrush(fill);
        painter.setPen(QPen(QColor(237, 27, 36), 3));
        painter.drawPath(area);
        // Drops the gradient, which would otherwise fill the ellipse too.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(27, 27, 160), 2, Qt::DashLine));
        painter.drawEllipse(chart.center(), 120, 80);

        // The height is two thirds of the width, matching the 900 × 600 picture, so it is scaled
        // without distortion: about 1011 × 674.
        painter.drawImage(QRectF(90, 980, page.width() - 180, (page.width() - 180) * 2.0 / 3.0), picture);
        painter.setFont(body);
        painter.setPen(QColor(0x6E, 0x6E, 0x6E));
        painter.drawText(QRect(90, page.height() - 90, page.width() - 180, 40), Qt::AlignRight,
                         QStringLiteral("%1 / %2").arg(p + 1).arg(pages));
    }
    // Ending the painter completes the PDF in the buffer. Returning bytes before this would hand
    // out an unfinished file.
    painter.end();
    return bytes;
}

// Renders the pages at the size given by pdfRenderPixelSize and returns how many pictures were not
// null. Both parameters are taken by value because the coroutine frame must keep them alive across
// its suspensions.
QCoro::Task<int> renderAll(std::shared_ptr<PdfRasterizer> rasterizer, QByteArray bytes)
{
    const PdfRasterDocumentPtr document = co_await rasterizer->open(bytes);
    const int count = document->pageCount();
    int rendered = 0;
    // Like the export, keep a few renders queued so the rasteriser never
    // waits, and drop each picture once it has arrived.
    constexpr int ahead = 3;
    // One slot per page, filled just in time: at i = 0 the inner loop issues pages 0 to 3, at i =
    // 1 only page 4. At most four renders are outstanding, counting the one being awaited.
    QList<QFuture<QImage>> queue(count);
    int issued = 0;
    for (int i = 0; i < count; ++i) {
        for (; issued < count && issued <= i + ahead; ++issued)
            queue[issued] = document->renderPage(issued, pdfRenderPixelSize(document->pageSize(issued)), Qt::white);
        // Moves the future out of the list, so the queue does not hold on to the picture after
        // this iteration.
        const QImage image = co_await std::exchange(queue[i], QFuture<QImage>());
        rendered += image.isNull() ? 0 : 1;
    }
    co_await document->close();
    co_return rendered;
}

double seconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e9;
}

// Counts the CPU time of all threads in this process, so a difference between two readings can
// exceed the wall time when work runs in parallel.
double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// Covers only children that have ended and been waited for, so the closing reading must come after
// waitForFinished. The total is cumulative; callers subtract an earlier reading.
double childrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Wall and CPU seconds of one run; the best of several runs is kept, since
// the machine may be busy with other work.
struct Timing {
    // The huge start values lose to any real measurement, so the first keepBest call needs no
    // special case.
    double wall = 1e100;
    double cpu = 1e100;
    // Output size in bytes, except for the render-alone record, where it carries the number of
    // pages rendered. Zero marks a command-line result that has nothing to show.
    qint64 bytes = 0;

    // Wall and CPU minima are kept independently and may come from different runs. The size is not
    // minimised: the last call's value stays.
    void keepBest(double w, double c, qint64 b)
    {
        wall = std::min(wall, w);
        cpu = std::min(cpu, c);
        bytes = b;
    }
};

// Times both tools as one pipeline. If either exits with an error or no page picture appears, the
// returned Timing keeps its defaults, with zero bytes.
Timing runCliPipeline(const QString &pdfPath, int quality, const QString &workDir)
{
    // Emptied before the clock starts: pages left by an earlier quality or run would otherwise be
    // picked up by the listing below.
    QDir(workDir).removeRecursively();
    QDir().mkpath(workDir);
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = childrenCpuSeconds();
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-jpeg"), QStringLiteral("-jpegopt"), QStringLiteral("quality=%1").arg(quality),
                  QStringLiteral("-r"), QStringLiteral("72"), pdfPath, workDir + QStringLiteral("/p")});
    render.waitForFinished(-1);
    // Sorting by name gives page order because pdftoppm pads page numbers with zeros to equal
    // length. The entries are bare names, hence the directory prefix added next.
    QStringList jpegs = QDir(workDir).entryList({QStringLiteral("p-*.jpg")}, QDir::Files, QDir::Name);
    for (QString &name : jpegs)
        name = workDir + QLatin1Char('/') + name;
    const QString output = workDir + QStringLiteral("/out.pdf");
    QProcess wrap;
    wrap.start(QStringLiteral("img2pdf"), QStringList(jpegs) << QStringLiteral("-o") << output);
    wrap.waitForFinished(-1);
    Timing result;
    if (render.exitCode() == 0 && wrap.exitCode() == 0 && !jpegs.isEmpty())
        result.keepBest(seconds(timer), childrenCpuSeconds() - cpuBefore, QFileInfo(output).size());
    return result;
}

// Pads on the left up to width but never truncates; a width of 0 gives the bare number for use
// inside a sentence.
QString fixed(double value, int width, int decimals = 2)
{
    return QString::number(value, 'f', decimals).rightJustified(width);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, so a mistyped argument gives one
    // page, not the default. The optional second argument, the number of runs, works the same way.
    const int pageCount = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 100;
    const int runs = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 3;

    QElapsedTimer timer;
    timer.start();
    const QByteArray source = generateDocument(pageCount);
    out << "document: " << pageCount << " A4 pages, " << source.size() / 1024 << " KiB, generated in "
        << QString::number(seconds(timer), 'f', 2) << " s; best of " << runs << " runs\n";

    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("source.pdf"));
    {
        // The inner scope closes the file, which flushes it to disk before pdftoppm opens it by
        // path.
        QFile file(sourcePath);
        file.open(QIODevice::WriteOnly);
        file.write(source);
    }

    auto rasterizer = defaultPdfRasterizer();
    PdfEditorDocument document;
    for (int i = 0; i < pageCount; ++i)
        document.appendPage(document.newPage({0, i}));

    // Warm-up: fonts, codecs and the rasteriser's first document.
    {
        PdfEditorDocumentPool pool(rasterizer);
        pool.addDocument(source);
        PdfEditorDocument few;
        for (int i = 0; i < std::min(pageCount, 3); ++i)
            few.appendPage(few.newPage({0, i}));
        wait(PdfEditorExport::assemble(few, pool, PdfEditorExportQuality::low));
        wait(pool.closeAll());
    }

    const QList<PdfEditorExportQuality> qualities{PdfEditorExportQuality::low, PdfEditorExportQuality::medium,
                                                  PdfEditorExportQuality::high};
    // Both tools are needed for the comparison; with either missing, the pipeline is skipped and
    // the table says so.
    const bool haveCli = !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
                         && !QStandardPaths::findExecutable(QStringLiteral("img2pdf")).isEmpty();
    Timing render;
    QList<Timing> exports(qualities.size());
    QList<Timing> clis(qualities.size());
    // Each pass measures all the routes in turn, so a busy spell on the machine is not confined to
    // one route across all its runs.
    for (int run = 0; run < runs; ++run) {
        timer.restart();
        double cpu = processCpuSeconds();
        const int rendered = wait(renderAll(rasterizer, source));
        render.keepBest(seconds(timer), processCpuSeconds() - cpu, rendered);

        for (qsizetype q = 0; q < qualities.size(); ++q) {
            // A new pool per measurement keeps pool state from carrying over between qualities.
            // Filling it happens before the timer restarts and closing it after the result is
            // stored, so neither is counted.
            PdfEditorDocumentPool pool(rasterizer);
            pool.addDocument(source);
            timer.restart();
            cpu = processCpuSeconds();
            const QByteArray exported = wait(PdfEditorExport::assemble(document, pool, qualities[q])).bytes;
            exports[q].keepBest(seconds(timer), processCpuSeconds() - cpu, exported.size());
            wait(pool.closeAll());
            if (haveCli) {
                const Timing cli =
                    runCliPipeline(sourcePath, jpegQuality(qualities[q]), dir.filePath(QStringLiteral("cli")));
                clis[q].keepBest(cli.wall, cli.cpu, cli.bytes);
            }
        }
    }

    out << "render alone: " << render.bytes << " pages in " << fixed(render.wall, 0) << " s wall, "
        << fixed(render.cpu, 0) << " s CPU (" << fixed(pageCount / render.wall, 0, 1) << " pages/s)\n\n";
    out << "quality      export: wall s  pages/s  vs render   CPU s      KiB | pdftoppm+img2pdf: wall s   CPU s"
           "      KiB | faster (wall, CPU)  size ratio\n";
    for (qsizetype q = 0; q < qualities.size(); ++q) {
        const int jpeg = jpegQuality(qualities[q]);
        const Timing &e = exports[q];
        // The label is derived from the JPEG number: 72 prints low, 88 medium, and any other value
        // high.
        out << QStringLiteral("%1 (%2)")
                   .arg(jpeg == 72   ? "low"
                        : jpeg == 88 ? "medium"
                                     : "high")
                   .arg(jpeg)
                   .leftJustified(12)
            << fixed(e.wall, 14) << fixed(pageCount / e.wall, 9, 1) << fixed(e.wall / render.wall, 10) << "x"
            << fixed(e.cpu, 8) << QString::number(e.bytes / 1024).rightJustified(9);
        if (haveCli && clis[q].bytes > 0) {
            const Timing &c = clis[q];
            // Speed ratios divide the pipeline by the export, so 6 s against 2 s prints 3.00x and
            // larger is better. The size ratio is the other way round: below 1 means the export is
            // smaller.
            out << " |" << fixed(c.wall, 24) << fixed(c.cpu, 8) << QString::number(c.bytes / 1024).rightJustified(9)
                << " |" << fixed(c.wall / e.wall, 10) << "x," << fixed(c.cpu / e.cpu, 6) << "x"
                << fixed(double(e.bytes) / double(c.bytes), 12, 3);
        } else {
            out << " | (pdftoppm or img2pdf missing)";
        }
        out << '\n';
    }
    // Start values sit at the opposite end of each comparison: zero where the largest ratio is the
    // worst, a huge number where the smallest is.
    double worstVsRender = 0;
    double worstSpeedUp = 1e100;
    double worstSize = 0;
    for (qsizetype q = 0; q < qualities.size(); ++q) {
        // An export of 2.6 s over a render of 2.0 s gives 1.3, the limit of the first goal.
        worstVsRender = std::max(worstVsRender, exports[q].wall / render.wall);
        if (clis[q].bytes > 0) {
            worstSpeedUp = std::min(worstSpeedUp, clis[q].wall / exports[q].wall);
            worstSize = std::max(worstSize, double(exports[q].bytes) / double(clis[q].bytes));
        }
    }
    const auto verdict = [](bool met) { return met ? "met" : "NOT met"; };
    out << "\ngoal: export at most 1.3x the rendering alone: worst " << fixed(worstVsRender, 0) << "x, "
        << verdict(worstVsRender <= 1.3) << '\n';
    if (haveCli) {
        out << "goal: at least 1.5x faster than pdftoppm -jpeg -r 72 + img2pdf: worst " << fixed(worstSpeedUp, 0)
            << "x, " << verdict(worstSpeedUp >= 1.5) << '\n';
        out << "goal: output no larger at the same JPEG quality: worst size ratio " << fixed(worstSize, 0, 3) << ", "
            << verdict(worstSize <= 1.0) << '\n';
    }
    // The exit status does not reflect the goals; they are reported in the text only.
    return 0;
}
